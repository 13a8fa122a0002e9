// Drag steps repaint only strips of the board, over a cached underlay of what keeps still.
// What they leave on the screen must be what a full paint of the same shapes gives.

#include "scaled_cases.h"
#include "window_fixture.h"

#include "window/board_view.h"
#include "window/image_picture.h"

#include <QBackingStore>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using fixture::Screen;

// Paints what the board has pending, as the display's next frame would.
void paintFrame(Screen& screen)
{
    screen.form.board().flushFrame();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The board as the screen shows it: what the incremental repaints have left there.
QImage shownBoard(Screen& screen)
{
    paintFrame(screen);
    // The window's own pixels, not the offscreen screen's grab, which keeps only as many device
    // pixels as the window has logical ones.
    const auto* window = dynamic_cast<const QImage*>(screen.form.backingStore()->paintDevice());
    if (!window)
        return {};
    // The device pixels Qt's clip gives the board, its edges rounded: at 1.25 and 1.75 they fall
    // on half pixels.
    const qreal ratio = screen.form.devicePixelRatioF();
    const QRectF board(screen.boardWidget()->mapTo(&screen.form, QPoint(0, 0)), screen.boardWidget()->size());
    const QRect shown(QPoint(qRound(board.left() * ratio), qRound(board.top() * ratio)),
                      QPoint(qRound(board.right() * ratio) - 1, qRound(board.bottom() * ratio) - 1));
    return window->copy(shown).convertToFormat(QImage::Format_RGB32);
}

// The same shapes painted whole by a view of their own, on a board with no strokes.
QImage paintedWhole(Screen& screen)
{
    lesson::Lesson copy = screen.lesson();
    const QSize widget = screen.boardWidget()->size();
    const qreal scale = screen.scale();
    window::ImagePicture picture(QSize(qRound(widget.width() / scale), qRound(widget.height() / scale)), scale);
    picture.clear(copy.canvas.back);
    window::BoardView view(copy, picture, [] {}, nullptr);
    view.setScale(scale);
    view.resize(widget);
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ by more than the tolerance: while a drag is held, antialiasing's
// rounding where the strips cut the lines.
int differingPixels(const QImage& a, const QImage& b, QPoint* first, int tolerance = 24)
{
    // A grab rounds the board's size, Qt's clip its edges: a row or a column apart at most.
    *first = {-1, -1};
    if (a.isNull() || b.isNull() || std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1)
        return -1;
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (!fixture::near(a.pixelColor(x, y), b.pixelColor(x, y), tolerance) && count++ == 0)
                *first = {x, y};
    return count;
}

using Scene = std::function<void(Screen&)>;
using Grip = QPoint; // where the drag takes hold, canvas pixels

} // namespace

Q_DECLARE_METATYPE(Scene)

class RepaintTest : public QObject {
    Q_OBJECT

private slots:
    void dragMatchesWholePaint_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<Grip>("grip");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("stepsPerFrame"); // moves the lesson handles before a paint
        QTest::addColumn<double>("scale");      // of the designed window
        QTest::addColumn<int>("heldTolerance"); // thinner lines, larger rounding where strips cut them
        const Scene everything = [](Screen& s) {
            s.clickAll({"segmentButton", "wholeLengthsBox", "partLengthsBox", "constructFButton", "constructGButton", "hint1Button", "hint2Button", "hint3Button"});
        };
        QTest::newRow("DE alone, down") << Scene([](Screen& s) { s.click("segmentButton"); }) << Grip(400, 442) << QPoint(1, 3) << 40 << 1 << 1.0 << 24;
        QTest::newRow("everything, down past BC") << everything << Grip(400, 442) << QPoint(2, 4) << 45 << 1 << 1.0 << 24;
        QTest::newRow("everything, up past A") << everything << Grip(400, 450) << QPoint(-1, -5) << 70 << 1 << 1.0 << 24;
        QTest::newRow("everything, a fast pointer") << everything << Grip(400, 450) << QPoint(1, -3) << 70 << 7 << 1.0 << 24;
        QTest::newRow("DBF copy onto ADE") << Scene([](Screen& s) { s.clickAll({"segmentButton", "constructFButton", "partLengthsBox"}); })
                                           << Grip(250, 500) << QPoint(6, -6) << 40 << 1 << 1.0 << 24;
        QTest::newRow("DBF copy, a fast pointer") << Scene([](Screen& s) { s.clickAll({"segmentButton", "constructFButton", "partLengthsBox"}); })
                                                  << Grip(250, 500) << QPoint(3, -3) << 80 << 6 << 1.0 << 24;
        // Below the designed size the cached underlay has fewer pixels than the board has
        // pixels; a strip's cut across a thinner line rounds by more.
        QTest::newRow("everything, a small window") << everything << Grip(400, 442) << QPoint(2, 4) << 30 << 1 << 0.6 << 80;
    }

    void dragMatchesWholePaint()
    {
        QFETCH(Scene, scene);
        QFETCH(Grip, grip);
        QFETCH(QPoint, step);
        QFETCH(int, steps);
        QFETCH(int, stepsPerFrame);
        QFETCH(double, scale);
        QFETCH(int, heldTolerance);
        Screen screen;
        QVERIFY(screen.exposed);
        if (scale != 1)
            QVERIFY(fixture::resizeTo(screen, scale));
        scene(screen);
        screen.press(grip);
        QVERIFY(screen.lesson().state.drag != lesson::Drag::None);
        for (int i = 1; i <= steps; ++i) {
            screen.move(grip + step * i);
            if (i % stepsPerFrame == 0)
                paintFrame(screen);
        }
        QPoint first;
        const int held = differingPixels(shownBoard(screen), paintedWhole(screen), &first, heldTolerance);
        QVERIFY2(held == 0, qPrintable(QStringLiteral("%1 pixels differ while held, first at (%2, %3)")
                                           .arg(held).arg(first.x()).arg(first.y())));

        screen.release(grip + step * steps);
        // At rest, the very pixels of a whole paint; at ratios such as 1.5, Qt's rasterizer rounds
        // a few edges a level apart at another place in the window.
        const qreal ratio = screen.form.devicePixelRatioF();
        const int released = differingPixels(shownBoard(screen), paintedWhole(screen), &first, ratio == std::round(ratio) ? 0 : 1);
        QVERIFY2(released == 0, qPrintable(QStringLiteral("%1 pixels differ after the release, first at (%2, %3)")
                                               .arg(released).arg(first.x()).arg(first.y())));
    }

    // Twice the designed size: the length numbers are too large for the toolkit's glyph
    // cache, so while held they are put together from glyph images, each within a quarter
    // pixel of its place; a glyph lost or put a pixel off differs by far more.
    void largeCaptionsWhileHeld()
    {
        Screen screen;
        QVERIFY(screen.exposed);
        QVERIFY(fixture::resizeTo(screen, 2));
        screen.clickAll({"segmentButton", "wholeLengthsBox", "partLengthsBox", "constructFButton", "constructGButton"});
        const QPoint grip(400, 442), step(1, 3);
        screen.press(grip);
        QVERIFY(screen.lesson().state.drag == lesson::Drag::SegmentDE);
        for (int i = 1; i <= 20; ++i) {
            screen.move(grip + step * i);
            paintFrame(screen);
        }
        QPoint first;
        const int held = differingPixels(shownBoard(screen), paintedWhole(screen), &first, 100);
        QVERIFY2(held == 0, qPrintable(QStringLiteral("%1 pixels differ while held, first at (%2, %3)")
                                           .arg(held).arg(first.x()).arg(first.y())));
        screen.release(grip + step * 20);
        const int released = differingPixels(shownBoard(screen), paintedWhole(screen), &first, 0);
        QVERIFY2(released == 0, qPrintable(QStringLiteral("%1 pixels differ after the release, first at (%2, %3)")
                                               .arg(released).arg(first.x()).arg(first.y())));
    }
};

WINDOW_TEST_MAIN(RepaintTest, nullptr)

#include "repaint_test.moc"
