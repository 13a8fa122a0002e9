#pragma once

// The window at sizes other than the designed one: the content scaled uniformly by
// s = min(width / 1036, height / 700), centred, and the lesson unchanged in its own pixels.
// Shared by the tests at device pixel ratio 1 and 2.

#include "lesson/layout.h"
#include "window/image_picture.h"
#include "window/content_scale.h"
#include "window_fixture.h"

#include <QFont>

namespace fixture {

constexpr QSize kDesigned(1036, 700);

// Resizes the shown window to s × the designed size and waits for the content to follow.
// Whole pixels rounded up: s × 700 is whole for the scales here, so the content's scale is s.
inline bool resizeTo(Screen& screen, qreal s)
{
    const QSize size(int(std::ceil(kDesigned.width() * s - 1e-9)), int(std::ceil(kDesigned.height() * s - 1e-9)));
    screen.form.resize(size);
    return QTest::qWaitFor([&] { return screen.form.size() == size && qFuzzyCompare(screen.scale(), s); });
}

inline void addScaleColumn()
{
    QTest::addColumn<double>("s");
    QTest::newRow("s = 1.5") << 1.5;
    QTest::newRow("s = 0.9") << 0.9;
}

} // namespace fixture

class ScaledWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever resolution is asked for, the picture stays a size the raster painter can fill.
    void pictureIsBounded_data()
    {
        QTest::addColumn<double>("resolution");
        QTest::addColumn<double>("held");
        QTest::newRow("designed") << 1.0 << 1.0;
        QTest::newRow("4k projector at ratio 2") << 3.0 << 3.0;
        QTest::newRow("huge") << 40.0 << double(window::ImagePicture::kMaxImageSide) / 818;
        QTest::newRow("infinite") << qInf() << 1.0;
        QTest::newRow("not a number") << qQNaN() << 1.0;
        QTest::newRow("zero") << 0.0 << 1.0;
    }
    void pictureIsBounded()
    {
        QFETCH(double, resolution);
        QFETCH(double, held);
        window::ImagePicture picture(QSize(818, 592), 1);
        picture.line(10, 10, 800, 500, {255, 0, 0}, 3);
        picture.setResolution(resolution);
        QCOMPARE(picture.resolution(), held);
        QVERIFY(picture.image().width() <= window::ImagePicture::kMaxImageSide);
        QCOMPARE(picture.image().width(), int(std::ceil(818 * held)));
        // The segment drawn before is there at the new resolution.
        const QPoint onLine = (QPointF(405, 255) * held).toPoint();
        QVERIFY(fixture::anyPixel(picture.image(), QRect(onLine - QPoint(2, 2), QSize(5, 5)), fixture::kRed, 40));
    }

    void controlsScale_data() { fixture::addScaleColumn(); }
    // Every control's place and its caption's pixel size follow s; the margin is the window's green.
    void controlsScale()
    {
        QFETCH(double, s);
        fixture::Screen screen;
        QVERIFY(fixture::resizeTo(screen, s));
        const window::ContentScale fit = window::ContentScale::fit(fixture::kDesigned, screen.form.size());
        QCOMPARE(screen.control("segmentButton")->geometry(), fit.place({864, 48, 81, 33}));
        QCOMPARE(screen.control("quitButton")->geometry(), fit.place({912, 656, 89, 33}));
        QCOMPARE(screen.control("segmentButton")->font().pixelSize(),
                 fit.length(lesson::layout::control("segmentButton").font.pixelSize()));
        // The board on its scaled place inside the frame's 2-pixel border.
        const lesson::layout::Place board = lesson::layout::control("board").place;
        const QRect canvas(board.x + 2, board.y + 2, board.width - 4, board.height - 4);
        QCOMPARE(QRect(screen.boardWidget()->mapTo(&screen.form, QPoint(0, 0)), screen.boardWidget()->size()),
                 fit.place(canvas));
        QCOMPARE(screen.scale(), s);
        const QImage image = screen.grab();
        PROBE(image, QPoint(1, 1) * image.devicePixelRatio(), fixture::kWindow);
        const QPoint corner = QPoint(screen.form.width() - 2, screen.form.height() - 2) * image.devicePixelRatio();
        PROBE(image, corner, fixture::kWindow);
    }

    void separatorsAreEvenDots_data()
    {
        fixture::addScaleColumn();
        QTest::newRow("s = 1.54, a 1080p projector") << 1080.0 / 700;
    }
    // The dotted separators: square dots of whole device pixels, all alike, with two dots' gap
    // between them; none longer than another, none soft.
    void separatorsAreEvenDots()
    {
        QFETCH(double, s);
        fixture::Screen screen;
        QVERIFY(fixture::resizeTo(screen, s));
        const QImage image = screen.grab();
        const qreal ratio = image.devicePixelRatio();
        const window::ContentScale fit = window::ContentScale::fit(fixture::kDesigned, screen.form.size());
        const int dot = std::max(1, int(std::lround(s * ratio)));
        for (const char* name : {"upperSeparator", "lowerSeparator"}) {
            const lesson::layout::Place place = lesson::layout::control(name).place;
            const int top = int((fit.origin.y() + place.y * s) * ratio), left = int((fit.origin.x() + place.x * s) * ratio);
            const int right = int((fit.origin.x() + (place.x + place.width) * s) * ratio);
            QString rows; // the pattern of each row that has a dot
            int rowsWithDots = 0;
            for (int y = top - 3; y <= top + dot + 3; ++y) {
                QString row;
                for (int x = left - 3; x <= right + 3; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    const bool navy = fixture::near(c, QColor(0, 0, 128), 24);
                    QVERIFY2(navy || fixture::near(c, fixture::kWindow, 24),
                             qPrintable(QStringLiteral("%1: soft pixel at (%2, %3)").arg(name).arg(x).arg(y)));
                    row += navy ? QLatin1Char('#') : QLatin1Char('.');
                }
                if (!row.contains(QLatin1Char('#')))
                    continue;
                QVERIFY2(rows.isEmpty() || rows == row, qPrintable(QStringLiteral("%1: rows differ").arg(name)));
                rows = row;
                ++rowsWithDots;
            }
            QCOMPARE(rowsWithDots, dot);
            const QStringList dots = rows.split(QLatin1Char('.'), Qt::SkipEmptyParts);
            const QStringList gaps = rows.mid(rows.indexOf(QLatin1Char('#')), rows.lastIndexOf(QLatin1Char('#')) - rows.indexOf(QLatin1Char('#')))
                                         .split(QLatin1Char('#'), Qt::SkipEmptyParts);
            QVERIFY2(dots.size() > 10, qPrintable(rows));
            for (const QString& d : dots.mid(0, dots.size() - 1)) // the last may be cut by the end
                QVERIFY2(d.size() == dot, qPrintable(QStringLiteral("%1: %2").arg(name, rows)));
            for (const QString& g : gaps)
                QVERIFY2(g.size() == 2 * dot, qPrintable(QStringLiteral("%1: %2").arg(name, rows)));
        }
    }

    void shapesScale_data() { fixture::addScaleColumn(); }
    // Probes at scaled places find what the designed places hold at s = 1.
    void shapesScale()
    {
        QFETCH(double, s);
        fixture::Screen screen;
        QVERIFY(fixture::resizeTo(screen, s));
        screen.clickAll({"segmentButton", "wholeLengthsBox", "constructFButton"});
        QVERIFY(screen.board().lengthNumbers[lesson::Length::AD].visible);
        QImage image = screen.grab();
        const lesson::Board& b = screen.board();
        for (const lesson::Line& side : b.sides)
            for (double t : {0.2, 0.35, 0.8}) // clear of the parallel marks
                PROBE(image, screen.onSegment(image, {side.x1, side.y1}, {side.x2, side.y2}, t), fixture::kWhite);
        const lesson::Line& de = b.de;
        PROBE(image, screen.onSegment(image, {de.x1, de.y1}, {de.x2, de.y2}, 0.3), fixture::kRed);
        const QRectF ad = screen.form.board().bounds(b.lengthNumbers[lesson::Length::AD]);
        QVERIFY2(fixture::anyPixel(image, screen.deviceRect(image, ad), fixture::kRed, 40), "no red AD number");
        QVERIFY(!fixture::anyPixel(image, screen.deviceRect(image, ad.translated(0, -ad.height() - 4)), fixture::kRed, 40));

        // The DBF copy, lifted in its band, is drawn over FD.
        screen.press({250, 500});
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::DbfCopy);
        image = screen.grab();
        const lesson::Line& copySide = b.dbfCopy.sides[0];
        PROBE(image, screen.onSegment(image, {copySide.x1, copySide.y1}, {copySide.x2, copySide.y2}, 0.5),
              fixture::kOrange);
        screen.release({250, 500});
    }

    void dragScales_data() { fixture::addScaleColumn(); }
    // A press at DE's scaled height grabs it; 100 × s pixels of pointer move it 100 canvas pixels.
    void dragScales()
    {
        QFETCH(double, s);
        fixture::Screen screen;
        QVERIFY(fixture::resizeTo(screen, s));
        screen.click("segmentButton");
        const lesson::Line& de = screen.board().de;
        const float start = de.y1;
        const QPoint at = (QPointF(400, start) * s).toPoint();
        QTest::mousePress(screen.boardWidget(), Qt::LeftButton, {}, at);
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::SegmentDE);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(screen.boardWidget(), at + QPoint(0, qRound(100 * s * i / 5)));
        QTest::mouseRelease(screen.boardWidget(), Qt::LeftButton, {}, at + QPoint(0, qRound(100 * s)));
        QVERIFY2(std::abs(de.y1 - start - 100) < 0.01f, qPrintable(QStringLiteral("DE moved %1").arg(de.y1 - start)));
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);

        // The grab band scales too: 25 canvas pixels off DE is outside it at any scale.
        QTest::mousePress(screen.boardWidget(), Qt::LeftButton, {}, (QPointF(400, de.y1 + 25) * s).toPoint());
        QCOMPARE(screen.lesson().state.drag, lesson::Drag::None);
        QTest::mouseRelease(screen.boardWidget(), Qt::LeftButton, {}, (QPointF(400, de.y1 + 25) * s).toPoint());
    }

    // A memo stroke drawn before the window grows is drawn again at the new size: its edge is
    // as narrow as that of a stroke drawn after, where an enlarged picture would blur it.
    void memoRedrawnAfterResize_data()
    {
        QTest::addColumn<double>("from");
        QTest::newRow("from s = 1") << 1.0;
        // At ratio 2 an enlarged picture of ratio 2 would still have sharp edges at 1.5 × 2,
        // one at 0.9 × 2 not.
        QTest::newRow("from s = 0.9") << 0.9;
    }
    void memoRedrawnAfterResize()
    {
        QFETCH(double, from);
        fixture::Screen screen;
        QVERIFY(fixture::resizeTo(screen, from));
        screen.click("memoButton");
        screen.stroke({{100, 300}, {150, 300}, {200, 300}});
        QVERIFY(fixture::resizeTo(screen, 1.5));
        screen.stroke({{100, 200}, {150, 200}, {200, 200}});
        const QImage image = screen.grab();
        const int reach = int(12 * image.devicePixelRatio());
        const fixture::Cut before = fixture::cutAcross(image, screen.devicePixel(image, {150, 300}), reach, fixture::kRed);
        const fixture::Cut after = fixture::cutAcross(image, screen.devicePixel(image, {150, 200}), reach, fixture::kRed);
        QVERIFY(after.core >= 3);
        QCOMPARE(before.fringe, after.fringe);
        QVERIFY(std::abs(before.core - after.core) <= 1);

        // The initial screen still wipes the strokes, and they stay gone at the next size.
        QTest::mouseClick(screen.boardWidget(), Qt::RightButton, {}, screen.toWidget({400, 500}));
        QVERIFY(fixture::resizeTo(screen, 0.9));
        const QImage cleared = screen.grab();
        QVERIFY(!fixture::anyPixel(cleared, screen.deviceRect(cleared, {{90, 190}, QSizeF(120, 120)}), fixture::kRed, 60));
    }
};
