#include "window/command_line.h"
#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    window::dropUnusableScaleFactor(); // before QApplication reads it
    QApplication app(argc, argv);
    window::describeApplication();
    [[maybe_unused]] const window::StartOptions options = window::readCommandLine(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/similarity-lesson.svg")));
    // Wayland shells take the icon from the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("similarity-lesson"));
    window::prepareApplication();
    window::LessonWindow window;
    window.show();
    return app.exec();
}
