// A long memo against the board's new sizes: what a resize, F11 and a change of screen cost
// with the memo still empty, and again after many pen-down moves, to the first complete frame.
//
//   bench_memo_resize [--moves=300000] [--rounds=5] [--scale=S]
//
// Runs on the platform in QT_QPA_PLATFORM; with none set, offscreen, with a 1920 x 1080
// projector at --scale (QT_SCALE_FACTOR) and, at ratio 1, a 3840 x 2160 screen beside it, so
// that full screen can move from one to the other. On a real X server (bench.sh runs it under
// Xvfb) the screen is the server's and the change of screen is left out.
//
// Each figure is the median of the rounds: the process's CPU time (all its threads) and the
// wall time from the call to the end of the event loop's turn that painted the whole board at
// its new size. The longest turn of the event loop, while drawing and while resizing, tells
// how long the window did not answer. Moves come through the board's mouse events, sixteen to
// a frame, as a 1000 Hz pen gives them at 60 frames a second.

#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Counts the board's paints that cover all of it, and keeps the scale of the last.
class WholePaints final : public QObject {
public:
    explicit WholePaints(const window::BoardView& board) : board_(board) {}
    long count = 0;
    qreal scale = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            QRegion(board_.rect()).subtracted(static_cast<QPaintEvent*>(event)->region()).isEmpty()) {
            ++count;
            scale = board_.scale();
        }
        return false;
    }

private:
    const window::BoardView& board_;
};

struct Cost {
    double cpu, wall;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? std::nan("") : v[v.size() / 2];
}

class Bench {
public:
    Bench()
    {
        board_->installEventFilter(&paints_);
        form_.show();
        turnUntil([&] { return form_.windowHandle()->isExposed() && paints_.count > 0; });
        click("memoButton");
        turnUntil([] { return true; });
    }

    window::LessonWindow& form() { return form_; }
    double longestTurn() const { return longestTurn_; }
    void resetLongestTurn() { longestTurn_ = 0; }

    // One turn of the event loop, timed.
    void turn()
    {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        longestTurn_ = std::max(longestTurn_, t.nsecsElapsed() / 1e6);
    }
    bool turnUntil(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 20'000)
                return false;
            turn();
        }
        return true;
    }

    // From the call to the turn that painted the whole board with the window at `size`.
    Cost toWholeFrame(const std::function<void()>& action, QSize size)
    {
        const long before = paints_.count;
        const qreal scale = window::ContentScale::fit({1036, 700}, size).factor;
        const double cpu0 = cpuMs();
        QElapsedTimer wall;
        wall.start();
        QElapsedTimer call;
        call.start();
        action();
        longestTurn_ = std::max(longestTurn_, call.nsecsElapsed() / 1e6);
        if (!turnUntil([&] { return paints_.count > before && paints_.scale == scale; })) {
            std::fprintf(stderr, "memo_resize: no whole frame at %dx%d\n", size.width(), size.height());
            std::exit(1);
        }
        return {cpuMs() - cpu0, wall.nsecsElapsed() / 1e6};
    }

    // Pen-down moves over the whole board in strokes of a few hundred, the pen changed between
    // them: thin and thick colours and, one stroke in five, the eraser.
    void draw(long moves)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> turnBy(-0.35, 0.35);
        static constexpr int pens[] = {0, 4, 1, 3, 6, 2, 5, 0, 7, 4};
        QPointF at(400, 300);
        double heading = 0;
        int stroke = 0;
        for (long done = 0; done < moves; ++stroke) {
            click("penOptions", pens[stroke % std::size(pens)]);
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            for (int i = 0; i < 400 && done < moves; ++i, ++done) {
                heading += turnBy(random);
                QPointF next = at + 3 * QPointF(std::cos(heading), std::sin(heading));
                if (next.x() < 10 || next.x() > 800 || next.y() < 10 || next.y() > 625) {
                    heading += 3.1;
                    next = at;
                }
                at = next;
                send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                if (i % 16 == 15) {
                    form_.board().flushFrame();
                    turn();
                }
            }
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
            turn();
        }
        turnUntil([] { return true; });
    }

private:
    void click(const char* name, int index = -1)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(form_.control(name, index)))
            button->click();
    }
    void send(QEvent::Type type, QPointF canvas, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF at = canvas * form_.board().scale();
        QMouseEvent event(type, at, board_->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(board_, &event);
    }

    window::LessonWindow form_;
    QWidget* board_ = form_.control("board");
    WholePaints paints_{form_.board()};
    double longestTurn_ = 0;
};

Cost mean(const Cost& a, const Cost& b)
{
    return {(a.cpu + b.cpu) / 2, (a.wall + b.wall) / 2};
}

struct Action {
    const char* name;
    // There and back: each way is a round's figure.
    std::function<Cost(Bench&)> run;
};

