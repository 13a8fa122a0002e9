// Where --scale opens the window: the client area at the scale or the largest that fits, its
// window manager's frame included, the frame centred on the screen's available area.

#include "window/screen_fit.h"

#include <QTest>

namespace {

const QSize kDesigned(1036, 700);
const QMargins kNoFrame;
const QMargins kOpenbox(1, 20, 1, 5); // left, top, right, bottom, as openbox frames a window
const QRect kProjector(0, 0, 1920, 1080);

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void placesTheFrame_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("fits, bare") << 1.25 << kNoFrame << kProjector << QRect(312, 102, 1295, 875) << false;
        QTest::newRow("fits, framed: the frame centred") << 1.25 << kOpenbox << kProjector << QRect(312, 110, 1295, 875) << false;
        QTest::newRow("too tall, bare") << 2.0 << kNoFrame << kProjector << QRect(161, 0, 1598, 1080) << true;
        QTest::newRow("too tall, framed") << 2.0 << kOpenbox << kProjector << QRect(179, 20, 1561, 1055) << true;
        // 1595 x 1078 fits the screen; with the title bar and border it does not.
        QTest::newRow("too tall only with the frame") << 1.54 << kOpenbox << kProjector << QRect(179, 20, 1561, 1055) << true;
        QTest::newRow("too wide, a portrait screen") << 2.0 << kOpenbox << QRect(0, 0, 1080, 1920)
                                                     << QRect(1, 603, 1078, 728) << true;
        QTest::newRow("exactly the room") << 1.5 << kNoFrame << QRect(0, 0, 1554, 1050) << QRect(0, 0, 1554, 1050) << false;
        QTest::newRow("a panel above, a second screen") << 2.0 << kOpenbox << QRect(1920, 32, 1920, 1048)
                                                        << QRect(1920 + 203, 32 + 20, 1514, 1023) << true;
        // An odd pixel left over goes to the right and the bottom.
        QTest::newRow("odd room") << 1.0 << kNoFrame << QRect(0, 0, 1037, 703) << QRect(0, 1, 1036, 700) << false;
    }

    void placesTheFrame()
    {
        QFETCH(qreal, scale);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, client);
        QFETCH(bool, shrunk);
        const window::ScreenFit fit = window::ScreenFit::at(kDesigned, scale, frame, available);
        QCOMPARE(fit.client, client);
        QCOMPARE(fit.shrunk, shrunk);
        QVERIFY(available.contains(fit.client.marginsAdded(frame)));
    }
};

QTEST_APPLESS_MAIN(ScreenFitTest)

#include "screen_fit_test.moc"
