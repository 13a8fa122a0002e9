// Pointer input through the window system: dragging DE, the right button, the triangle
// copies and touch.

#include "window_fixture.h"

#include <QPointingDevice>
#include <QRegularExpression>

namespace {

// D moves along AB and E along AC: per pixel down, 476 / 413 left and 76 / 413 right.
QLineF deMovedBy(double dy)
{
    return {283 - dy * 476 / 413, 442 + dy, 651 + dy * 76 / 413, 442 + dy};
}

bool sameLine(const lesson::Line& l, QLineF expected, double tolerance = 0.01)
{
    return std::abs(l.x1 - expected.x1()) < tolerance && std::abs(l.y1 - expected.y1()) < tolerance &&
           std::abs(l.x2 - expected.x2()) < tolerance && std::abs(l.y2 - expected.y2()) < tolerance;
}

QByteArray describe(const lesson::Line& l)
{
    return QStringLiteral("(%1, %2) to (%3, %4)").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2).toUtf8();
}

QLineF lineOf(const lesson::Line& l)
{
    return {l.x1, l.y1, l.x2, l.y2};
}

} // namespace

class PointerTest : public QObject {
    Q_OBJECT

    QPointingDevice* touchScreen = nullptr;

private slots:
    void initTestCase() { touchScreen = QTest::createTouchDevice(); }

    // Moves beyond the board, over the buttons and beyond the window still reach the board:
    // the press grabbed the pointer.
    void dragLeavesTheBoardAndComesBack()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;

        screen.press({400, 442});
        const QImage held = screen.grab();
        PROBE(held, screen.onSegment(held, {283, 442}, {651, 442}, 0.3), fixture::kMagenta);