std::vector<Action> actions(bool twoScreens)
{
    std::vector<Action> list;
    list.push_back({"resize 1 -> 1.5 x designed and back", [](Bench& b) {
                        const QSize designed(1036, 700), grown(1554, 1050);
                        const Cost there = b.toWholeFrame([&] { b.form().resize(grown); }, grown);
                        const Cost back = b.toWholeFrame([&] { b.form().resize(designed); }, designed);
                        return mean(there, back);
                    }});
    list.push_back({"F11 full screen and back", [](Bench& b) {
                        const QSize designed(1036, 700), screen = b.form().screen()->geometry().size();
                        const Cost there = b.toWholeFrame([&] { b.form().setFullScreen(true); }, screen);
                        const Cost back = b.toWholeFrame([&] { b.form().setFullScreen(false); }, designed);
                        return mean(there, back);
                    }});
    if (twoScreens)
        list.push_back({"full screen moved to the 4k screen and back", [](Bench& b) {
                            QList<QScreen*> screens = QGuiApplication::screens();
                            std::sort(screens.begin(), screens.end(), [](QScreen* a, QScreen* b) {
                                return a->geometry().width() < b->geometry().width();
                            });
                            // Full screen all the while, as when the system hands the window to another screen.
                            auto moveTo = [&](QScreen* to) {
                                return b.toWholeFrame([&] {
                                    b.form().windowHandle()->setScreen(to);
                                    b.form().setGeometry(to->geometry());
                                    b.form().showFullScreen();
                                }, to->geometry().size());
                            };
                            b.form().windowHandle()->setScreen(screens[0]);
                            b.toWholeFrame([&] { b.form().setFullScreen(true); }, screens[0]->geometry().size());
                            const Cost there = moveTo(screens[1]);
                            const Cost back = moveTo(screens[0]);
                            b.toWholeFrame([&] { b.form().setFullScreen(false); }, QSize(1036, 700));
                            return mean(there, back);
                        }});
    return list;
}

std::vector<Cost> measure(Bench& b, const std::vector<Action>& list, int rounds)
{
    std::vector<Cost> out;
    for (const Action& a : list) {
        std::vector<double> cpu, wall;
        for (int r = 0; r < rounds; ++r) {
            const Cost c = a.run(b);
            cpu.push_back(c.cpu);
            wall.push_back(c.wall);
        }
        out.push_back({median(cpu), median(wall)});
    }
    return out;
}

// The value of --name=value, or nullptr.
const char* option(int argc, char** argv, const char* name)
{
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=')
            return argv[i] + n + 1;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const char* movesOption = option(argc, argv, "--moves");
    const char* roundsOption = option(argc, argv, "--rounds");
    const long moves = movesOption ? std::atol(movesOption) : 300000;
    const int rounds = roundsOption ? std::atoi(roundsOption) : 5;
    if (const char* scale = option(argc, argv, "--scale"))
        qputenv("QT_SCALE_FACTOR", scale);
    const double ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    QTemporaryFile screens;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        if (!screens.open())
            return 1;
        // In device pixels, the 4k screen only at ratio 1: one ratio holds for every screen.
        const QString screen = QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
                                                  "logicalDpi": 96, "logicalBaseDpi": 96})");
        QString list = screen.arg(QStringLiteral("projector")).arg(0).arg(qRound(1920 * ratio)).arg(qRound(1080 * ratio));
        if (ratio == 1)
            list += QLatin1Char(',') + screen.arg(QStringLiteral("4k")).arg(1920).arg(3840).arg(2160);
        screens.write(QStringLiteral(R"({"screens": [%1]})").arg(list).toUtf8());
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    window::prepareApplication();
    const bool twoScreens = QGuiApplication::screens().size() >= 2;

    Bench bench;
    const std::vector<Action> list = actions(twoScreens);
    std::printf("platform %s, device pixel ratio %g, %d screen(s), %d rounds, %ld pen-down moves\n",
                qPrintable(QGuiApplication::platformName()), double(app.devicePixelRatio()),
                int(QGuiApplication::screens().size()), rounds, moves);

    const std::vector<Cost> start = measure(bench, list, rounds);
    const double startTurn = bench.longestTurn();

    bench.resetLongestTurn();
    QElapsedTimer drawing;
    drawing.start();
    bench.draw(moves);
    const double drawSeconds = drawing.elapsed() / 1e3;
    const double drawTurn = bench.longestTurn();

    bench.resetLongestTurn();
    const std::vector<Cost> after = measure(bench, list, rounds);
    const double afterTurn = bench.longestTurn();

    const window::ImagePicture& picture = bench.form().picture();
    std::printf("drawing took %.1f s, %.1f us a move\n", drawSeconds, drawSeconds * 1e6 / double(std::max(moves, 1L)));
    const double historyMiB = double(picture.historyBytes()) / (1 << 20);
    std::printf("the memo's history: %.2f MiB (its base at %.3f pixels per board pixel)  goal <= 16 MB: %s\n",
                historyMiB, double(picture.baseResolution()), picture.historyBytes() <= 16'000'000 ? "met" : "NOT met");
    std::printf("\n%-46s %20s %20s %9s %9s  %s\n", "to the first whole frame (CPU / wall ms)", "empty memo",
                "after the moves", "CPU", "wall", "goal <= 2x (CPU)");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double k = after[i].cpu / start[i].cpu;
        std::printf("%-46s %9.1f / %8.1f %9.1f / %8.1f %8.2fx %8.2fx  %s\n", list[i].name, start[i].cpu, start[i].wall,
                    after[i].cpu, after[i].wall, k, after[i].wall / start[i].wall, k <= 2 ? "met" : "NOT met");
    }
    const double worst = std::max({startTurn, drawTurn, afterTurn});
    std::printf("%-46s %9.1f ms (empty memo %.1f, drawing %.1f, after %.1f)  goal <= 100 ms: %s\n",
                "longest turn of the event loop", worst, startTurn, drawTurn, afterTurn, worst <= 100 ? "met" : "NOT met");
    return 0;
}
