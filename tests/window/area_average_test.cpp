// The area average that brings a long memo's base down to a new size: every pixel within a
// level of the exact average of the area it covers, on noise, which any mix-up of channels,
// rows or shares shows; what lies outside the scaled size left alone; and the vector
// instructions giving exactly the portable arithmetic's pixels.

#include "window/area_average.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

const QRgb kUntouched = qRgb(1, 2, 3);

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(5);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    return image;
}

// The exact average of channel `shift` over the source area of target pixel (x, y).
double exact(const QImage& source, QSize size, int x, int y, int shift)
{
    const double sx = double(source.width()) / size.width(), sy = double(source.height()) / size.height();
    const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
    double sum = 0;
    for (int j = int(y0); j < source.height() && j < y1; ++j) {
        const double fy = std::min(y1, j + 1.0) - std::max(y0, double(j));
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(j));
        for (int i = int(x0); i < source.width() && i < x1; ++i) {
            const double fx = std::min(x1, i + 1.0) - std::max(x0, double(i));
            if (fx > 0 && fy > 0)
                sum += fx * fy * ((line[i] >> shift) & 0xff);
        }
    }
    return sum / (sx * sy);
}

} // namespace

class AreaAverageTest : public QObject {
    Q_OBJECT

private slots:
    void withinALevelOfTheExactAverage_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("size");   // what the source is scaled to
        QTest::addColumn<QSize>("target"); // the image drawn into, which may hold more or less
        QTest::newRow("nearly one to one, as to 1.5 from a base at 1.543")
            << QSize(1599, 1081) << QSize(1554, 1050) << QSize(1554, 1050);
        QTest::newRow("two thirds, as back to the designed size") << QSize(1599, 1081) << QSize(1036, 700) << QSize(1036, 700);
        QTest::newRow("a quarter, as a base at 2 shown at 0.5") << QSize(813, 637) << QSize(203, 159) << QSize(204, 160);
        QTest::newRow("a tenth") << QSize(317, 211) << QSize(31, 21) << QSize(31, 21);
        QTest::newRow("the same width, fewer rows") << QSize(64, 50) << QSize(64, 37) << QSize(64, 37);
        QTest::newRow("widths off the vector's step") << QSize(13, 7) << QSize(5, 3) << QSize(5, 3);
        QTest::newRow("to one pixel") << QSize(9, 9) << QSize(1, 1) << QSize(1, 1);
        QTest::newRow("scaled larger than the target") << QSize(100, 80) << QSize(61, 50) << QSize(58, 49);
        QTest::newRow("the target larger than scaled") << QSize(100, 80) << QSize(61, 50) << QSize(63, 52);
    }

    void withinALevelOfTheExactAverage()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, size);
        QFETCH(QSize, target);
        const QImage from = noise(source);
        QImage vector(target, QImage::Format_RGB32), portable(target, QImage::Format_RGB32);
        vector.fill(kUntouched);
        portable.fill(kUntouched);
        window::drawAreaAveraged(from, vector, size);
        window::detail::drawAreaAveragedPortable(from, portable, size);
        QVERIFY(vector == portable);

        const QRect drawn = QRect(QPoint(0, 0), size) & vector.rect();
        double worst = 0;
        QPoint worstAt;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const QRgb got = vector.pixel(x, y);
                if (!drawn.contains(x, y)) {
                    QCOMPARE(got, kUntouched);
                    continue;
                }
                QCOMPARE(qAlpha(got), 255);
                for (int shift : {0, 8, 16}) {
                    const double d = std::abs(double((got >> shift) & 0xff) - exact(from, size, x, y, shift));
                    if (d > worst) {
                        worst = d;
                        worstAt = {x, y};
                    }
                }
            }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("%1 of a level off the exact average at (%2, %3)")
                                            .arg(worst).arg(worstAt.x()).arg(worstAt.y())));
    }
};

QTEST_APPLESS_MAIN(AreaAverageTest)

#include "area_average_test.moc"
