// Pointer input through the window system: dragging DE, the right button, the triangle
// copies and touch.

#include "window_fixture.h"

#include <QAbstractButton>
#include <QPointingDevice>
#include <QRegularExpression>

#include <map>
#include <vector>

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

    // A finger does on the board what the mouse does: the same figure, the same memo pixels.
    void fingerAsTheMouse_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addRow("DBF's copy onto ADE") << QStringList{"segmentButton", "constructFButton"}
                                           << QList<QPoint>{{200, 500}, {260, 420}, {380, 300}, {500, 200}};
        QTest::addRow("a memo stroke") << QStringList{"memoButton"}
                                       << QList<QPoint>{{100, 300}, {160, 340}, {260, 330}, {320, 250}};
        QTest::addRow("DE far above A") << QStringList{"segmentButton", "constructGButton"}
                                        << QList<QPoint>{{467, 450}, {467, 300}, {467, 20}};
    }
    void fingerAsTheMouse()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QList<QPoint>, path);
        fixture::Screen mouse, finger;
        for (fixture::Screen* screen : {&mouse, &finger})
            for (const QString& b : buttons)
                screen->click(b.toStdString());
        mouse.press(path.first());
        for (QPoint p : path)
            mouse.move(p);
        mouse.release(path.last());
        QWidget* canvas = finger.boardWidget();
        QTest::touchEvent(&finger.form, touchScreen).press(0, finger.toWidget(path.first()), canvas);
        for (QPoint p : path)
            QTest::touchEvent(&finger.form, touchScreen).move(0, finger.toWidget(p), canvas);
        QTest::touchEvent(&finger.form, touchScreen).release(0, finger.toWidget(path.last()), canvas);
        QVERIFY(finger.board() == mouse.board());
        QVERIFY(finger.lesson().state.drag == lesson::Drag::None && !finger.lesson().state.penDown);
        // The board alone: the mouse left the button it clicked, which the finger's screen shows hovered.
        QCOMPARE(canvas->grab().toImage(), mouse.boardWidget()->grab().toImage());
    }

    // A finger's press gives the board the focus as a click does, and the keyboard's ring goes.
    void touchTakesTheFocus()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        QTest::keyClick(screen.control("segmentButton"), Qt::Key_Tab);
        const QWidget* ring = screen.form.findChild<QWidget*>("focusRing");
        QVERIFY(ring && ring->isVisible());
        QWidget* canvas = screen.boardWidget();
        QTest::touchEvent(&screen.form, touchScreen).press(0, screen.toWidget({400, 442}), canvas);
        QTest::touchEvent(&screen.form, touchScreen).move(0, screen.toWidget({400, 462}), canvas);
        QTest::touchEvent(&screen.form, touchScreen).release(0, screen.toWidget({400, 462}), canvas);
        QVERIFY(canvas->hasFocus());
        QVERIFY(!ring->isVisible());
    }

    // Several fingers on the board: it follows one at a time, the first to press, until it is
    // lifted or cancelled; a finger that comes down after that takes it, as on the page.
    void severalFingers()
    {
        enum Kind { Down, Move, Up, Cancel, BareMouse, SpaceOnBox, DownOnBox, MoveOnBox, UpOnBox };
        struct Step {
            Kind kind;
            int finger;
            QPoint at;
        };
        struct Case {
            const char* name;
            std::vector<Step> steps;
            double dy; // DE's travel at the end
            bool lengthsShown = false;
        };
        const QPoint palm{100, 150};
        const std::vector<Case> cases = {
            {"a second finger meanwhile is ignored",
             {{Down, 0, {467, 442}}, {Move, 0, {467, 462}}, {Down, 1, {300, 100}}, {Move, 1, {300, 200}},
              {Move, 0, {467, 482}}, {Up, 1, {300, 200}}, {Up, 0, {467, 482}}},
             40},
            {"the first lifted, the second does not take over",
             {{Down, 0, {467, 442}}, {Move, 0, {467, 462}}, {Down, 1, {500, 462}}, {Up, 0, {467, 462}},
              {Move, 1, {500, 500}}, {Up, 1, {500, 500}}},
             20},
            {"a palm down first, then lifted: a new finger drags",
             {{Down, 0, palm}, {Down, 1, {467, 442}}, {Move, 1, {467, 462}}, {Up, 0, palm},
              {Move, 1, {467, 482}}, {Down, 2, {500, 442}}, {Move, 2, {500, 472}}, {Up, 2, {500, 472}},
              {Up, 1, {467, 482}}},
             30},
            {"the mouse passing over the board changes nothing",
             {{Down, 0, {467, 442}}, {Move, 0, {467, 462}}, {BareMouse, -1, {300, 300}}, {Move, 0, {467, 482}},
              {Up, 0, {467, 482}}},
             40},
            {"cancelled, as a release",
             {{Down, 0, {467, 442}}, {Move, 0, {467, 462}}, {Cancel, -1, {}}, {Down, 1, {500, 462}},
              {Move, 1, {500, 472}}, {Up, 1, {500, 472}}},
             30},
            {"a finger on a control, then one on the board: the board follows it, the control is not pressed",
             {{DownOnBox, 0, {}}, {Down, 1, {467, 442}}, {Move, 1, {467, 462}}, {UpOnBox, 0, {}},
              {Move, 1, {467, 482}}, {Up, 1, {467, 482}}},
             40},
            {"a finger on a control, one on the board, the first slides a little on the control and lifts: "
             "the control is not pressed",
             {{DownOnBox, 0, {}}, {Down, 1, {467, 442}}, {MoveOnBox, 0, {4, 3}}, {UpOnBox, 0, {4, 3}},
              {Move, 1, {467, 482}}, {Up, 1, {467, 482}}},
             40},
            {"a control used from the keys ends the drag; a new finger drags",
             {{Down, 0, {467, 442}}, {Move, 0, {467, 462}}, {SpaceOnBox, -1, {}}, {Move, 0, {467, 500}},
              {Down, 1, {500, 462}}, {Move, 1, {500, 472}}, {Up, 1, {500, 472}}, {Up, 0, {467, 500}}},
             30, true},
        };
        for (const Case& c : cases) {
            fixture::Screen screen;
            screen.click("segmentButton");
            QWidget* canvas = screen.boardWidget();
            QWidget* box = screen.control("wholeLengthsBox");
            std::map<int, QPoint> down; // fingers down, at the pixels of the widget each is on
            const auto touch = [&](Kind kind, int finger, QPoint at, QWidget* on) {
                auto sequence = QTest::touchEvent(&screen.form, touchScreen);
                const QPoint p = on == canvas ? screen.toWidget(at) : on->rect().center() + at; // off its centre by at
                for (const auto& [other, where] : down)
                    if (other != finger)
                        sequence.stationary(other);
                if (kind == Down)
                    sequence.press(finger, p, on);
                else if (kind == Move)
                    sequence.move(finger, p, on);
                else
                    sequence.release(finger, p, on);
                if (kind == Up)
                    down.erase(finger);
                else
                    down[finger] = p;
            };
            for (const Step& step : c.steps) {
                switch (step.kind) {
                case Down:
                case Move:
                case Up: touch(step.kind, step.finger, step.at, canvas); break;
                case DownOnBox: touch(Down, step.finger, step.at, box); break;
                case MoveOnBox: touch(Move, step.finger, step.at, box); break;
                case UpOnBox: touch(Up, step.finger, step.at, box); break;
                case Cancel: {
                    QTouchEvent cancel(QEvent::TouchCancel, touchScreen);
                    QCoreApplication::sendEvent(canvas, &cancel);
                    break;
                }
                case BareMouse: QTest::mouseMove(canvas, screen.toWidget(step.at)); break;
                case SpaceOnBox:
                    box->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(box, Qt::Key_Space);
                    break;
                }
            }
            const auto& de = screen.board().de;
            QVERIFY2(sameLine(de, deMovedBy(c.dy)), (c.name + QByteArray(": DE ") + describe(de)).constData());
            QVERIFY2(screen.lesson().state.drag == lesson::Drag::None, c.name);
            QVERIFY2(static_cast<QAbstractButton*>(box)->isChecked() == c.lengthsShown, c.name);
            // The mouse works as ever afterwards.
            const int y = int(std::lround(de.y1));
            screen.drag({400, y}, {400, y + 10});
            QVERIFY2(sameLine(de, deMovedBy(c.dy + 10)), (c.name + QByteArray(", then the mouse: DE ") + describe(de)).constData());
        }
    }
};

WINDOW_TEST_MAIN(PointerTest, nullptr)

#include "pointer_test.moc"
