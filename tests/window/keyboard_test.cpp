// The keyboard and the pointer together: Space on a focused button while the mouse button is
// still held on the board ends the drag or the pen stroke first, so nothing is left stuck.

#include "window_fixture.h"

namespace {

void space(fixture::Screen& screen, std::string_view name)
{
    QWidget* button = screen.control(name);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // "メモ" by Space while the pen is down, then released and "メモ" again: moves with no
    // button held draw nothing.
    void memoMidStroke()
    {
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        screen.click("memoButton");
        screen.press({300, 300});
        screen.move({340, 300});
        space(screen, "memoButton");
        QVERIFY(!screen.lesson().state.memoOn);
        QVERIFY(!screen.lesson().state.penDown);
        screen.release({340, 300});
        space(screen, "memoButton");
        QVERIFY(screen.lesson().state.memoOn);
        screen.move({340, 360});
        screen.move({300, 400});
        const QImage image = screen.grab();
        PROBE(image, screen.devicePixel(image, {320, 300}), fixture::kRed);   // the stroke drawn held
        PROBE(image, screen.devicePixel(image, {340, 330}), fixture::kBoard); // none after
        PROBE(image, screen.devicePixel(image, {320, 380}), fixture::kBoard);
    }

    // DE held, Space on "メモ" or "ＤＥ", then the release, then that button again: DE rests red
    // where the drag left it or at its start, and the bare pointer no longer moves it.
    void buttonsMidDragOfDE_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("restsAt");
        QTest::newRow("メモ") << "memoButton" << 452.0;
        QTest::newRow("ＤＥ") << "segmentButton" << 442.0;
    }

    void buttonsMidDragOfDE()
    {
        QFETCH(QString, button);
        QFETCH(double, restsAt);
        fixture::Screen screen;
        screen.click("segmentButton");
        const lesson::Line& de = screen.board().de;
        screen.press({400, 442});
        screen.move({400, 452});
        QCOMPARE(de.colour, lesson::colours::magenta);
        space(screen, button.toStdString());
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(de.colour, lesson::colours::red);
        screen.move({400, 470}); // still held: nothing to drag any more
        screen.release({400, 470});
        space(screen, button.toStdString());
        screen.move({400, 520});
        QVERIFY(de.visible);
        QCOMPARE(double(de.y1), restsAt);
        const QImage image = screen.grab();
        PROBE(image, screen.onSegment(image, {de.x1, de.y1}, {de.x2, de.y2}, 0.3), fixture::kRed);
    }

    // DE held, Space on "Hint1": the drag ends as its release would, so PageDown, still with the
    // button down, moves DE, as on the page.
    void keysAfterAButtonEndedTheDrag()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const lesson::Line& de = screen.board().de;
        screen.press({400, 442});
        screen.move({400, 452});
        space(screen, "hint1Button");
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        const double before = de.y1;
        QTest::keyClick(screen.control("hint1Button"), Qt::Key_PageDown);
        QVERIFY2(de.y1 > before + 6, "PageDown moved DE");
        screen.release({400, 452});
    }
};

WINDOW_TEST_MAIN(KeyboardTest, nullptr)

#include "keyboard_test.moc"
