// The figure through clicks: which controls each click makes usable, and what it draws.

#include "window_fixture.h"

#include <QAbstractButton>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Every control that can be enabled or checked, in the window's notation "Name" or "Name(i)".
QStringList switchable()
{
    // These 21 controls are what enabling() inspects after the clicks. A control listed here but
    // named in no row's expected list is required to stay disabled and unchecked, as the two
    // erase-copy buttons are throughout. A new control that can be enabled or checked has to be
    // added here, or the test won't notice its state.
    QStringList names{"resetButton", "quitButton", "constructFButton", "eraseDbfCopyButton", "memoButton", "segmentButton",
                      "hint2Button", "hint1Button", "constructGButton", "hint3Button", "eraseDbgCopyButton", "wholeLengthsBox", "partLengthsBox"};
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("penOptions(%1)").arg(i);
    return names;
}

// Splits the notation back into a base name and an index: "penOptions(6)" looks up "penOptions"
// with 6, while "memoButton" doesn't match and is looked up whole with -1. The cast gives null if
// the control isn't a button, so callers check the result before using it.
QAbstractButton* byName(const fixture::Screen& screen, const QString& name)
{
    // Static, so the pattern is built once for all lookups. It takes a single digit:
    // "penOptions(10)" would not match and would be looked up whole, with -1.
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\((\\d)\\)$"));
    const auto m = indexed.match(name);
    const std::string base = (m.hasMatch() ? m.captured(1) : name).toStdString();
    return qobject_cast<QAbstractButton*>(screen.control(base, m.hasMatch() ? m.captured(2).toInt() : -1));
}

// Enabled in every row of the table. kWithDE is built from this list, so it has to stay defined
// first.
const QStringList kAlways{"resetButton", "quitButton", "memoButton", "segmentButton"};
// What is usable once DE is drawn, before a construction is switched on. Hints 2 and 3 are left
// out because each waits for its own construction.
const QStringList kWithDE = kAlways + QStringList{"wholeLengthsBox", "partLengthsBox", "constructFButton", "hint1Button", "constructGButton"};
const QStringList kPalette{"penOptions(0)", "penOptions(1)", "penOptions(2)", "penOptions(3)",
                           "penOptions(4)", "penOptions(5)", "penOptions(6)", "penOptions(7)"};

// QCOMPARE on lists is sensitive to order, and the rows append names in another order than
// switchable() does. Sorting both sides compares them as sets. The parameter is taken by value, as
// the sort works in place.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// How many pixels' worth of white the 3 × 3 pixels around a point hold, where nothing but
// white blends into the board; -1 where another colour does. A one-pixel line through the
// middle pixel holds two or more, spread over its neighbours by antialiasing.
double whiteLight(const QImage& image, QPoint at)
{
    double light = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            // White mixed into the board keeps red equal to blue and lifts green half as fast from
            // 128: red 0 goes with green 128, red 128 with 192, red 255 with 255. A pixel more
            // than 12 off that path holds some other colour, and the whole sample is given up.
            if (std::abs(c.red() - c.blue()) > 12 || std::abs(c.green() - (128 + c.red() / 2)) > 12)
                return -1;
            // Red is 0 on bare board and 255 in full white, so red / 255 is the share of white in
            // the pixel. Nine bare pixels add up to exactly 0.
            light += c.red() / 255.0;
        }
    return light;
}

} // namespace

