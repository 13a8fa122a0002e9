// On a projector at QT_SCALE_FACTOR=2: the same layout in logical pixels, and everything,
// memo strokes included, drawn at the doubled device resolution rather than enlarged.

#include "initial_probes.h"

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void grabIsTwiceTheSize()
    {
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        QCOMPARE(screen.form.devicePixelRatioF(), 2.0);
        QCOMPARE(screen.form.size(), QSize(1036, 700));
        QCOMPARE(screen.control("segmentButton")->geometry(), QRect(864, 48, 81, 33));
        const QImage image = screen.grab();
        QCOMPARE(image.size(), QSize(2072, 1400));
        QCOMPARE(image.devicePixelRatio(), 2.0);
    }

    void initialPixels_data()
    {
        fixture::addInitialProbeColumns();
        fixture::addInitialProbeRows();
    }

    void initialPixels()
    {
        fixture::probeInitialPixel();
    }

    // Side BC, 4 pixels wide on y = 580: 8 device rows of white with sharp edges.
    void sideIsCrisp()
    {
        fixture::Screen screen;
        const QImage image = screen.grab();
        const fixture::Cut cut = fixture::cutAcross(image, screen.devicePixel(image, {300, 580}), 16, fixture::kWhite);
        QCOMPARE(cut.core, 8);
        QCOMPARE(cut.fringe, 0);
    }

    // The thin pen is 3 pixels wide around a whole row: at ratio 1 that leaves half-covered
    // rows at both edges; drawn at ratio 2 it covers exactly 6 device rows. An enlarged
    // picture of ratio 1 would show 4 full rows and 4 blurred ones.
    void memoStrokeIsCrisp()
    {
        fixture::Screen screen;
        screen.click("memoButton");
        screen.stroke({{100, 300}, {150, 300}, {200, 300}});
        const QImage image = screen.grab();
        const fixture::Cut cut = fixture::cutAcross(image, screen.devicePixel(image, {150, 300}), 16, fixture::kRed);
        QCOMPARE(cut.core, 6);
        QCOMPARE(cut.fringe, 0);
    }

    // The thick eraser restores the board at full resolution, white side untouched.
    void eraserIsCrisp()
    {
        fixture::Screen screen;
        screen.click("memoButton");
        screen.click("penOptions", 4);
        screen.stroke({{300, 373}, {360, 373}, {420, 373}});
        screen.click("penOptions", 7);
        screen.stroke({{300, 373}, {360, 373}, {420, 373}});
        const QImage image = screen.grab();
        QVERIFY(!fixture::anyPixel(image, screen.deviceRect(image, {{290, 360}, QSizeF(140, 26)}), fixture::kRed, 120));
        PROBE(image, screen.onSegment(image, {600, 167}, {124, 580}, (373.0 - 167) / 413), fixture::kWhite);
    }
};

WINDOW_TEST_MAIN(ScaleTest, "2")

#include "scale_test.moc"
