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
        if (options.fullScreen && !options.scale) // full screen fits any screen; the window size was not asked for
            return;
        char asked[64] = "the designed size";
        if (options.scale)
            std::snprintf(asked, sizeof asked, "--scale %g", *options.scale);
        const int width = fit.client.width(), height = fit.client.height();
        // In full screen from the start, this is the window that F11 leaves it for.
        const char* opening = options.fullScreen ? "out of full screen, the window is" : "opening at";
        if (!fit.onScreen)
            std::fprintf(stderr, "similarity-lesson: %s does not fit the screen, nor does the window's smallest, "
                                 "%d × %d%s\n", asked, width, height,
                         options.fullScreen ? "" : "; F11 shows the lesson full screen");
        else if (fit.size == window::ScreenFit::Size::Shrunk)
            std::fprintf(stderr, "similarity-lesson: %s does not fit the screen; %s %d × %d, the largest that does\n",
                         asked, opening, width, height);
        else
            std::fprintf(stderr, "similarity-lesson: %s is below the window's smallest; %s %d × %d\n", asked, opening,
                         width, height);
    });
    if (options.fullScreen)
        window.setFullScreen(true);
    else
        window.show();
    window::nameApplicationForDisplay();
    return app->exec();
}
