// Full screen on and off by F11: the window comes back as it was, maximised or not.

#include "window_fixture.h"

class FullScreenTest : public QObject {
    Q_OBJECT

private slots:
    void f11TwiceRestoresTheWindow_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("a window") << false;
        QTest::newRow("a maximised window") << true;
    }

    void f11TwiceRestoresTheWindow()
    {
        QFETCH(bool, maximised);
        fixture::Screen screen;
        window::LessonWindow& form = screen.form;
        if (maximised) {
            form.showMaximized();
            QVERIFY(QTest::qWaitFor([&] { return form.isMaximized(); }));
        }
        QTest::qWait(50); // the window settles where it was placed
        const QRect before = form.geometry();
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(QTest::qWaitFor([&] { return form.isFullScreen(); }));
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(QTest::qWaitFor([&] { return !form.isFullScreen(); }));
        QTest::qWait(50);
        QCOMPARE(form.isMaximized(), maximised);
        QCOMPARE(form.geometry(), before);
    }
};

WINDOW_TEST_MAIN(FullScreenTest, nullptr)

#include "full_screen_test.moc"
