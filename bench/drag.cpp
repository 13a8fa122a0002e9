// Drag benchmarks: one DE step in the lesson core, and one move event through the board view
// to painted pixels in the offscreen backing store, changed region against whole board.
//
//   bench_drag [--scale=2] [--frames=DIR] [Google Benchmark flags]
//
// --scale sets QT_SCALE_FACTOR (a process can hold only one device pixel ratio);
// --frames saves the backing store before and after the first step of each benchmark.
// The offscreen screen is a 1920 x 1080 projector at that ratio (3840 x 2160 at 2), so the
// full-screen benchmarks scale the content by 1080 / 700.

#include "lesson/lesson.h"
#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryFile>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

QString framesDir; // empty: no frames saved

const char* const kCore = "core/DE_step/everything";
const char* const kDEChanged = "pixels/DE_alone/changed_region";
const char* const kDEWhole = "pixels/DE_alone/whole_board";
const char* const kAllChanged = "pixels/everything/changed_region";
const char* const kAllWhole = "pixels/everything/whole_board";
const char* const kMemo = "pixels/memo_stroke_step";
const char* const kFullChanged = "pixels/everything/full_screen";
const char* const kToggle = "full_screen_toggle/to_first_whole_frame";

class NullPicture final : public lesson::Picture {
public:
    void clear(lesson::Colour) override {}
    void line(float, float, float, float, lesson::Colour, int) override {}
};

// Pointer heights for a drag that keeps DE well between A and BC: a triangle wave through
// the start height, a few pixels a move as a fast hand on a 1000 Hz mouse gives.
class Sweep {
public:
    float next()
    {
        if (y_ + step_ > kHigh || y_ + step_ < kLow)
            step_ = -step_;
        y_ += step_;
        return y_;
    }

private:
    static constexpr float kLow = 330, kHigh = 530;
    float y_ = 442;
    float step_ = 3;
};

constexpr float kGrabX = 400, kGrabY = 442; // on DE at its start height

enum class Shown { DEAlone, Everything };
enum class Repaint { ChangedRegion, WholeBoard };
enum class Size { Designed, FullScreen };

// Everything the drag moves: DE, F, G, both lengths and hint 1.
void showEverything(lesson::Lesson& l)
{
    l.onSegment();
    l.onConstructF();
    l.onConstructG();
    l.onHint1();
    l.controls.wholeLengthsBox.checked = 1;
    l.onWholeLengths();
    l.controls.partLengthsBox.checked = 1;
    l.onPartLengths();
}

void BM_CoreDragStep(benchmark::State& state)
{
    NullPicture picture;
    lesson::Lesson l(picture);
    l.load();
    showEverything(l);
    l.pointerPressed(lesson::Button::Left, kGrabX, kGrabY);
    if (l.state.drag != lesson::Drag::SegmentDE || !l.state.fShown || !l.state.gShown || !l.board.hintAd.visible) {
        state.SkipWithError("DE was not grabbed with everything shown");
        return;
    }
    Sweep sweep;
    for (auto _ : state) {
        l.pointerMoved(kGrabX, sweep.next());
        benchmark::DoNotOptimize(l.board);
        benchmark::ClobberMemory();
    }
}

// Counts the board view's paint events and the area they cover.
class PaintCounter final : public QObject {
public:
    long paints = 0;
    long wholePaints = 0; // of the whole view at once
    double area = 0;      // logical pixels
    long rects = 0;       // the X server takes one put per rectangle

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& r : region)
                area += double(r.width()) * r.height();
            rects += region.rectCount();
            // contains() would only ask whether the region touches the view.
            if (QRegion(static_cast<QWidget*>(watched)->rect()).subtracted(region).isEmpty())
                ++wholePaints;
        }
        return false;
    }
};

// Paints a step at once: the board would wait for the display's next frame, then update()
// posts the top-level window's UpdateRequest, which paints the dirty region into the backing
// store and flushes it.
void flushPaint()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<window::LessonWindow*>(widget))
            form->board().flushFrame();
    QCoreApplication::sendPostedEvents();
}

// The pixels in the window's backing store, as the platform holds them: on the offscreen
// platform its paint device is the image itself.
QImage backingStore(QWidget& window)
{
    if (const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice()))
        return image->copy();
    return window.screen()->grabWindow(window.winId()).toImage();
}

