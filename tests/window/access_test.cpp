// The lesson without a pointer and without sight: the board takes the focus and the keys,
// every control has a name of its own, the focus shows from afar, and what a screen reader is
// told follows the lesson.

#include "scaled_cases.h"
#include "window_fixture.h"
#include "window/focus_ring.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>

#include <set>
#include <vector>

namespace {

QAccessibleInterface* accessible(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

void keys(QWidget* to, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {})
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(to, key, modifiers);
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            v /= 255;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

class AccessTest : public QObject {
    Q_OBJECT

private slots:
    // The window opens holding the focus itself, as a page does: the first Tab lands on the
    // first control and the first Shift+Tab on the last, and no control is focused before.
    void firstTabFromTheOpenWindow_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("lands");
        QTest::addRow("Tab") << Qt::Key_Tab << QStringLiteral("resetButton");
        QTest::addRow("Shift+Tab") << Qt::Key_Backtab << QStringLiteral("quitButton");
    }

    void firstTabFromTheOpenWindow()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, lands);
        fixture::Screen screen;
        QApplication::setActiveWindow(&screen.form);
        QVERIFY(QTest::qWaitForWindowActive(&screen.form));
        QCOMPARE(QApplication::focusWidget(), &screen.form);
        QTest::keyClick(&screen.form, key);
        QCOMPARE(QApplication::focusWidget(), screen.control(lands.toStdString()));
    }

    // Tab goes from the first control to the board, which says what it is; a click focuses it.
    void tabReachesTheBoard()
    {
        fixture::Screen screen;
        QWidget* board = screen.boardWidget();
        screen.control("resetButton")->setFocus(Qt::TabFocusReason);
        int tabs = 0;
        while (QApplication::focusWidget() != board && tabs < 30) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++tabs;
        }
        QCOMPARE(QApplication::focusWidget(), board);
        QCOMPARE(tabs, 2); // 初期画面, メモ, then the board: the palette is off at the start
        QAccessibleInterface* face = accessible(board);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("図: 三角形ABC"));
        QCOMPARE(face->role(), QAccessible::Canvas);
        QVERIFY(face->state().focusable);
        QVERIFY(face->state().focused);
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("三角形ABC。"));

        screen.control("segmentButton")->setFocus(Qt::TabFocusReason);
        screen.click("segmentButton");
        QVERIFY(!board->hasFocus());
        screen.press({200, 200});
        screen.release({200, 200});
        QVERIFY(board->hasFocus());
    }

    // Between the board and the window, nothing that AT-SPI calls a window of its own (a frame,
    // a window, a dialog, an alert): Orca looks for the nearest, finds it never active, and says
    // nothing when the board takes the focus.
    void boardLiesInNoWindowButItsOwn()
    {
        fixture::Screen screen;
        QAccessibleInterface* up = accessible(screen.boardWidget())->parent();
        for (; up && up->object() != &screen.form; up = up->parent()) {
            const QAccessible::Role role = up->role();
            QVERIFY2(role != QAccessible::Border && role != QAccessible::Window && role != QAccessible::Dialog &&
                         role != QAccessible::AlertMessage,
                     qPrintable(QStringLiteral("%1, role 0x%2").arg(up->object()->metaObject()->className())
                                    .arg(int(role), 0, 16)));
        }
        QVERIFY(up);
    }

    // Every button, box, palette entry and the board: a name, none twice.
    void everyControlHasItsOwnName()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "memoButton"}); // the palette enabled, as names do not care
        std::set<QString> names;
        auto widgets = screen.form.findChildren<QAbstractButton*>();
        QCOMPARE(widgets.size(), 21);
        std::vector<QWidget*> all(widgets.begin(), widgets.end());
        all.push_back(screen.boardWidget());
        for (QWidget* w : all) {
            const QString name = accessible(w)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(names.insert(name).second, qPrintable(name + " twice"));
        }
        QCOMPARE(accessible(screen.control("penOptions", 4))->text(QAccessible::Name), QStringLiteral("赤色 太字"));
        QCOMPARE(accessible(screen.control("penOptions", 3))->text(QAccessible::Name), QStringLiteral("消しゴム 細字"));
        QCOMPARE(accessible(screen.control("eraseDbgCopyButton"))->text(QAccessible::Name),
                 QStringLiteral("三角形DBGのコピーを消去"));
        auto* erase = static_cast<QAbstractButton*>(screen.control("eraseDbfCopyButton"));
        QCOMPARE(erase->text(), QStringLiteral("コピーを消去")); // the caption stays
    }

    // The buttons that put something on read as check boxes, checked while it is on, whatever
    // took it on or off; their action presses them while they are usable, and the look stays.
    void togglesTellWhetherTheyAreOn()
    {
        fixture::Screen screen;
        auto checked = [&](const char* name) {
            QAccessibleInterface* i = accessible(screen.control(name));
            if (i->role() != QAccessible::CheckBox || !i->state().checkable)
                qFatal("%s is no check box to assistive technology", name);
            return i->state().checked;
        };
        auto act = [&](const char* name) {
            accessible(screen.control(name))->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        QCOMPARE(accessible(screen.control("resetButton"))->role(), QAccessible::Button);
        const QImage out = screen.control("segmentButton")->grab().toImage();
        act("hint2Button"); // not usable yet
        QVERIFY(!checked("hint2Button"));
        QVERIFY(!screen.board().dbfDbgSides[lesson::DbfDbgSide::BF].visible);
        act("segmentButton");
        QVERIFY(screen.board().de.visible);
        QVERIFY(checked("segmentButton"));
        QCOMPARE(screen.control("segmentButton")->grab().toImage(), out);
        screen.clickAll({"constructFButton", "hint2Button", "memoButton"});
        QVERIFY(checked("constructFButton") && checked("hint2Button") && checked("memoButton"));
        QVERIFY(!checked("hint1Button") && !checked("constructGButton"));
        act("constructFButton"); // takes hint 2's outline with F
        QVERIFY(!checked("constructFButton") && !checked("hint2Button") && checked("segmentButton"));
        screen.clickAll({"resetButton"});
        for (const char* name : {"segmentButton", "memoButton", "hint1Button"})
            QVERIFY2(!checked(name), name);
    }

    // Thirty ↓ on the board move DE thirty pixels down, as the board shows; magenta while a key
    // is down; thirty ↑ bring it back to 442.
    void arrowsMoveDE()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        QWidget* board = screen.boardWidget();
        board->setFocus(Qt::TabFocusReason);
        const lesson::Line& de = screen.board().de;

        QTest::keyPress(board, Qt::Key_Down);
        QImage image = screen.grab();
        PROBE(image, screen.onSegment(image, {de.x1, de.y1}, {de.x2, de.y2}, 0.4), fixture::kMagenta);
        QTest::keyRelease(board, Qt::Key_Down);
        keys(board, Qt::Key_Down, 29);
        QCOMPARE(double(de.y1), 472.0);
        image = screen.grab();
        PROBE(image, screen.onSegment(image, {de.x1, de.y1}, {de.x2, de.y2}, 0.4), fixture::kRed);
        PROBE(image, screen.devicePixel(image, {467, 442}), fixture::kBoard);

        keys(board, Qt::Key_Up, 30);
        QCOMPARE(double(de.y1), 442.0);
        image = screen.grab();
        PROBE(image, screen.onSegment(image, {283, 442}, {651, 442}, 0.4), fixture::kRed);
        PROBE(image, screen.devicePixel(image, {467, 472}), fixture::kBoard);

        keys(board, Qt::Key_Down, 2, Qt::ShiftModifier);
        QCOMPARE(double(de.y1), 462.0);
    }

    // As in a browser: Enter presses a focused button, not a check box; the arrows move no
    // focus from either; the pen palette is one Tab stop, the chosen pen, whose arrows choose
    // the next or the previous pen in the Tab order (thick red, yellow, blue, eraser, then the
    // thin ones), round at the ends.
    void controlKeysAsInABrowser()
    {
        fixture::Screen screen;
        QWidget* de = screen.control("segmentButton");
        de->setFocus(Qt::TabFocusReason);
        QTest::keyClick(de, Qt::Key_Return);
        QVERIFY(screen.board().de.visible);
        auto* box = static_cast<QAbstractButton*>(screen.control("wholeLengthsBox"));
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(!box->isChecked());
        for (QWidget* control : {de, static_cast<QWidget*>(box)}) {
            control->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
                QTest::keyClick(control, key);
                QCOMPARE(QApplication::focusWidget(), control);
            }
        }

        screen.click("memoButton");
        const auto focused = [] { return QApplication::focusWidget(); };
        const auto pen = [&](int index) { return screen.control("penOptions", index); };
        QTest::keyClick(screen.control("memoButton"), Qt::Key_Tab);
        QCOMPARE(focused(), pen(0)); // thin red, chosen at the start
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), screen.boardWidget());
        const struct {
            Qt::Key key;
            int chosen;
        } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Right, 4},
                     {Qt::Key_Left, 3}, {Qt::Key_Up, 2}, {Qt::Key_Right, 3}};
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), pen(0));
        for (const auto& step : steps) {
            QTest::keyClick(focused(), step.key);
            QCOMPARE(focused(), pen(step.chosen));
            QVERIFY(screen.lesson().controls.find("penOptions", step.chosen)->checked);
        }
        QCOMPARE(screen.lesson().canvas.drawWidth, 10); // the thin eraser
        QVERIFY(screen.lesson().state.penColour == lesson::colours::board);
        // The stop follows the choice.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), screen.boardWidget());
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), pen(3));
    }

    // A press that focuses a pen but chooses none, let go off it or by another button, leaves the
    // palette's Tab stop at the chosen pen, as in a browser; Qt handed it to the pen pressed.
    void paletteStopStaysWithTheChosenPen_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("letGoOff");
        QTest::newRow("left, let go off the pen") << Qt::LeftButton << true;
        QTest::newRow("middle") << Qt::MiddleButton << false;
        QTest::newRow("right") << Qt::RightButton << false;
    }

    void paletteStopStaysWithTheChosenPen()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, letGoOff);
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "memoButton"});
        screen.click("penOptions", 4);
        QWidget* pressed = screen.control("penOptions", 2);
        const QPoint centre = pressed->rect().center();
        QTest::mousePress(pressed, button, {}, centre);
        QTest::mouseRelease(pressed, button, {}, letGoOff ? centre + QPoint(0, 3 * pressed->height()) : centre);
        QCOMPARE(QApplication::focusWidget(), pressed);
        QVERIFY(screen.lesson().controls.find("penOptions", 4)->checked);
        QTest::keyClick(pressed, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.boardWidget());
        QTest::keyClick(screen.boardWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), screen.control("penOptions", 4));
        QWidget* memo = screen.control("memoButton");
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.control("penOptions", 4));
    }

    // A presenter's remote: PageDown while a button has the focus moves DE a tenth of AE.
    void pageDownFromAnywhere()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        screen.click("wholeLengthsBox");
        QWidget* button = screen.control("hint1Button");
        button->setFocus(Qt::TabFocusReason);
        keys(button, Qt::Key_PageDown, 3);
        QCOMPARE(QString::fromStdString(screen.board().lengthNumbers[lesson::Length::AE].text), QStringLiteral("4.3"));
        QVERIFY(button->hasFocus());
        keys(button, Qt::Key_PageUp, 3);
        QCOMPARE(QString::fromStdString(screen.board().lengthNumbers[lesson::Length::AE].text), QStringLiteral("4"));
    }

    // PageDown held with the focus on a control comes up in another window: DE is let go when
    // this one loses the keyboard, not left held and magenta.
    void keyHeldAsTheWindowLosesActivation()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "wholeLengthsBox"});
        screen.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.form));
        QWidget* box = screen.control("wholeLengthsBox");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyPress(box, Qt::Key_PageDown);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::SegmentDE);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(screen.board().de.colour, lesson::colours::red);
    }

    // A mouse button held on the board keeps the board to the pointer: PageDown does nothing
    // then. One held on a button does not, as in the browser.
    void pageDownWithAMouseButtonHeld()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "wholeLengthsBox"});
        const auto ae = [&] { return QString::fromStdString(screen.board().lengthNumbers[lesson::Length::AE].text); };
        QWidget* board = screen.boardWidget();
        board->setFocus(Qt::TabFocusReason);
        screen.press({200, 200});
        keys(board, Qt::Key_PageDown, 1);
        QCOMPARE(ae(), QStringLiteral("4"));
        screen.release({200, 200});
        keys(board, Qt::Key_PageDown, 1);
        QCOMPARE(ae(), QStringLiteral("4.1"));

        QWidget* hint = screen.control("hint1Button");
        QTest::mousePress(hint, Qt::LeftButton);
        keys(hint, Qt::Key_PageDown, 1);
        QCOMPARE(ae(), QStringLiteral("4.2"));
        QTest::mouseRelease(hint, Qt::LeftButton);
    }

    // The copies by keys: C lifts DBF's, the arrows move it, Esc lays it down even in full
    // screen, where Esc otherwise leaves it.
    void copyByKeys()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "constructFButton"});
        QWidget* board = screen.boardWidget();
        board->setFocus(Qt::TabFocusReason);
        QTest::keyClick(board, Qt::Key_C);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::DbfCopy);
        const float x = screen.board().dbfCopy.sides[0].x1;
        keys(board, Qt::Key_Left, 3, Qt::ShiftModifier);
        QCOMPARE(screen.board().dbfCopy.sides[0].x1, float(x - 30));
        screen.form.setFullScreen(true);
        QVERIFY(QTest::qWaitFor([&] { return screen.form.isFullScreen(); }));
        QTest::keyClick(board, Qt::Key_Escape);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QVERIFY(screen.form.isFullScreen());
        QTest::keyClick(board, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !screen.form.isFullScreen(); }));
        const QImage image = screen.grab();
        const auto& side = screen.board().dbfCopy.sides[1];
        PROBE(image, screen.onSegment(image, {side.x1, side.y1}, {side.x2, side.y2}, 0.5), fixture::kOrange);
    }

    // A mouse passing over the board with no button down leaves what a key holds where the
    // keys put it: the copy C lifted, and DE while ↓ is down.
    void hoverLeavesWhatKeysHold()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "constructFButton"});
        QWidget* board = screen.boardWidget();
        board->setFocus(Qt::TabFocusReason);
        const auto hover = [&] {
            for (const QPoint at : {QPoint(300, 100), QPoint(500, 300), QPoint(200, 600), QPoint(400, 450)})
                screen.move(at);
        };
        QTest::keyClick(board, Qt::Key_C);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::DbfCopy);
        const lesson::Line lifted = screen.board().dbfCopy.sides[0];
        hover();
        QCOMPARE(screen.board().dbfCopy.sides[0].x1, lifted.x1);
        QCOMPARE(screen.board().dbfCopy.sides[0].y1, lifted.y1);
        QTest::keyClick(board, Qt::Key_Return);

        QTest::keyPress(board, Qt::Key_Down);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::SegmentDE);
        hover();
        QCOMPARE(double(screen.board().de.y1), 443.0);
        QTest::keyRelease(board, Qt::Key_Down);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
    }

    // A key that holds DE comes up with Ctrl, Alt or Meta pressed meanwhile: DE is let go, not
    // left held and magenta until some other key.
    void keyUpUnderAModifierLetsGo_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifier");
        QTest::addRow("down on the board, ctrl") << "board" << int(Qt::Key_Down) << int(Qt::ControlModifier);
        QTest::addRow("up on the board, alt") << "board" << int(Qt::Key_Up) << int(Qt::AltModifier);
        QTest::addRow("page down on a box, meta") << "wholeLengthsBox" << int(Qt::Key_PageDown) << int(Qt::MetaModifier);
    }

    void keyUpUnderAModifierLetsGo()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifier);
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "wholeLengthsBox"});
        QWidget* to = focus == "board" ? screen.boardWidget() : screen.control(focus.toStdString());
        to->setFocus(Qt::TabFocusReason);
        QTest::keyPress(to, Qt::Key(key));
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::SegmentDE);
        const float y = screen.board().de.y1;
        QTest::keyRelease(to, Qt::Key(key), Qt::KeyboardModifiers(modifier));
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QCOMPARE(screen.board().de.colour, lesson::colours::red);
        screen.move({400, 300});
        QCOMPARE(screen.board().de.y1, y);
    }

    // The board's description holds the lengths after a key move; a pointer's drag changes it
    // only once it ends. (That each change is told to the bridge is seen through AT-SPI.)
    void descriptionFollowsTheMoves()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "wholeLengthsBox"});
        QWidget* board = screen.boardWidget();
        board->setFocus(Qt::TabFocusReason);
        keys(board, Qt::Key_Down, 10);
        const QString moved = QStringLiteral("三角形ABC。BCに平行な線分DE。長さ: AD 6.2, AE 4.1, AB 9, AC 6。");
        QCOMPARE(accessible(board)->text(QAccessible::Description), moved);

        screen.press({400, 452});
        for (int y = 460; y <= 540; y += 8)
            screen.move({400, y});
        QCOMPARE(accessible(board)->text(QAccessible::Description), moved);
        screen.release({400, 540});
        QVERIFY(accessible(board)->text(QAccessible::Description).contains(QStringLiteral("AD 8.1, AE 5.4")));
    }

    // As a browser shows it: no ring after a click or a touch, on a button or the board; once
    // Tab moves the focus or a key is pressed there, the ring; a shortcut or a modifier alone
    // does not bring it.
    void ringForTheKeyboardOnly()
    {
        fixture::Screen screen;
        const auto* ring = static_cast<const window::FocusRing*>(screen.form.findChild<QWidget*>("focusRing"));
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        screen.click("segmentButton");
        QVERIFY(screen.control("segmentButton")->hasFocus());
        QVERIFY(!ring->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(ring->isVisible());

        QWidget* board = screen.boardWidget();
        screen.press({200, 200});
        screen.release({200, 200});
        QVERIFY(board->hasFocus());
        QVERIFY(!ring->isVisible());
        QTest::keyClick(board, Qt::Key_Shift);
        QTest::keyClick(board, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!ring->isVisible());
        QTest::keyClick(board, Qt::Key_Down);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->geometry().center(), board->parentWidget()->geometry().center());
    }

    // A button that goes out of use as it is pressed hands the focus on to the next control;
    // the ring comes there only if the keyboard pressed it, as on the page.
    void ringWhereAButtonHandsTheFocusOn_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::addRow("clicked") << false;
        QTest::addRow("by Space") << true;
    }
    void ringWhereAButtonHandsTheFocusOn()
    {
        QFETCH(bool, byKeys);
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "constructFButton"});
        screen.drag({250, 540}, {350, 300}); // lifts DBF's copy
        QWidget* erase = screen.control("eraseDbfCopyButton");
        QVERIFY(erase->isEnabled());
        if (byKeys) {
            erase->setFocus(Qt::TabFocusReason);
            QTest::keyClick(erase, Qt::Key_Space);
        } else {
            screen.click("eraseDbfCopyButton");
        }
        QVERIFY(!erase->isEnabled());
        QCOMPARE(QApplication::focusWidget(), screen.control("constructGButton"));
        QCOMPARE(screen.form.findChild<QWidget*>("focusRing")->isVisible(), byKeys);
    }

    // At 1× and 2× the ring is 3 and 6 pixels of black round the focused control and the
    // board's frame, more than 3:1 against the window's green just outside it.
    void focusRingSeenFromAfar_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<QString>("control");
        for (double s : {1.0, 2.0})
            for (const char* name : {"segmentButton", "board", "wholeLengthsBox"})
                QTest::addRow("%s at %g", name, s) << s << QString::fromLatin1(name);
    }

    void focusRingSeenFromAfar()
    {
        QFETCH(double, s);
        QFETCH(QString, control);
        fixture::Screen screen;
        screen.click("segmentButton");
        QVERIFY(fixture::resizeTo(screen, s));
        QWidget* focused = screen.control(control.toStdString());
        QApplication::focusWidget()->clearFocus(); // the click gave 「ＤＥ」 the focus, by the mouse
        focused->setFocus(Qt::TabFocusReason);
        QWidget* ringed = control == "board" ? focused->parentWidget() : focused;
        const QRect box(ringed->mapTo(&screen.form, QPoint(0, 0)), ringed->size());
        const int width = int(3 * s);
        const QImage image = screen.grab();
        const QPoint middleLeft(box.left(), box.center().y()), middleTop(box.center().x(), box.top());
        for (int i = 1; i <= width; ++i) {
            PROBE(image, middleLeft - QPoint(i, 0), QColor(Qt::black));
            PROBE(image, middleTop - QPoint(0, i), QColor(Qt::black));
        }
        const QColor outside = image.pixelColor(middleTop - QPoint(0, width + 1));
        QVERIFY2(contrast(QColor(Qt::black), outside) >= 3, qPrintable(outside.name()));
        PROBE(image, middleTop - QPoint(0, width + 1), fixture::kWindow);

        screen.control("resetButton")->setFocus(Qt::TabFocusReason);
        const QImage after = screen.grab();
        PROBE(after, middleTop - QPoint(0, 1), fixture::kWindow);
    }
};

WINDOW_TEST_MAIN(AccessTest, nullptr)

#include "access_test.moc"
