#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/similarity-lesson.svg")));
    // Wayland shells take the icon from the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("similarity-lesson"));
    window::prepareApplication();
    window::LessonWindow window;
    window.show();
    return app.exec();
}