QColor pixelAt(const QImage& image, QWidget& window, QWidget& view, QPointF at)
{
    const qreal ratio = qreal(image.width()) / window.width();
    const QPointF p = QPointF(view.mapTo(&window, QPoint(0, 0))) + at;
    return image.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
}

void clickControl(window::LessonWindow& form, const char* name)
{
    auto* button = qobject_cast<QAbstractButton*>(form.control(name));
    if (button)
        button->click();
}

// A shown lesson window, ready to send move events to its board view.
class Window {
public:
    explicit Window(Size size = Size::Designed)
    {
        view_ = form_.control("board");
        view_->installEventFilter(&counter_);
        if (size == Size::FullScreen)
            form_.setFullScreen(true);
        else
            form_.show();
        for (int i = 0; i < 1000 && !ready(); ++i)
            QCoreApplication::processEvents();
        global_ = view_->mapToGlobal(QPointF(0, 0));
    }

    window::LessonWindow& form() { return form_; }
    QWidget& view() { return *view_; }
    PaintCounter& counter() { return counter_; }
    bool ready()
    {
        return form_.windowHandle()->isExposed() && counter_.paints > 0 &&
               (!form_.isFullScreen() || form_.size() == form_.screen()->geometry().size());
    }
    qreal scale() const { return form_.board().scale(); }

    // At a canvas point, through the content's scale.
    void send(QEvent::Type type, QPointF canvas, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF at = canvas * scale();
        QMouseEvent event(type, at, global_ + at, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view_, &event);
    }
    void move(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }

    // Once per name: each benchmark runs several times while it finds its iteration count.
    void saveFrame(const QString& name)
    {
        static QSet<QString> saved;
        if (!framesDir.isEmpty() && !saved.contains(name)) {
            saved.insert(name);
            backingStore(form_).save(QDir(framesDir).filePath(name + ".png"));
        }
    }

private:
    window::LessonWindow form_;
    QWidget* view_ = nullptr;
    PaintCounter counter_;
    QPointF global_;
};

QString frameName(const char* benchmark)
{
    QString name = QString::fromUtf8(benchmark);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral("_x%1").arg(qApp->devicePixelRatio());
}

// Times step() once an iteration, with the paints, rectangles and area it caused counted.
template <typename Step>
void timeSteps(benchmark::State& state, const PaintCounter& counter, Step step)
{
    const long paints0 = counter.paints, rects0 = counter.rects;
    const double area0 = counter.area;
    for (auto _ : state)
        step();
    state.counters["rects"] = benchmark::Counter(double(counter.rects - rects0), benchmark::Counter::kAvgIterations);
    state.counters["paints"] = benchmark::Counter(double(counter.paints - paints0), benchmark::Counter::kAvgIterations);
    state.counters["kpx"] = benchmark::Counter((counter.area - area0) / 1000, benchmark::Counter::kAvgIterations);
}

void BM_DragToPixels(benchmark::State& state, const char* name, Shown shown, Repaint repaint,
                     Size size)
{
    Window w(size);
    if (!w.ready()) {
        state.SkipWithError("the window was never exposed and painted");
        return;
    }
    clickControl(w.form(), "segmentButton");
    if (shown == Shown::Everything) {
        for (const char* name : {"constructFButton", "constructGButton", "hint1Button", "wholeLengthsBox", "partLengthsBox"})
            clickControl(w.form(), name);
    }
    flushPaint();
    w.send(QEvent::MouseButtonPress, {kGrabX, kGrabY}, Qt::LeftButton, Qt::LeftButton);
    flushPaint();
    const lesson::Lesson& l = w.form().lesson();
    if (l.state.drag != lesson::Drag::SegmentDE || (shown == Shown::Everything && (!l.state.fShown || !l.state.gShown))) {
        state.SkipWithError("DE was not grabbed as set up");
        return;
    }
    w.saveFrame(frameName(name) + QStringLiteral("_0"));

    // One step outside the timing, to see that the step's pixels reach the backing store.
    Sweep sweep;
    const long paintsBefore = w.counter().paints;
    w.move({kGrabX, sweep.next()});
    if (repaint == Repaint::WholeBoard)
        w.view().update();
    flushPaint();
    const lesson::Line& de = l.board.de;
    const QPointF onDE((de.x1 + de.x2) / 2 - 40, de.y1);
    if (w.counter().paints == paintsBefore ||
        pixelAt(backingStore(w.form()), w.form(), w.view(), onDE * w.scale()) != QColor(255, 0, 255)) {
        state.SkipWithError("the step did not paint the magenta DE into the backing store");
        return;
    }
    w.saveFrame(frameName(name) + QStringLiteral("_1"));

    timeSteps(state, w.counter(), [&] {
        w.move({kGrabX, sweep.next()});
        if (repaint == Repaint::WholeBoard)
            w.view().update();
        flushPaint();
    });
    w.send(QEvent::MouseButtonRelease, {kGrabX, de.y1}, Qt::LeftButton, Qt::NoButton);
}

