#include "window/command_line.h"
#include "window/lesson_window.h"
#include "window/open_display.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[])
{
    window::describeApplication();
    const window::StartOptions options = window::readCommandLine(argc, argv); // needs no display
    window::dropUnusableScaleFactors(); // before QApplication reads them
    const auto app = window::openDisplay(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/similarity-lesson.svg")));
    // Wayland shells take the icon from the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("similarity-lesson"));
    window::prepareApplication();
    window::LessonWindow window;
    // Unasked, the designed size, which fits most screens but not every small one.
    window.placeAtScale(options.scale.value_or(1), [&options](const window::ScreenFit& fit) {
        char asked[64] = "the designed size";
        if (options.scale)
            std::snprintf(asked, sizeof asked, "--scale %g", *options.scale);
        const int width = fit.client.width(), height = fit.client.height();
        if (!fit.onScreen)
            std::fprintf(stderr, "similarity-lesson: %s does not fit the screen, nor does the window's smallest, "
                                 "%d × %d; F11 shows the lesson full screen\n", asked, width, height);
        else if (fit.size == window::ScreenFit::Size::Shrunk)
            std::fprintf(stderr, "similarity-lesson: %s does not fit the screen; opening at %d × %d, the largest that does\n",
                         asked, width, height);
        else
            std::fprintf(stderr, "similarity-lesson: %s is below the window's smallest; opening at %d × %d\n", asked,
                         width, height);
    });
    if (options.fullScreen)
        window.setFullScreen(true);
    else
        window.show();
    window::nameApplicationForDisplay();
    return app->exec();
}
