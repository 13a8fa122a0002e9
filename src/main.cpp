#include "window/form1.h"
#include "window/qt_lesson.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    window::prepareApplication();
    window::Form1 form;
    form.show();
    return app.exec();
}