        screen.move({400, 500});
        screen.move({400, 630});
        screen.move({400, 645}); // below the board, inside the window
        screen.move({900, 520}); // over the right-hand column of buttons
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside target window")));
        screen.move({400, 720}); // below the window
        QVERIFY2(sameLine(de, deMovedBy(278)), describe(de));
        screen.move({300, 600});
        screen.move({400, 542});
        QVERIFY2(sameLine(de, deMovedBy(100)), describe(de));
        screen.release({400, 542});

        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(de.colour, lesson::colours::red);
        const QImage after = screen.grab();
        for (double t : {0.1, 0.3, 0.8})
            PROBE(after, screen.onSegment(after, lineOf(de).p1(), lineOf(de).p2(), t), fixture::kRed);
        PROBE(after, screen.devicePixel(after, {380, 442}), fixture::kBoard);
        // The arrowhead on DE came along: its upper stroke runs up-left from the middle of DE.
        const QPointF tip((de.x1 + de.x2) / 2, 542);
        PROBE(after, screen.onSegment(after, tip, tip + QPointF(-20, -10), 0.7), fixture::kYellow);
    }

    // A drag can end beyond the window's edge: the release still reaches the board.
    void releaseBeyondTheWindow()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;
        screen.press({400, 442});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside target window")));
        screen.move({400, 700});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside target window")));
        screen.release({400, 700});
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(de.colour, lesson::colours::red);
        QVERIFY2(sameLine(de, deMovedBy(258)), describe(de));
    }

    // A release the window never gets (it was minimised while the button came up): the first
    // move that has no button down ends the drag or stroke, and nothing follows the bare pointer.
    void lostRelease_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::newRow("DE") << false;
        QTest::newRow("memo stroke") << true;
    }

    void lostRelease()
    {
        QFETCH(bool, memo);
        fixture::Screen screen;
        screen.click(memo ? "memoButton" : "segmentButton");
        const auto& de = screen.board().de;
        screen.press({400, 442});
        screen.move({400, 472});
        QWidget* board = screen.boardWidget();
        const QPointF at(screen.toWidget({400, 480}));
        QMouseEvent bare(QEvent::MouseMove, at, board->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &bare);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QVERIFY(!screen.lesson().state.penDown);
        screen.release({400, 520}); // QTest's own idea of the button, let go
        screen.move({400, 560});
        if (memo) {
            const QImage image = screen.grab();
            PROBE(image, screen.devicePixel(image, {400, 460}), fixture::kRed);   // drawn while held
            PROBE(image, screen.devicePixel(image, {400, 520}), fixture::kBoard); // none after
        } else {
            QVERIFY2(sameLine(de, deMovedBy(30)), describe(de));
            QCOMPARE(de.colour, lesson::colours::red);
        }
    }

    void rightPressMidDrag()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;
        screen.press({400, 450});
        screen.move({400, 480});
        screen.press({400, 480}, Qt::RightButton);
        QVERIFY(!de.visible);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QVERIFY(!screen.control("wholeLengthsBox")->isEnabled());
        QVERIFY(!screen.control("constructFButton")->isEnabled());

        // The left button still held moves nothing any more.
        screen.move({400, 520});
        QVERIFY2(sameLine(de, deMovedBy(30)), describe(de));
        screen.release({400, 520}, Qt::RightButton);
        screen.release({400, 520});

        // DE comes back at its start, red, not in the colour of the interrupted drag.
        screen.click("segmentButton");
        QVERIFY2(sameLine(de, deMovedBy(0)), describe(de));
        const QImage image = screen.grab();
        PROBE(image, screen.onSegment(image, {283, 442}, {651, 442}, 0.3), fixture::kRed);
    }

    // A button that is neither left nor right ends the drag at its release.
    void middleButtonEndsTheDrag()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;
        screen.press({400, 442});
        screen.move({400, 452});
        screen.press({400, 452}, Qt::MiddleButton);
        screen.release({400, 452}, Qt::MiddleButton);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(de.colour, lesson::colours::red);
        screen.move({400, 500});
        QVERIFY2(sameLine(de, deMovedBy(10)), describe(de));
        screen.release({400, 500});
    }

    void strayEvents_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("release with no press") << 0;
        QTest::newRow("move with no button") << 1;
        QTest::newRow("press outside the grab band") << 2;
    }

    // Events that start no drag leave DE where it is.
    void strayEvents()
    {
        QFETCH(int, kind);
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;
        switch (kind) {
        case 0:
            screen.release({400, 442});
            break;
        case 1:
            screen.move({400, 442});
            screen.move({400, 500});
            break;
        case 2:
            screen.press({400, 462});
            screen.move({400, 500});
            screen.release({400, 500});
            break;
        }
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QVERIFY2(sameLine(de, deMovedBy(0)), describe(de));
        QVERIFY(de.visible);
    }

    // The copy of triangle DBF, lifted and laid over triangle ADE: D on A, B on AB, F on AC.
    void copyOntoTriangleADE()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "constructFButton"});
        const QImage before = screen.grab();
        const auto& copy = screen.board().dbfCopy.sides;

        screen.press({250, 500});
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::DbfCopy);
        QVERIFY(screen.control("eraseDbfCopyButton")->isEnabled());
        for (int i = 1; i <= 6; ++i)
            screen.move(QPoint(250, 500) + QPoint(317, -275) * i / 6);
        screen.release({567, 225});
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);

        const double fx = 283 + 76.0 * 138 / 413 + 317;
        QVERIFY2(sameLine(copy[0], {600, 167, 441, 305}, 0.02), describe(copy[0]));
        QVERIFY2(sameLine(copy[1], {441, 305, fx, 305}, 0.02), describe(copy[1]));
        QVERIFY2(sameLine(copy[2], {fx, 305, 600, 167}, 0.02), describe(copy[2]));

        const QImage after = screen.grab();
        for (double t : {0.2, 0.5, 0.8}) {
            const QPoint across = screen.onSegment(after, lineOf(copy[1]).p1(), lineOf(copy[1]).p2(), t);
            PROBE(before, across, fixture::kBoard);
            PROBE(after, across, fixture::kOrange);
        }
        // Laid on the sides AB and AC, above them.
        PROBE(after, screen.onSegment(after, lineOf(copy[0]).p1(), lineOf(copy[0]).p2(), 0.5), fixture::kOrange);
        PROBE(after, screen.onSegment(after, lineOf(copy[2]).p1(), lineOf(copy[2]).p2(), 0.5), fixture::kOrange);
        // Its letter F came along, just below the copy's F.
        QVERIFY(fixture::anyPixel(after, screen.deviceRect(after, {{fx, 310}, QSizeF(29, 29)}), fixture::kOrange, 0));
        // The figure's own triangle DBF stays.
        PROBE(after, screen.onSegment(after, {308.39, 580}, {283, 442}, 0.15), fixture::kBlue);

        screen.click("eraseDbfCopyButton");
        const QImage erased = screen.grab();
        PROBE(erased, screen.onSegment(erased, lineOf(copy[1]).p1(), lineOf(copy[1]).p2(), 0.5), fixture::kBoard);
        QVERIFY(!screen.control("eraseDbfCopyButton")->isEnabled());
    }

    // A finger on an interactive whiteboard: touch that nothing takes becomes mouse input.
    void touchDragMovesDE()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const auto& de = screen.board().de;
        QWidget* canvas = screen.boardWidget();
        QTest::touchEvent(&screen.form, touchScreen).press(0, {400, 440}, canvas);
        QTest::touchEvent(&screen.form, touchScreen).move(0, {400, 460}, canvas);
        QTest::touchEvent(&screen.form, touchScreen).move(0, {420, 480}, canvas);
        QVERIFY2(sameLine(de, deMovedBy(40)), describe(de));
        QTest::touchEvent(&screen.form, touchScreen).release(0, {420, 480}, canvas);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        const QImage image = screen.grab();
        PROBE(image, screen.onSegment(image, lineOf(de).p1(), lineOf(de).p2(), 0.3), fixture::kRed);
    }
};

WINDOW_TEST_MAIN(PointerTest, nullptr)

#include "pointer_test.moc"
