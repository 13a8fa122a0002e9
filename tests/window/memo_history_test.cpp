// A long memo at a new resolution: drawn again from its history, the picture must show what a
// picture made at that resolution from the start shows, crisp, within the antialiasing of the
// lines' edges; and what the history keeps stays within its budget however long the memo.

#include "window_fixture.h"

#include "scene/memo_history.h"
#include "window/image_picture.h"

#include <QTemporaryFile>

#include <random>
#include <vector>

namespace {

const QSize kBoard(813, 637);
const lesson::Colour kBack{0, 128, 0};

struct Segment {
    float x1, y1, x2, y2;
    lesson::Colour colour;
    int width;
};

// Strokes wandering over the board, the pen changed every hundred segments: thin and thick
// colours, and the eraser.
std::vector<Segment> scribble(int count)
{
    struct Pen {
        lesson::Colour colour;
        int width;
    };
    static const Pen pens[] = {{{255, 0, 0}, 3}, {{0, 0, 255}, 6}, {{255, 255, 0}, 3}, {kBack, 10},
                               {{255, 0, 0}, 6}, {{0, 0, 255}, 3}, {kBack, 20}};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> turn(-0.4, 0.4);
    std::vector<Segment> out;
    double x = 400, y = 300, heading = 0;
    for (int i = 0; i < count; ++i) {
        heading += turn(random);
        double nx = x + 4 * std::cos(heading), ny = y + 4 * std::sin(heading);
        if (nx < 5 || nx > 808 || ny < 5 || ny > 632) {
            heading += 3;
            nx = x;
            ny = y;
        }
        const Pen& pen = pens[(i / 100) % std::size(pens)];
        out.push_back({float(x), float(y), float(nx), float(ny), pen.colour, pen.width});
        x = nx;
        y = ny;
    }
    return out;
}

void drawAll(window::ImagePicture& picture, const std::vector<Segment>& segments)
{
    for (const Segment& s : segments)
        picture.line(s.x1, s.y1, s.x2, s.y2, s.colour, s.width);
}

bool pure(QRgb c)
{
    for (QRgb p : {qRgb(0, 128, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)})
        if ((c & 0xffffff) == (p & 0xffffff))
            return true;
    return false;
}

struct Comparison {
    int flatDiffering = 0; // pixels of a flat 3 x 3 neighbourhood in the fresh picture that differ
    QPoint firstFlat;
    int blended = 0, freshBlended = 0; // pixels of no memo colour: antialiased edges
};

// `shown` against a picture drawn at its resolution from the start.
Comparison compare(const QImage& shown, const QImage& fresh)
{
    Comparison c;
    for (int y = 1; y + 1 < fresh.height(); ++y)
        for (int x = 1; x + 1 < fresh.width(); ++x) {
            const QRgb f = fresh.pixel(x, y), s = shown.pixel(x, y);
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy)
                for (int dx = -1; dx <= 1 && flat; ++dx)
                    flat = fresh.pixel(x + dx, y + dy) == f;
            const int d = std::max({std::abs(qRed(f) - qRed(s)), std::abs(qGreen(f) - qGreen(s)),
                                    std::abs(qBlue(f) - qBlue(s))});
            if (flat && d > 1 && c.flatDiffering++ == 0)
                c.firstFlat = {x, y};
            c.blended += !pure(s);
            c.freshBlended += !pure(f);
        }
    return c;
}

} // namespace

class MemoHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void newResolutionMatchesAFreshPicture_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("largest"); // what the window says the board may be shown at
        QTest::addColumn<double>("drawnAt");
        QTest::addColumn<double>("shownAt");
        const int recent = int(scene::MemoHistory::kRecent);
        QTest::newRow("recent segments only, grown") << recent - 1 << 1.5 << 1.0 << 1.5;
        QTest::newRow("long memo, to full screen") << 6000 << 1.543 << 1.0 << 1.543;
        QTest::newRow("long memo, to 1.5 from a base at 1.543") << 6000 << 1.543 << 1.0 << 1.5;
        QTest::newRow("long memo, back to the designed size") << 6000 << 1.543 << 1.543 << 1.0;
        QTest::newRow("long memo, at ratio 2 to 2.5") << 6000 << 2.778 << 2.0 << 2.5;
        QTest::newRow("long memo, shrunk to half") << 6000 << 2.0 << 2.0 << 0.5;
    }

    void newResolutionMatchesAFreshPicture()
    {
        QFETCH(int, segments);
        QFETCH(double, largest);
        QFETCH(double, drawnAt);
        QFETCH(double, shownAt);
        const std::vector<Segment> memo = scribble(segments);
        window::ImagePicture picture(kBoard, drawnAt);
        picture.setLargestResolution([largest] { return largest; });
        picture.clear(kBack);
        drawAll(picture, memo);
        picture.setResolution(shownAt);

        window::ImagePicture fresh(kBoard, shownAt);
        fresh.clear(kBack);
        drawAll(fresh, memo);

        QCOMPARE(picture.image().size(), fresh.image().size());
        const Comparison c = compare(picture.image(), fresh.image());
        // Where the fresh picture is flat, the same colour, and edges about as narrow. A picture
        // enlarged from a lower resolution, the blur this rules out, changes 0.6 % of the flat
        // pixels and spreads its edges over three times the fresh picture's blended pixels.
        const int pixels = fresh.image().width() * fresh.image().height();
        QVERIFY2(c.flatDiffering <= pixels / 2000,
                 qPrintable(QStringLiteral("%1 flat pixels differ, first at (%2, %3)")
                                .arg(c.flatDiffering).arg(c.firstFlat.x()).arg(c.firstFlat.y())));
        QVERIFY2(c.blended <= 2.1 * c.freshBlended,
                 qPrintable(QStringLiteral("%1 blended pixels against %2").arg(c.blended).arg(c.freshBlended)));
    }

    // The history's bytes reach their bound with the base and stay there, within 16 MB for a
    // base at any resolution; the initial screen gives the base back.
    void historyIsBounded_data()
    {
        QTest::addColumn<double>("largest");
        QTest::newRow("designed size") << 1.0;
        QTest::newRow("1080p projector") << 1.543;
        QTest::newRow("4k projector") << 3.086;
        QTest::newRow("beyond any screen") << 50.0;
    }

    void historyIsBounded()
    {
        QFETCH(double, largest);
        window::ImagePicture picture(kBoard, 1);
        picture.setLargestResolution([largest] { return largest; });
        picture.clear(kBack);
        const std::vector<Segment> memo = scribble(6000);
        drawAll(picture, {memo.begin(), memo.begin() + int(scene::MemoHistory::kRecent) - 1});
        const qsizetype recentOnly = picture.historyBytes();
        QCOMPARE(picture.baseResolution(), 0.0);
        drawAll(picture, {memo.begin(), memo.begin() + 1000});
        const qsizetype withBase = picture.historyBytes();
        drawAll(picture, memo);
        QCOMPARE(picture.historyBytes(), withBase);
        QVERIFY(withBase > recentOnly);
        QVERIFY(withBase <= 16'000'000);
        QVERIFY(picture.baseResolution() <= largest);

        picture.clear(kBack);
        QCOMPARE(picture.historyBytes(), recentOnly);
        picture.setResolution(1.5);
        QVERIFY(!fixture::anyPixel(picture.image(), picture.image().rect(), fixture::kRed, 100));
    }

    // Through the window: a stroke in a window smaller than designed lands under the pointer,
    // and a long memo's base is made for the board at full screen, on a screen the window has
    // not yet filled, so that F11 shows the old strokes crisp.
    void longMemoThroughTheWindow()
    {
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        const QSize small(622, 420); // 0.6 of the designed size
        screen.form.resize(small);
        QVERIFY(QTest::qWaitFor([&] { return qFuzzyCompare(screen.scale(), 0.6); }));
        screen.click("memoButton");
        // Back and forth along y = 300 and y = 320 until the history has handed segments over.
        screen.press({100, 300});
        for (int i = 1; i <= int(scene::MemoHistory::kRecent) + 100; ++i)
            screen.move({100 + (i % 40) * 10, i % 80 < 40 ? 300 : 320});
        screen.release({100, 300});
        const QImage image = screen.grab();
        for (QPointF p : {QPointF(150, 300), QPointF(350, 320)})
            PROBE(image, screen.devicePixel(image, p), fixture::kRed);
        PROBE(image, screen.devicePixel(image, {150, 400}), fixture::kBoard);
        QCOMPARE(screen.form.picture().baseResolution(), 1080.0 / 700);

        screen.form.setFullScreen(true);
        QVERIFY(QTest::qWaitFor([&] { return screen.form.board().scale() > 1.5; }));
        const QImage full = screen.grab();
        const fixture::Cut cut = fixture::cutAcross(full, screen.devicePixel(full, {150, 300}), 12, fixture::kRed);
        QVERIFY(cut.core >= 3);
        QVERIFY(cut.fringe <= 2);
    }
};

// One screen, a 1080p projector, larger than the window.
int main(int argc, char* argv[])
{
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                   "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    window::prepareApplication();
    MemoHistoryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "memo_history_test.moc"
