// The toolkit's floor for the benchmarks: an empty window of the lesson's size.
//   bare_window               the start-up floor
//   bare_window --track       also takes every pointer move, as the lesson's board does (x11_drag.py)
//   bare_window --fullscreen  fills the screen, taking its geometry itself (no window manager)
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

class TrackingWindow final : public QWidget {
protected:
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    TrackingWindow window;
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    window.setMouseTracking(args.contains(QStringLiteral("--track")));
    if (args.contains(QStringLiteral("--fullscreen"))) {
        window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
    } else {
        window.setFixedSize(1036, 700);
        window.show();
    }
    return app.exec();
}
