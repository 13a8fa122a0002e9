// The window as laid out: every control in its place with its caption, font and initial state,
// and the initial screen's pixels.

#include "initial_probes.h"

#include "lesson/layout.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Twips become whole pixels at 15 to the pixel. The division is in floating point so that lround
// can go to the nearest pixel: 145 twips is 9.67 and gives 10, where integer division would give
// 9.
int px(int twips)
{
    return int(std::lround(twips / 15.0));
}

// Position and size are each rounded on their own, so the far edge is the rounded left plus the
// rounded width. The thick caption's {7320, 145, 360, 180} becomes {488, 10, 24, 12}.
QRect pixels(QRect twips)
{
    return {px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())};
}

struct Expected {
    const char* name;
    // -1 for a control that stands alone; otherwise its place among controls sharing one name.
    // Name and index together identify a control.
    int index;
    const char* caption;
    QRect twips;
    int fontPx;
    bool bold;
    // When true, the width and height in twips are not compared, only the position.
    bool autoSize;
    bool enabled;
    // Read for buttons only; a label's value is never compared.
    int checked; // -1: not checkable
};

// The window's controls as the lesson lays them out, with the initial screen's state.
const Expected kControls[] = {
    {"heading", -1, "相似と比", {360, 120, 1875, 495}, 32, true, true, true, -1},
    {"resetButton", -1, "初期画面", {2640, 120, 1215, 495}, 12, false, false, true, -1},
    {"memoButton", -1, "メモ", {6120, 120, 975, 495}, 16, false, false, true, -1},
    {"thickCaption", -1, "太字", {7320, 145, 360, 180}, 12, false, true, true, -1},
    {"thinCaption", -1, "細字", {7320, 385, 360, 180}, 12, false, true, true, -1},
    {"penOptions", 4, "赤色", {7800, 120, 735, 255}, 12, false, false, false, 0},
    {"penOptions", 5, "黄色", {8640, 120, 735, 255}, 12, false, false, false, 0},
    {"penOptions", 6, "青色", {9480, 120, 735, 255}, 12, false, false, false, 0},
    {"penOptions", 7, "消しゴム", {10200, 120, 975, 255}, 12, false, false, false, 0},
    {"penOptions", 0, "赤色", {7800, 360, 735, 255}, 12, false, false, false, 1},
    {"penOptions", 1, "黄色", {8640, 360, 735, 255}, 12, false, false, false, 0},
    {"penOptions", 2, "青色", {9480, 360, 735, 255}, 12, false, false, false, 0},
    {"penOptions", 3, "消しゴム", {10200, 360, 975, 255}, 12, false, false, false, 0},
    {"segmentButton", -1, "ＤＥ", {12960, 720, 1215, 495}, 16, true, false, true, -1},
    {"wholeLengthsBox", -1, "長さ１", {13080, 1440, 1095, 375}, 16, true, false, false, 0},
    {"hint1Button", -1, "Hint1", {12960, 2040, 1215, 495}, 16, true, false, false, -1},
    {"partLengthsBox", -1, "長さ２", {13080, 2760, 1095, 375}, 16, true, false, false, 0},
    {"constructFButton", -1, "ＤＦ", {12960, 3840, 1215, 495}, 16, true, false, false, -1},
    {"hint2Button", -1, "Hint2", {12960, 4560, 1215, 495}, 16, true, false, false, -1},
    {"eraseDbfCopyButton", -1, "コピーを消去", {12960, 5400, 2055, 495}, 16, true, false, false, -1},
    {"constructGButton", -1, "ＢＧ", {12960, 6600, 1095, 495}, 16, true, false, false, -1},
    {"hint3Button", -1, "Hint3", {12960, 7320, 1095, 495}, 16, true, false, false, -1},
    {"eraseDbgCopyButton", -1, "コピーを消去", {12960, 8160, 2055, 495}, 16, true, false, false, -1},
    {"quitButton", -1, "終了", {13680, 9840, 1335, 495}, 12, false, false, true, -1},
};