// A memo stroke round a circle, a few pixels a segment, with the thin red pen.
void BM_MemoStrokeToPixels(benchmark::State& state, const char* name)
{
    Window w;
    if (!w.ready()) {
        state.SkipWithError("the window was never exposed and painted");
        return;
    }
    clickControl(w.form(), "memoButton");
    flushPaint();
    constexpr QPointF centre(400, 300);
    constexpr double radius = 150, stepAngle = 4 / radius;
    double angle = 0;
    auto nextPoint = [&] {
        angle += stepAngle;
        return centre + radius * QPointF(std::cos(angle), std::sin(angle));
    };
    w.send(QEvent::MouseButtonPress, nextPoint(), Qt::LeftButton, Qt::LeftButton);
    const long paintsBefore = w.counter().paints;
    const QPointF first = nextPoint();
    w.move(first);
    flushPaint();
    if (w.form().lesson().state.penDown != 1 || w.counter().paints == paintsBefore ||
        pixelAt(backingStore(w.form()), w.form(), w.view(), first * w.scale()) != QColor(255, 0, 0)) {
        state.SkipWithError("the stroke step did not paint red into the backing store");
        return;
    }
    w.saveFrame(frameName(name) + QStringLiteral("_1"));

    timeSteps(state, w.counter(), [&] {
        w.move(nextPoint());
        flushPaint();
    });
    w.send(QEvent::MouseButtonRelease, nextPoint(), Qt::LeftButton, Qt::NoButton);
    w.saveFrame(frameName(name) + QStringLiteral("_end"));
}

// From F11 to the first paint of the whole board at the screen's size, everything shown and
// memo strokes on the board to be drawn again. Leaving full screen is not timed.
void BM_FullScreenToggle(benchmark::State& state)
{
    Window w;
    if (!w.ready()) {
        state.SkipWithError("the window was never exposed and painted");
        return;
    }
    for (const char* name : {"segmentButton", "constructFButton", "constructGButton", "hint1Button", "wholeLengthsBox",
                             "partLengthsBox", "memoButton"})
        clickControl(w.form(), name);
    w.send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i <= 200; ++i)
        w.move({100 + 3.0 * i, 100 + 80 * std::sin(i / 10.0)});
    w.send(QEvent::MouseButtonRelease, {700, 100}, Qt::LeftButton, Qt::NoButton);
    const QSize screen = w.form().screen()->geometry().size();
    auto settle = [&](bool fullScreen) {
        const long before = w.counter().wholePaints;
        w.form().setFullScreen(fullScreen);
        for (int i = 0; i < 100000; ++i) {
            QCoreApplication::processEvents();
            if (w.counter().wholePaints > before && (w.form().size() == screen) == fullScreen)
                return true;
        }
        return false;
    };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool painted = settle(true);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!painted || !settle(false)) {
            state.SkipWithError("full screen never painted the whole board");
            return;
        }
    }
}

// Prints as usual and keeps each benchmark's real time per iteration for the summary.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds; // by benchmark name
    std::map<std::string, bool> fromMedian;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.error_occurred)
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string& name = r.run_name.function_name;
            if (fromMedian[name] && !median)
                continue;
            seconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            fromMedian[name] = median;
        }
    }
};

