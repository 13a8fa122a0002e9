// Memo strokes through real mouse events: drawn into the board's picture under the figure,
// erased by the eraser, kept or cleared as the lesson says.

#include "window_fixture.h"

namespace {

// Along y = 373 it crosses side AB (at x of about 362.6), then turns down.
const std::initializer_list<QPoint> kPath{{300, 373}, {330, 373}, {360, 373}, {390, 373},
                                          {420, 373}, {420, 400}, {420, 430}};
const QPointF kA(600, 167), kB(124, 580);
const double kOnAB = (373.0 - 167) / 413; // where the path crosses AB

} // namespace

class MemoTest : public QObject {
    Q_OBJECT

private slots:
    void strokeFollowsThePath()
    {
        fixture::Screen screen;
        screen.click("memoButton");
        const QImage before = screen.grab();
        screen.stroke(kPath);
        const QImage after = screen.grab();
        for (QPointF p : {QPointF(305, 373), QPointF(345, 373), QPointF(400, 373), QPointF(420, 385), QPointF(420, 425)}) {
            PROBE(before, screen.devicePixel(before, p), fixture::kBoard);
            PROBE(after, screen.devicePixel(after, p), fixture::kRed);
        }
        // The side lies above the picture.
        PROBE(after, screen.onSegment(after, kA, kB, kOnAB), fixture::kWhite);
        // Nothing beyond the ends of the path.
        PROBE(after, screen.devicePixel(after, {290, 373}), fixture::kBoard);
        PROBE(after, screen.devicePixel(after, {420, 440}), fixture::kBoard);
    }

    void pens_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("core");
        // Each pen covers whole rows at the designed size, the odd widths as the even ones.
        QTest::newRow("thin red") << 0 << fixture::kRed << 3;
        QTest::newRow("thin yellow") << 1 << fixture::kYellow << 3;
        QTest::newRow("thin blue") << 2 << fixture::kBlue << 3;
        QTest::newRow("thick red") << 4 << fixture::kRed << 6;
        QTest::newRow("thick yellow") << 5 << fixture::kYellow << 6;
        QTest::newRow("thick blue") << 6 << fixture::kBlue << 6;
    }

    void pens()
    {
        QFETCH(int, entry);
        QFETCH(QColor, colour);
        QFETCH(int, core);
        fixture::Screen screen;
        screen.click("memoButton");
        screen.click("penOptions", entry);
        screen.stroke({{100, 300}, {150, 300}, {200, 300}});
        const QImage image = screen.grab();
        const fixture::Cut cut = fixture::cutAcross(image, screen.devicePixel(image, {150, 300}), 12, colour);
        QCOMPARE(cut.core, core);
        QCOMPARE(cut.fringe, 0);
    }

    // The thick eraser over the stroke: the board comes back, the white side stays.
    void thickEraserWipesTheStroke()
    {
        fixture::Screen screen;
        screen.click("memoButton");
        screen.stroke(kPath);
        screen.click("penOptions", 7);
        screen.stroke(kPath);
        const QImage image = screen.grab();
        QVERIFY(!fixture::anyPixel(image, screen.deviceRect(image, {{290, 360}, QSizeF(140, 80)}), fixture::kRed, 120));
        for (QPointF p : {QPointF(305, 373), QPointF(400, 373), QPointF(420, 425), QPointF(380, 380)})
            PROBE(image, screen.devicePixel(image, p), fixture::kBoard);
        for (double dt : {-0.02, 0.0, 0.02}) // within the eraser's 20 pixels
            PROBE(image, screen.onSegment(image, kA, kB, kOnAB + dt), fixture::kWhite);
    }

    void clickDrawsNoDot()
    {
        fixture::Screen screen;
        screen.click("memoButton");
        screen.click("penOptions", 4);
        QTest::mouseClick(screen.boardWidget(), Qt::LeftButton, {}, QPoint(200, 300));
        const QImage image = screen.grab();
        QVERIFY(!fixture::anyPixel(image, screen.deviceRect(image, {{190, 290}, QSizeF(20, 20)}), fixture::kRed, 120));
    }

    void afterTheStroke_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("kept");
        QTest::newRow("memo off") << "memoButton" << true;
        QTest::newRow("initial screen") << "resetButton" << false;
        QTest::newRow("right press") << "right" << false;
        QTest::newRow("DE") << "segmentButton" << true;
    }

    // Strokes stay until the initial screen clears the picture.
    void afterTheStroke()
    {
        QFETCH(QString, action);
        QFETCH(bool, kept);
        fixture::Screen screen;
        screen.click("memoButton");
        screen.stroke(kPath);
        if (action == QLatin1String("right")) {
            screen.press({600, 100}, Qt::RightButton);
            screen.release({600, 100}, Qt::RightButton);
        } else {
            screen.click(action.toStdString());
        }
        const QImage image = screen.grab();
        PROBE(image, screen.devicePixel(image, {345, 373}), kept ? fixture::kRed : fixture::kBoard);
        // With memo mode off the left button is the figure's again: moves draw nothing.
        if (!screen.lesson().state.memoOn) {
            screen.stroke({{100, 200}, {150, 200}, {200, 200}});
            const QImage later = screen.grab();
            PROBE(later, screen.devicePixel(later, {150, 200}), fixture::kBoard);
        }
    }
};

WINDOW_TEST_MAIN(MemoTest, nullptr)

#include "memo_test.moc"