// Gives each table entry its own tag in the test output: "heading" for index -1, "penOptions(4)"
// for one of a group. Without the index the eight pen options would share a tag.
QString rowName(const char* name, int index)
{
    return index < 0 ? QString::fromLatin1(name) : QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// Qt Test runs the slots in the order they are declared, which is what keeps the quitting test
// last. Each test that looks at the window builds its own Screen, so clicks made in one do not
// carry over to the next.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void clientArea()
    {
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        QCOMPARE(screen.form.size(), QSize(1036, 700));
        // Opens at the designed size, but a window manager may resize and maximize it: the
        // content scales with it.
        QVERIFY(screen.form.minimumWidth() < 1036 && screen.form.minimumHeight() < 700);
        // QWIDGETSIZE_MAX is Qt's value for a widget with no maximum set, so a fixed-size window
        // would fail here.
        QCOMPARE(screen.form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Start-up replaced the layout's caption with the title line.
        QVERIFY(!screen.form.windowTitle().isEmpty());
        QCOMPARE(screen.form.windowTitle(), QString::fromStdString(screen.lesson().caption));
    }

    void controls_data()
    {
        // A row carries just a position in kControls and controls() looks the entry up there, so
        // Expected need not be a type Qt's test data can store.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::newRow(rowName(kControls[i].name, kControls[i].index).toUtf8()) << i;
    }

    void controls()
    {
        QFETCH(int, row);
        const Expected& e = kControls[row];
        fixture::Screen screen;
        QWidget* widget = screen.control(e.name, e.index);
        QVERIFY(widget);
        const QRect place = pixels(e.twips);
        const QString caption = QString::fromUtf8(e.caption);

        // Labels and buttons have no common text accessor in Qt, hence the two branches. A widget
        // that is neither fails at the QVERIFY below.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
        } else {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY(button);
            QCOMPARE(button->text(), caption);
            // Folds two properties into one number to match the table: -1 for not checkable, 0 for
            // unchecked, 1 for checked. A plain push button that became checkable would fail even
            // while unchecked.
            QCOMPARE(button->isCheckable() ? int(button->isChecked()) : -1, e.checked);
        }
        if (e.autoSize) {
            // The box fits its text, whatever the face's exact metrics.
            QCOMPARE(widget->pos(), place.topLeft());
            const QFontMetrics metrics(widget->font());
            QVERIFY2(widget->width() >= metrics.horizontalAdvance(caption),
                     qPrintable(QStringLiteral("width %1").arg(widget->width())));
            QVERIFY(widget->height() >= metrics.height());
        } else {
            // Exact to the pixel: the reset button's {2640, 120, 1215, 495} twips must be {176, 8,
            // 81, 33}.
            QCOMPARE(widget->geometry(), place);
        }
        // Qt reports -1 here for a font sized in points, so this also requires that the size was
        // set in pixels.
        QCOMPARE(widget->font().pixelSize(), e.fontPx);
        QCOMPARE(widget->font().bold(), e.bold);
        // A Qt widget also counts as disabled when its parent is, so this is the state the user
        // meets, not just the control's own flag.
        QCOMPARE(widget->isEnabled(), e.enabled);
    }

    // The window holds exactly the controls of the table above, nothing more.
    void everyControlIsListed()
    {
        int count = 0;
        for (const auto& c : lesson::layout::controls()) {
            // These two kinds have no row in kControls; the separators and the board have tests of
            // their own further down.
            if (c.kind == lesson::layout::Kind::Separator || c.kind == lesson::layout::Kind::Board)
                continue;
            ++count;
            const bool listed = std::any_of(std::begin(kControls), std::end(kControls), [&](const Expected& e) {
                return c.name == e.name && c.index == e.index;
            });
            QVERIFY2(listed, qPrintable(rowName(std::string(c.name).c_str(), c.index)));
        }
        // The loop shows that every control of the layout is in the table. Equal counts then show
        // the reverse, that no table row is left without a control, as long as no name and index
        // pair occurs twice.
        QCOMPARE(count, int(std::size(kControls)));
    }

    void boardWidget()
    {
        fixture::Screen screen;
        QWidget* canvas = screen.boardWidget();
        QVERIFY(canvas);
        QWidget* frame = canvas->parentWidget();
        QCOMPARE(frame->geometry(), QRect(8, 48, 817, 641));
        // Canvas coordinates start inside the border.
        const QRect inner(canvas->mapTo(&screen.form, QPoint(0, 0)), canvas->size());
        QVERIFY(frame->geometry().contains(inner));
        // Rules out a border of zero, which would satisfy all the equalities that follow.
        QVERIFY(inner.left() > 8 && inner.top() > 48);
        QCOMPARE(inner.left() - 8, inner.top() - 48);
        // The left border's width must be found again at the right, and below at the bottom.
        // QRect::right() is left + width - 1, so the frame ends at 824; a border of 2 would put
        // the canvas at x 10 to 822, 813 pixels wide.
        QCOMPARE(inner.right() + (inner.left() - 8), frame->geometry().right());
        QCOMPARE(inner.bottom() + (inner.top() - 48), frame->geometry().bottom());
    }

    void paletteIsOneGroup()
    {
        fixture::Screen screen;
        // The pen options start disabled, as the table says, and a disabled button ignores clicks,
        // so the memo has to be switched on first.
        screen.click("memoButton");
        screen.click("penOptions", 6);
        for (int i = 0; i < 8; ++i) {
            auto* option = qobject_cast<QAbstractButton*>(screen.control("penOptions", i));
            QVERIFY(option);
            // Option 0 starts checked and lies in the other row of the palette from option 6, so
            // this fails if the two rows were separate exclusive groups.
            QCOMPARE(option->isChecked(), i == 6);
        }
    }

    void initialPixels_data()
    {
        // The columns must exist before the first row is added, and the rows stream their values
        // in that same column order.
        fixture::addInitialProbeColumns();
        fixture::addInitialProbeRows();
    }

    void initialPixels()
    {
        fixture::probeInitialPixel();
    }

    void vertexLetters_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPointF>("place");
        QTest::newRow("A") << 0 << QPointF(590, 132);
        QTest::newRow("B") << 1 << QPointF(64, 565);
        QTest::newRow("C") << 2 << QPointF(706, 565);
    }

    void vertexLetters()
    {
        QFETCH(int, index);
        QFETCH(QPointF, place);
        fixture::Screen screen;
        const QImage image = screen.grab();
        // White strokes of the letter within its box, none in the board just above it.
        QVERIFY(fixture::anyPixel(image, screen.deviceRect(image, {place, QSizeF(29, 29)}), fixture::kWhite, 0));
        // The strip starts 20 above the letter's box and is 15 high, so 5 pixels stay clear
        // between them. For A the box begins at y 132 and the strip covers 112 to 127.
        QVERIFY(!fixture::anyPixel(image, screen.deviceRect(image, {place - QPointF(0, 20), QSizeF(29, 15)}),
                                   fixture::kWhite, 60));
        // The index is the letter's position in the board's own list, so the lesson's state is
        // checked along with the pixels.
        QVERIFY(screen.board().vertexLetters.items[std::size_t(index)].visible);
    }

    void separators_data()
    {
        QTest::addColumn<int>("y");
        QTest::newRow("below the length boxes") << 232;
        QTest::newRow("below the first copy button") << 416;
    }

    // Dotted navy lines across the right-hand column.
    void separators()
    {
        QFETCH(int, y);
        fixture::Screen screen;
        const QImage image = screen.grab();
        int navy = 0, gaps = 0;
        // x and y are used directly as pixels of the image, without the conversion the other tests
        // make, so this needs a grab at scale factor 1.
        for (int x = 842; x <= 1022; ++x) {
            const QColor c = image.pixelColor(x, y);
            navy += fixture::near(c, QColor(0, 0, 128), 40);
            gaps += fixture::near(c, fixture::kWindow, 40);
        }
        // Both counts matter: a solid line would leave no gaps and a missing line no navy. Of the
        // 181 pixels sampled, more than 40 must be of each colour.
        QVERIFY2(navy > 40 && gaps > 40, qPrintable(QStringLiteral("%1 navy, %2 gaps").arg(navy).arg(gaps)));
        // Two rows of pixels just above, 228 and 229 for the line at 232, must hold no navy, so a
        // thick band does not pass for a line.
        QVERIFY(!fixture::anyPixel(image, QRect(842, y - 4, 180, 2), QColor(0, 0, 128), 40));
    }

    void screenshot()
    {
        fixture::Screen screen;
        const QImage image = screen.grab();
        // Probes the middle of BC, at (400, 580), before saving, so a blank grab fails instead of
        // being written out.
        PROBE(image, screen.onSegment(image, {124, 580}, {676, 580}, 0.5), fixture::kWhite);
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/initial-screen.png");
        QVERIFY(image.save(path));
    }

    // Last: quitting leaves the application's loop ended for good.
    void quitEndsTheProgram()
    {
        fixture::Screen screen;
        QEventLoop loop;
        // Queued, not called directly: the click has to arrive once exec() is running, since a
        // quit before that would find no loop to end.
        QTimer::singleShot(0, &screen.form, [&] { screen.click("quitButton"); });
        QTimer::singleShot(5000, &loop, [&] { loop.exit(1); }); // only if quitting failed
        // Quitting the application ends its running loops with code 0, while the timer above gives
        // 1, so the result tells the two endings apart.
        QCOMPARE(loop.exec(), 0);
    }
};

WINDOW_TEST_MAIN(LayoutTest, nullptr)

#include "layout_test.moc"