void printSummary(const SummaryReporter& reporter, qreal ratio)
{
    auto us = [&](const char* name) {
        const auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() ? std::nan("") : it->second * 1e6;
    };
    auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    const double core = us(kCore), deChanged = us(kDEChanged), deWhole = us(kDEWhole);
    const double allChanged = us(kAllChanged), allWhole = us(kAllWhole), memo = us(kMemo);
    const double pixelGoal = ratio > 1.5 ? 600 : 250;
    const double full = us(kFullChanged), toggle = us(kToggle) / 1000;
    const double fullGoal = ratio > 1.5 ? 800 : 300;

    std::printf("\nSummary at device pixel ratio %g (real time per step)\n", double(ratio));
    std::printf("%-44s %12s %14s  %s\n", "measure", "figure", "goal", "verdict");
    std::printf("%-44s %9.3f us %14s  %s\n", "core DE step, everything shown", core, "< 2 us",
                verdict(core < 2));
    std::printf("%-44s %9.1f us %14s  %s\n", "move to pixels, everything shown", allChanged,
                ratio > 1.5 ? "< 600 us" : "< 250 us", verdict(allChanged < pixelGoal));
    std::printf("%-44s %9.1f us %14s\n", "move to pixels, DE alone", deChanged, "");
    std::printf("%-44s %9.1f us %14s\n", "  same, whole board repainted", deWhole, "");
    std::printf("%-44s %10.2fx %14s  %s\n", "  whole board / changed region, DE alone", deWhole / deChanged,
                ">= 4x", verdict(deWhole / deChanged >= 4));
    std::printf("%-44s %9.1f us %14s\n", "  whole board, everything shown", allWhole, "");
    std::printf("%-44s %10.2fx %14s\n", "  whole board / changed region, everything", allWhole / allChanged, "");
    std::printf("%-44s %9.1f us %14s\n", "memo stroke step to pixels", memo, "");
    std::printf("%-44s %9.1f us %14s  %s\n", "move to pixels, everything, full screen", full,
                ratio > 1.5 ? "<= 800 us" : "<= 300 us", verdict(full <= fullGoal));
    std::printf("%-44s %9.2f ms %14s  %s\n", "full-screen toggle to first whole frame", toggle, "<= 50 ms",
                verdict(toggle <= 50));
    std::printf("%-44s %10.2fx\n", "move to pixels / core step, everything", allChanged / core);
    std::printf("for reference: a common desktop geometry program spends about 500 us of CPU a move "
                "dragging one point; a 1000 Hz mouse leaves 1000 us\n");
}

// Takes our own flags out of argv before Qt and Google Benchmark see it.
void takeOwnFlags(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            qputenv("QT_SCALE_FACTOR", argv[i] + 8);
        else if (std::strncmp(argv[i], "--frames=", 9) == 0)
            framesDir = QString::fromLocal8Bit(argv[i] + 9);
        else
            argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    takeOwnFlags(argc, argv);
    const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(QStringLiteral(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": %1, "height": %2,
                                     "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                      .arg(qRound(1920 * ratio)).arg(qRound(1080 * ratio)).toUtf8());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    window::prepareApplication();
    if (!framesDir.isEmpty())
        QDir().mkpath(framesDir);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    benchmark::RegisterBenchmark(kCore, BM_CoreDragStep);
    benchmark::RegisterBenchmark(kDEChanged, BM_DragToPixels, kDEChanged, Shown::DEAlone, Repaint::ChangedRegion, Size::Designed)->UseRealTime();
    benchmark::RegisterBenchmark(kDEWhole, BM_DragToPixels, kDEWhole, Shown::DEAlone, Repaint::WholeBoard, Size::Designed)->UseRealTime();
    benchmark::RegisterBenchmark(kAllChanged, BM_DragToPixels, kAllChanged, Shown::Everything, Repaint::ChangedRegion, Size::Designed)->UseRealTime();
    benchmark::RegisterBenchmark(kAllWhole, BM_DragToPixels, kAllWhole, Shown::Everything, Repaint::WholeBoard, Size::Designed)->UseRealTime();
    benchmark::RegisterBenchmark(kMemo, BM_MemoStrokeToPixels, kMemo)->UseRealTime();
    benchmark::RegisterBenchmark(kFullChanged, BM_DragToPixels, kFullChanged, Shown::Everything, Repaint::ChangedRegion,
                                 Size::FullScreen)->UseRealTime();
    benchmark::RegisterBenchmark(kToggle, BM_FullScreenToggle)->UseManualTime()->Unit(benchmark::kMillisecond);

    std::printf("device pixel ratio %g, platform %s\n", double(app.devicePixelRatio()),
                qPrintable(QGuiApplication::platformName()));
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter, app.devicePixelRatio());
    benchmark::Shutdown();
    return 0;
}