// Each test function, and each data row, builds its own Screen, so no click carries over to the
// next. The drawing tests compare grabs taken around a click, and name points in the figure's
// coordinates, which the fixture maps to pixels of the grab.
class FigureTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a series of clicks from a fresh window, then the full sets of enabled and
    // checked controls they must leave. A control missing from an expected list is thereby
    // required to be off.
    void enabling_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("checked");
        const QStringList red{"penOptions(0)"};

        QTest::newRow("start") << QStringList{} << kAlways << red;
        QTest::newRow("DE") << QStringList{"segmentButton"} << kWithDE << red;
        QTest::newRow("DE twice") << QStringList{"segmentButton", "segmentButton"} << kAlways << red;
        QTest::newRow("DF on") << QStringList{"segmentButton", "constructFButton"} << kWithDE + QStringList{"hint2Button"} << red;
        QTest::newRow("DF on, off") << QStringList{"segmentButton", "constructFButton", "constructFButton"} << kWithDE << red;
        QTest::newRow("BG on") << QStringList{"segmentButton", "constructGButton"} << kWithDE + QStringList{"hint3Button"} << red;
        // Each construction governs its own hint: switching DF off takes hint 2 away and leaves
        // hint 3, which belongs to BG.
        QTest::newRow("both on, DF off") << QStringList{"segmentButton", "constructFButton", "constructGButton", "constructFButton"}
                                         << kWithDE + QStringList{"hint3Button"} << red;
        QTest::newRow("both on, initial screen")
            << QStringList{"segmentButton", "constructFButton", "constructGButton", "resetButton"} << kAlways << red;
        // The hints are enabled by the constructions, so the clicks on them come last. Using a
        // hint changes neither which controls are enabled nor which are checked.
        QTest::newRow("every hint") << QStringList{"segmentButton", "constructFButton", "constructGButton", "hint1Button", "hint2Button", "hint3Button"}
                                    << kWithDE + QStringList{"hint2Button", "hint3Button"} << red;
        QTest::newRow("length 1") << QStringList{"segmentButton", "wholeLengthsBox"} << kWithDE << red + QStringList{"wholeLengthsBox"};
        QTest::newRow("both lengths") << QStringList{"segmentButton", "wholeLengthsBox", "partLengthsBox"} << kWithDE
                                      << red + QStringList{"wholeLengthsBox", "partLengthsBox"};
        QTest::newRow("length 1 on, off") << QStringList{"segmentButton", "wholeLengthsBox", "wholeLengthsBox"} << kWithDE << red;
        // Taking DE away also unchecks both length boxes, besides disabling them.
        QTest::newRow("both lengths, DE again") << QStringList{"segmentButton", "wholeLengthsBox", "partLengthsBox", "segmentButton"}
                                                << kAlways << red;
        // All five are disabled at the start, so the result must equal the "start" row: no click
        // may take effect, nor be remembered.
        QTest::newRow("clicks on disabled controls") << QStringList{"hint2Button", "constructFButton", "wholeLengthsBox", "hint1Button", "penOptions(5)"}
                                                     << kAlways << red;
        QTest::newRow("memo") << QStringList{"memoButton"} << kAlways + kPalette << red;
        QTest::newRow("memo twice") << QStringList{"memoButton", "memoButton"} << kAlways << red;
        // The pens exclude one another: checking pen 6 unchecks pen 0.
        QTest::newRow("memo, thick blue") << QStringList{"memoButton", "penOptions(6)"} << kAlways + kPalette
                                          << QStringList{"penOptions(6)"};
        // The initial screen closes the palette but keeps the chosen pen, unlike the length boxes,
        // which lose their check marks.
        QTest::newRow("thick blue survives the initial screen")
            << QStringList{"memoButton", "penOptions(6)", "resetButton"} << kAlways << QStringList{"penOptions(6)"};
        QTest::newRow("memo, then DE") << QStringList{"memoButton", "segmentButton"} << kWithDE + kPalette << red;
        // Drawing DE leaves the memo's palette open, as the row above shows, but taking DE away
        // again closes it.
        QTest::newRow("memo, DE twice") << QStringList{"memoButton", "segmentButton", "segmentButton"} << kAlways << red;
    }

    void enabling()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, checked);
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        for (const QString& name : clicks) {
            QAbstractButton* button = byName(screen, name);
            // A misspelt name in a row would give null here. The check fails with that name before
            // the click can use the pointer.
            QVERIFY2(button, qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QStringList actualEnabled, actualChecked;
        for (const QString& name : switchable()) {
            QAbstractButton* button = byName(screen, name);
            QVERIFY2(button, qPrintable(name));
            if (button->isEnabled())
                actualEnabled << name;
            if (button->isChecked())
                actualChecked << name;
        }
        QCOMPARE(sorted(actualEnabled), sorted(enabled));
        QCOMPARE(sorted(actualChecked), sorted(checked));
    }

    void segmentDE()
    {
        fixture::Screen screen;
        const QPointF D(283, 442), E(651, 442);
        const QImage before = screen.grab();
        screen.click("segmentButton");
        const QImage after = screen.grab();
        // DE shares its line with an arrowhead reaching from x 447 to 467, the middle. These
        // shares stay clear of it: 0.3 lands at x 393.4 and 0.7 at 540.6.
        for (double t : {0.05, 0.3, 0.7, 0.95}) {
            PROBE(before, screen.onSegment(before, D, E, t), fixture::kBoard);
            PROBE(after, screen.onSegment(after, D, E, t), fixture::kRed);
        }
        // Across its width of 4: red two pixels either side of y = 442, board beyond.
        for (int dy : {-2, -1, 0, 1})
            PROBE(after, screen.devicePixel(after, {380, 442.0 + dy}), fixture::kRed);
        PROBE(after, screen.devicePixel(after, {380, 437}), fixture::kBoard);
        PROBE(after, screen.devicePixel(after, {380, 447}), fixture::kBoard);
    }

    // Each stroke runs from the tip 20 to the left and 10 up or down, so the four rows cover both
    // halves of both arrowheads.
    void arrowheads_data()
    {
        QTest::addColumn<QPointF>("tip");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("on BC, lower") << QPointF(500, 580) << QPointF(480, 590);
        QTest::newRow("on BC, upper") << QPointF(500, 580) << QPointF(480, 570);
        QTest::newRow("on DE, lower") << QPointF(467, 442) << QPointF(447, 452);
        QTest::newRow("on DE, upper") << QPointF(467, 442) << QPointF(447, 432);
    }

    void arrowheads()
    {
        QFETCH(QPointF, tip);
        QFETCH(QPointF, end);
        fixture::Screen screen;
        const QImage before = screen.grab();
        // One click brings the arrowheads on both BC and DE, so the same steps serve all four
        // rows.
        screen.click("segmentButton");
        const QImage after = screen.grab();
        // Away from the tip, where the stroke lies on the board alone.
        for (double t : {0.55, 0.8}) {
            // On DE the red stroke reaches down to y 444. At 0.55 the lower half of the arrowhead
            // is already at y 447.5, whereas at 0.1 it would be at 443, inside the red.
            PROBE(before, screen.onSegment(before, tip, end, t), fixture::kBoard);
            PROBE(after, screen.onSegment(after, tip, end, t), fixture::kYellow);
        }
    }

    void constructions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QColor>("colour");
        // F lies 184.39 to the right of B at x 124, and G the same distance to the left of D at x
        // 283. FD and GB are therefore parallel, each spanning 25.39 across and 138 down.
        QTest::newRow("FD") << "constructFButton" << QPointF(308.39, 580) << QPointF(283, 442) << fixture::kBlue;
        QTest::newRow("GB") << "constructGButton" << QPointF(98.61, 442) << QPointF(124, 580) << fixture::kBlue;
        // The same button as GB: one click must draw both the blue side and the red DG.
        QTest::newRow("thick DG") << "constructGButton" << QPointF(283, 442) << QPointF(98.61, 442) << fixture::kRed;
    }

    void constructions()
    {
        QFETCH(QString, button);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QColor, colour);
        fixture::Screen screen;
        // The construction buttons are disabled until DE is shown, so without this click the next
        // ones would do nothing.
        screen.click("segmentButton");
        const QImage before = screen.grab();
        screen.click(button.toStdString());
        const QImage shown = screen.grab();
        // The button is a toggle, and the second click must give the bare board back.
        screen.click(button.toStdString());
        const QImage removed = screen.grab();
        // Clear of the double mark at the middle and of the letters at the ends.
        for (double t : {0.15, 0.85}) {
            PROBE(before, screen.onSegment(before, from, to, t), fixture::kBoard);
            PROBE(shown, screen.onSegment(shown, from, to, t), colour);
            PROBE(removed, screen.onSegment(removed, from, to, t), fixture::kBoard);
        }
    }

    // The AD number "6" in red inside its box at (408.5, 284.5), and no red around it.
    void lengthAD()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const QImage before = screen.grab();
        screen.click("wholeLengthsBox");
        const QImage after = screen.grab();
        const lesson::Label& ad = screen.board().lengthNumbers[lesson::Length::AD];
        QCOMPARE(QString::fromStdString(ad.text), QStringLiteral("6"));
        QCOMPARE(QPointF(ad.left, ad.top), QPointF(408.5, 284.5));
        // Sized to its one digit, about 17 pixels wide in the number font, with a repaint margin.
        const QRectF box = screen.form.board().bounds(ad);
        QVERIFY2(box.width() > 12 && box.width() < 28, qPrintable(QString::number(box.width())));
        QVERIFY(box.contains(QPointF(409, 285)));
        const QRect inside = screen.deviceRect(after, box);
        // Checked before the click as well, so that the red found afterwards can only have come
        // with the number.
        QVERIFY(!fixture::anyPixel(before, inside, fixture::kRed, 0));
        QVERIFY(fixture::anyPixel(after, inside, fixture::kRed, 0));
        QVERIFY(fixture::anyPixel(after, inside, fixture::kBoard, 0)); // the opaque box around the text
        const QRect around = screen.deviceRect(after, box.adjusted(-30, -30, 30, 30));
        // Three pixels of slack around the box keep its edge out of the search. The wider area
        // must not grow as far as DE at y 442, whose red stroke would be reported as a stray.
        const QRect slack = inside.adjusted(-3, -3, 3, 3);
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!slack.contains(x, y) && fixture::near(after.pixelColor(x, y), fixture::kRed, 60))
                    QFAIL(qPrintable(QStringLiteral("red at %1, %2 outside the AD box").arg(x).arg(y)));
    }

    // The thin white braces along AB and AC come with "長さ１" and go with it. Probed along
    // every segment clear of its ends, where the sides, the letters and the numbers stand.
    void braces()
    {
        fixture::Screen screen;
        screen.click("segmentButton");
        const QImage before = screen.grab();
        screen.click("wholeLengthsBox");
        const QImage shown = screen.grab();
        screen.click("wholeLengthsBox");
        const QImage removed = screen.grab();
        for (const lesson::Line& brace : screen.board().braces) {
            const QPointF from(brace.x1, brace.y1), to(brace.x2, brace.y2);
            for (double t : {0.3, 0.5, 0.7}) {
                const QPointF at = from + (to - from) * t;
                const QByteArray where = QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y()).toUtf8();
                // Exactly 0 is demanded, so the -1 for a foreign colour fails here too, and a
                // probe that strays onto a letter or a side doesn't pass as empty.
                QVERIFY2(whiteLight(before, screen.devicePixel(before, at)) == 0, where);
                const double light = whiteLight(shown, screen.devicePixel(shown, at));
                // The limit lies a little under the two that a one-pixel line should hold, leaving
                // room for rounding in the antialiasing. A result of -1 fails as well.
                QVERIFY2(light >= 1.5, where + " holds " + QByteArray::number(light));
                QVERIFY2(whiteLight(removed, screen.devicePixel(removed, at)) == 0, where);
            }
        }
        // At the designed size the upright one is a single whole column of white, not a pair of
        // half-lit ones.
        const auto& braces = screen.board().braces;
        // Only an upright brace has equal x at both ends. The search result is checked before it
        // is dereferenced below.
        const auto upright = std::find_if(braces.begin(), braces.end(), [](const lesson::Line& l) { return l.x1 == l.x2; });
        QVERIFY(upright != braces.end());
        // Rounded down to a whole row, so that adding 0.5 below hits the middle of a pixel: ends
        // at 200 and 301 give 250, probed at 250.5.
        const double y = std::floor((upright->y1 + upright->y2) / 2);
        for (int dx = -2; dx <= 2; ++dx)
            PROBE(shown, screen.devicePixel(shown, {upright->x1 + dx + 0.5, y + 0.5}), dx == 0 ? fixture::kWhite : fixture::kBoard);
    }

    // The AD number stands so close to side AB that its line box reaches over the side; the
    // side stays whole there.
    void sideWholeBesideNumber()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "wholeLengthsBox"});
        const QImage image = screen.grab();
        // Drawn in by 1 on each side, since the bounds include a repaint margin and only points
        // well within them count as covered by the number's box.
        const QRectF box = screen.form.board().bounds(screen.board().lengthNumbers[lesson::Length::AD]).adjusted(1, 1, -1, -1);
        const QPointF a(600, 167), b(124, 580);
        int checked = 0;
        // AB is about 630 long, so a step of 0.001 moves about 0.63 and no pixel-sized gap in the
        // side is stepped over.
        for (double t = 0; t <= 1; t += 0.001) {
            if (!box.contains(a + (b - a) * t))
                continue;
            ++checked;
            PROBE(image, screen.onSegment(image, a, b, t), fixture::kWhite);
        }
        // Without this the test would pass having probed nothing, if the number or the side were
        // moved apart.
        QVERIFY2(checked > 0, "side AB does not cross the AD box here");
    }

    // Everything of the figure switched on, for the README.
    void screenshotEverything()
    {
        fixture::Screen screen;
        // The order matters: DE enables the lengths, constructions and hint 1, and only the
        // constructions enable hints 2 and 3. A click made too early would be lost.
        screen.clickAll({"segmentButton", "wholeLengthsBox", "partLengthsBox", "constructFButton", "constructGButton", "hint1Button", "hint2Button", "hint3Button"});
        const QImage image = screen.grab();
        const QPointF A(600, 167), D(283, 442), E(651, 442), B(124, 580);
        PROBE(image, screen.onSegment(image, D, E, 0.3), fixture::kRed);
        PROBE(image, screen.onSegment(image, A, D, 0.6), fixture::kRed);         // hint 1 over AB
        PROBE(image, screen.onSegment(image, D, B, 0.6), fixture::kBlue);        // DB over AB
        PROBE(image, screen.onSegment(image, {308.39, 580}, D, 0.15), fixture::kBlue);
        PROBE(image, screen.onSegment(image, {98.61, 442}, B, 0.15), fixture::kBlue);
        QVERIFY(fixture::anyPixel(image, screen.deviceRect(image, {{270, 300}, QSizeF(17, 29)}), fixture::kWhite, 0));
        QVERIFY(fixture::anyPixel(image, screen.deviceRect(image, {{170.5, 491}, QSizeF(17, 29)}), fixture::kBlue, 0));
        // Saved beside the test program, whatever the working directory. The save itself is
        // checked, so a folder that can't be written to fails the test.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/figure-everything.png");
        QVERIFY(image.save(path));
    }
};

WINDOW_TEST_MAIN(FigureTest, nullptr)

#include "figure_test.moc"
