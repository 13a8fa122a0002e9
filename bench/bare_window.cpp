// The toolkit's floor for the benchmarks: an empty window of the lesson's size.
//   bare_window               the start-up floor of the toolkit alone
//   bare_window --captions    and the lesson's captions drawn at their places in the lesson's own
//                             font, with the lesson's look: the floor for its first frame (startup.py)
//   bare_window --track       also takes every pointer move, as the lesson's board does (x11_drag.py)
//   bare_window --paint       and repaints a band across the window at the pointer for every move,
//                             at most once a display frame, as the lesson does: the toolkit's own
//                             cost of putting changed pixels on the screen
//   bare_window --fullscreen  fills the screen, taking its geometry itself (no window manager)
#include "lesson/layout.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class TrackingWindow final : public QWidget {
public:
    TrackingWindow(bool paints, bool captions) : paints_(paints), captions_(captions)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        frame_.setSingleShot(true);
        frame_.setTimerType(Qt::PreciseTimer);
        connect(&frame_, &QTimer::timeout, this, &TrackingWindow::flush);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!paints_)
            return;
        // The band a dragged segment and its numbers sweep: the old place and the new.
        const int y = int(event->position().y());
        owed_ += QRect(0, y - 12, width(), 24);
        if (frame_.isActive())
            return;
        const qreal rate = screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60;
        const qint64 wait = last_.isValid() ? qint64(1e9 / rate) - last_.nsecsElapsed() : 0;
        if (wait <= 0)
            flush();
        else
            frame_.start(int((wait + 999'999) / 1'000'000));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (captions_) {
            paintCaptions(painter);
            return;
        }
        for (const QRect& r : event->region())
            painter.fillRect(r, (++shade_ & 1) ? QColor(0, 128, 0) : QColor(0, 120, 0));
    }

private:
    static void paintCaptions(QPainter& painter)
    {
        painter.fillRect(QRect(0, 0, lesson::layout::clientWidth, lesson::layout::clientHeight),
                         window::toQColor(lesson::layout::windowBack));
        for (const lesson::layout::ControlLayout& c : lesson::layout::controls()) {
            if (c.caption.empty())
                continue;
            painter.setFont(window::fontFor(c.font));
            painter.setPen(window::toQColor(c.fore));
            painter.drawText(QRect(c.place.x, c.place.y, c.place.width, c.place.height), Qt::AlignCenter,
                             QString::fromUtf8(c.caption.data(), qsizetype(c.caption.size())));
        }
    }
    void flush()
    {
        last_.start();
        update(std::exchange(owed_, QRegion()));
    }

    bool paints_;
    bool captions_;
    QRegion owed_;
    QTimer frame_;
    QElapsedTimer last_;
    int shade_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool paints = args.contains(QStringLiteral("--paint"));
    const bool captions = args.contains(QStringLiteral("--captions"));
    if (captions)
        window::prepareApplication();
    TrackingWindow window(paints, captions);
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    window.setMouseTracking(paints || args.contains(QStringLiteral("--track")));
    if (args.contains(QStringLiteral("--fullscreen"))) {
        window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
    } else {
        window.setFixedSize(1036, 700);
        window.show();
    }
    return app.exec();
}
