// A missing Japanese font is said on stderr at start-up, and the program runs on; with the
// fonts installed nothing is said.

#include "window/caption_font.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// One check runs in this process with the installed fonts. The other starts the lesson program as
// a child, so its font set-up can be swapped through the environment while this process keeps its
// own.
class CaptionFontTest : public QObject {
    Q_OBJECT

private slots:
    void installedFontsDrawTheCaptions()
    {
        // Any empty string equals QString(), so this asks only that there is no text.
        QCOMPARE(window::missingCaptionFontWarning(), QString());
    }

    // The program under a fontconfig set-up that offers only a Latin face.
    void noJapaneseFaceIsSaid()
    {
        // Locals are destroyed in reverse order, so the child process is gone before its font
        // directory is deleted.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("fonts")));
        QVERIFY(QFile::copy(QStringLiteral(LATIN_FONT), dir.filePath(QStringLiteral("fonts/latin.ttf"))));
        QFile config(dir.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Only the one directory is listed, which hides the system's fonts from the child, and the
        // cache goes into the temporary directory so that it disappears with it.
        config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                    "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                         .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                         .toUtf8());
        // Closing flushes the text to disk; the child must not start on a half-written
        // configuration.
        config.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(LESSON_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QByteArray err;
        QElapsedTimer waited;
        waited.start();
        // Ends at the first of three events: the package name arrives, 20 seconds pass or the
        // program exits. Standard error is not the channel waitForReadyRead watches by default, so
        // the call serves mainly as a pause of up to 200 ms.
        while (!err.contains("fonts-noto-cjk") && waited.elapsed() < 20000 && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            err += program.readAllStandardError();
        }
        // And it keeps running.
        QTest::qWait(300);
        // Taken before kill(), after which the state would say nothing about the program itself.
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        // Picks up what came after the loop ended, so a repeated warning is counted too.
        err += program.readAllStandardError();
        QVERIFY2(running, err.constData());
        const QList<QByteArray> lines = err.split('\n');
        // Both package names must stand on one line, and exactly one such line may appear.
        const auto said = std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) {
            return l.contains("fonts-ipafont-gothic") && l.contains("fonts-noto-cjk");
        });
        QVERIFY2(said == 1, err.constData());
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    window::prepareApplication();
    CaptionFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "caption_font_test.moc"
