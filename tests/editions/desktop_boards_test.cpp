// The desktop edition's board in each state of the shared table, driven by the same clicks and
// pointer paths as the browser's and saved at 1× as PNG, for the comparison of the editions:
// into LESSON_EDITION_BOARDS when the comparison names a folder, else into the build's.

#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Plays each state of a JSON table on a board of its own and saves a picture of the result. The
// data function expands every state into its full list of steps, putting those of the state it
// follows first, so a row runs without the others. The test then replays that list as clicks and
// drags, and the row's name becomes the picture's file name.
QJsonArray states()
{
    QFile file(QStringLiteral(EDITION_STATES));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", EDITION_STATES);
    // Malformed JSON or a missing list gives an empty array here; render_data fails on that.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("states")).toArray();
}

QString boardsFolder()
{
    return qEnvironmentVariable("LESSON_EDITION_BOARDS", QStringLiteral(EDITION_BOARDS));
}

// A coordinate that is missing or not a whole number becomes 0.
QPoint point(const QJsonValue& value)
{
    const QJsonArray xy = value.toArray();
    return {xy.at(0).toInt(), xy.at(1).toInt()};
}

} // namespace

class DesktopBoardsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(boardsFolder())); }

    void render_data()
    {
        QTest::addColumn<QJsonArray>("steps");
        const QJsonArray table = states();
        QVERIFY(!table.isEmpty());
        QHash<QString, QJsonArray> played; // every step from a fresh board, by state
        for (const QJsonValue& state : table) {
            const QString name = state[QStringLiteral("name")].toString();
            const QString after = state[QStringLiteral("after")].toString();
            // A state may follow only one listed above it. If A has two steps and B follows A with
            // one, B's row has three.
            QVERIFY2(after.isEmpty() || played.contains(after), qPrintable(after));
            QJsonArray steps = played.value(after);
            for (const QJsonValue& step : state[QStringLiteral("steps")].toArray())
                steps.append(step);
            played.insert(name, steps);
            QTest::newRow(qPrintable(name)) << steps;
        }
    }

    void render()
    {
        QFETCH(QJsonArray, steps);
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        QCOMPARE(screen.scale(), 1.0);
        for (const QJsonValue& step : steps) {
            if (step[QStringLiteral("click")].isString()) {
                const std::string name = step[QStringLiteral("click")].toString().toStdString();
                const int index = step[QStringLiteral("index")].toInt(-1);
                QVERIFY2(screen.control(name, index), name.c_str());
                screen.click(name, index);
                continue;
            }
            // Three points make a press at the first, moves to the second and third, and a release
            // at the third.
            const QJsonArray path = step[QStringLiteral("path")].toArray();
            QVERIFY2(path.size() >= 2, "a step is a click or a pointer path");
            screen.press(point(path.first()));
            for (qsizetype i = 1; i < path.size(); ++i)
                screen.move(point(path[i]));
            screen.release(point(path.last()));
        }
        const QImage board = screen.boardWidget()->grab().toImage();
        // Two states of one name would write the same file, the later replacing the earlier.
        const QString file = boardsFolder() + QStringLiteral("/%1.desktop.png").arg(QTest::currentDataTag());
        QVERIFY2(board.save(file), qPrintable(file));
    }
};

WINDOW_TEST_MAIN(DesktopBoardsTest, nullptr)
#include "desktop_boards_test.moc"
