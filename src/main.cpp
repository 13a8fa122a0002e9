/*
 * Starts the program: options first, then the display, the window and the event loop, whose result
 * becomes the exit code. The window is sized and scaled before it is shown.
 */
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
    // Declared before window, so window is destroyed first, while app still exists.
    const auto app = window::openDisplay(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/similarity-lesson.svg")));
    // Wayland shells take the icon from the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("similarity-lesson"));
    window::prepareApplication();
    window::LessonWindow window;
    // Without a scale option the window keeps its own size. The callback takes its own copy of the
    // scale for the message.
    if (options.scale) {
        window.placeAtScale(*options.scale, [scale = *options.scale](QSize size) {
            std::fprintf(stderr, "similarity-lesson: --scale %g does not fit the screen; opening at %d × %d, the largest that does\n",
                         scale, size.width(), size.height());
        });
    }
    if (options.fullScreen)
        window.setFullScreen(true);
    else
        window.show();
    window::nameApplicationForDisplay();
    return app->exec();
}
