// Where the window opens, at a --scale or the designed size: the client area at the scale or
// the largest that fits, its window manager's frame included, never below the window's
// smallest, the frame centred on the screen's available area.

#include "window/screen_fit.h"

#include <QTest>

namespace {

const QSize kDesigned(1036, 700);
const QSize kSmallest(518, 350);
using Size = window::ScreenFit::Size;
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
        QTest::addColumn<Size>("size");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("fits, bare") << 1.25 << kNoFrame << kProjector << QRect(312, 102, 1295, 875) << Size::AsAsked << true;
        QTest::newRow("fits, framed: the frame centred") << 1.25 << kOpenbox << kProjector << QRect(312, 110, 1295, 875)
                                                         << Size::AsAsked << true;
        QTest::newRow("too tall, bare") << 2.0 << kNoFrame << kProjector << QRect(161, 0, 1598, 1080) << Size::Shrunk << true;
        QTest::newRow("too tall, framed") << 2.0 << kOpenbox << kProjector << QRect(179, 20, 1561, 1055) << Size::Shrunk << true;
        // 1595 x 1078 fits the screen; with the title bar and border it does not.
        QTest::newRow("too tall only with the frame") << 1.54 << kOpenbox << kProjector << QRect(179, 20, 1561, 1055)
                                                      << Size::Shrunk << true;
        QTest::newRow("too wide, a portrait screen") << 2.0 << kOpenbox << QRect(0, 0, 1080, 1920)
                                                     << QRect(1, 603, 1078, 728) << Size::Shrunk << true;
        QTest::newRow("exactly the room") << 1.5 << kNoFrame << QRect(0, 0, 1554, 1050) << QRect(0, 0, 1554, 1050)
                                          << Size::AsAsked << true;
        QTest::newRow("a panel above, a second screen") << 2.0 << kOpenbox << QRect(1920, 32, 1920, 1048)
                                                        << QRect(1920 + 203, 32 + 20, 1514, 1023) << Size::Shrunk << true;
        // An odd pixel left over goes to the right and the bottom.
        QTest::newRow("odd room") << 1.0 << kNoFrame << QRect(0, 0, 1037, 703) << QRect(0, 1, 1036, 700) << Size::AsAsked << true;
        // The designed size on a classroom's older projector and on a laptop with a panel below.
        QTest::newRow("designed, 1024 x 768") << 1.0 << kOpenbox << QRect(0, 0, 1024, 768) << QRect(1, 46, 1022, 690)
                                              << Size::Shrunk << true;
        QTest::newRow("designed, 1366 x 768 less a panel") << 1.0 << kOpenbox << QRect(0, 0, 1366, 728)
                                                           << QRect(165, 21, 1036, 700) << Size::AsAsked << true;
        QTest::newRow("below the smallest") << 0.25 << kOpenbox << kProjector << QRect(701, 372, 518, 350)
                                            << Size::Smallest << true;
        // Larger than the screen: the title bar stays on it.
        QTest::newRow("a screen smaller than the smallest") << 1.0 << kOpenbox << QRect(0, 0, 518, 350)
                                                            << QRect(1, 20, 518, 350) << Size::Smallest << false;
    }

    void placesTheFrame()
    {
        QFETCH(qreal, scale);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, client);
        QFETCH(Size, size);
        QFETCH(bool, onScreen);
        const window::ScreenFit fit = window::ScreenFit::at(kDesigned, scale, kSmallest, frame, available);
        QCOMPARE(fit.client, client);
        QCOMPARE(fit.size, size);
        QCOMPARE(fit.onScreen, onScreen);
        QCOMPARE(available.contains(fit.client.marginsAdded(frame)), onScreen);
    }
};

QTEST_APPLESS_MAIN(ScreenFitTest)

#include "screen_fit_test.moc"
