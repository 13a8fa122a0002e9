// The toolkit's floor for the start-up benchmark: an empty window of the lesson's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    window.setFixedSize(1036, 700);
    window.show();
    return app.exec();
}
