// The embedded icon must render through Qt's SVG icon engine at the smallest and the largest
// size a desktop asks for, showing the board, BC and DE where the drawing puts them.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

const QString iconPath = QStringLiteral(":/icons/similarity-lesson.svg");

QImage render(int size)
{
    return QIcon(iconPath).pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool near(QRgb got, QRgb want, int tolerance)
{
    return qAbs(qRed(got) - qRed(want)) <= tolerance && qAbs(qGreen(got) - qGreen(want)) <= tolerance
        && qAbs(qBlue(got) - qBlue(want)) <= tolerance && qAlpha(got) >= 255 - tolerance;
}

QByteArray describe(QRgb c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c)).toUtf8();
}

} // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void embedded()
    {
        QVERIFY2(QFile::exists(iconPath), "the icon is not among the program's resources");
        QIcon icon(iconPath);
        QVERIFY(!icon.isNull());
        // Without the SVG engine plugin QIcon falls back to QImageReader, which gives no pixmap for SVG.
        QVERIFY2(!icon.pixmap(QSize(16, 16)).isNull(), "no SVG icon engine: is libqt6svg6 installed?");
    }

    void colours_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("want");
        QTest::addColumn<int>("tolerance");

        const QRgb board = qRgb(0, 128, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0),
                   yellow = qRgb(255, 255, 0);
        // The 256 grid: BC on y = 200 from x 30 to 226, DE on y = 152 from x 86 to 217,
        // DE's arrowhead's lower stroke through (151, 158).
        QTest::newRow("256 board") << 256 << QPoint(40, 60) << board << 2;
        QTest::newRow("256 BC") << 256 << QPoint(90, 200) << white << 2;
        QTest::newRow("256 DE") << 256 << QPoint(110, 152) << red << 2;
        QTest::newRow("256 inside") << 256 << QPoint(150, 176) << board << 2;
        QTest::newRow("256 mark") << 256 << QPoint(151, 158) << yellow << 2;
        // At 16 px BC fills pixel row 12 and DE row 9, one pixel each.
        QTest::newRow("16 board") << 16 << QPoint(2, 3) << board << 8;
        QTest::newRow("16 BC") << 16 << QPoint(5, 12) << white << 8;
        QTest::newRow("16 DE") << 16 << QPoint(7, 9) << red << 8;
        QTest::newRow("16 between") << 16 << QPoint(11, 10) << board << 8;
        QTest::newRow("16 below") << 16 << QPoint(5, 14) << board << 8;
    }

    void colours()
    {
        QFETCH(int, size);
        QFETCH(QPoint, at);
        QFETCH(QRgb, want);
        QFETCH(int, tolerance);
        const QImage image = render(size);
        QCOMPARE(image.size(), QSize(size, size));
        const QRgb got = image.pixel(at);
        QVERIFY2(near(got, want, tolerance), describe(got) + " where " + describe(want) + " belongs");
    }

    void roundedCorners()
    {
        for (int size : {16, 256}) {
            const QImage image = render(size);
            QVERIFY2(qAlpha(image.pixel(0, 0)) < 128, describe(image.pixel(0, 0)));
            QVERIFY2(qAlpha(image.pixel(size - 1, size - 1)) < 128, describe(image.pixel(size - 1, size - 1)));
        }
    }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
