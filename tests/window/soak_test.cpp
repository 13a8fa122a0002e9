// Ten thousand random but possible events through real Qt input on the window, offscreen
// (clicks by the mouse, or by Space on the focused control while a mouse button is held):
// after each one every widget must show its control's enabled and checked state, and the
// lesson's own invariants must hold. LESSON_SOAK_SEED=<n> replays a run.

// Mouse events then travel through the window system, so Qt's implicit grab and hit tests
// take part as for real input. Must come before <QtTest>.
#define QTEST_QPA_MOUSE_HANDLING

#include "../lesson/soak.h"

#include "lesson/layout.h"
#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#include <chrono>
#include <cstdio>

namespace {

constexpr std::uint64_t kDefaultSeed = 0x5eed2024;
constexpr int kEvents = 10'000;

Qt::MouseButton qtButton(int code)
{
    switch (code) {
    case soak::kLeft: return Qt::LeftButton;
    case soak::kRight: return Qt::RightButton;
    case soak::kMiddle: return Qt::MiddleButton;
    default: return Qt::BackButton;
    }
}

// Moves that leave the window while a button is held are what the soak is after.
QtMessageHandler previousHandler = nullptr;
void quietOutsideWindow(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("occurs outside target window")))
        return;
    previousHandler(type, context, message);
}

// The first widget whose enabled or checked state differs from the lesson's controls.
QString mismatch(window::LessonWindow& form)
{
    for (const auto& c : lesson::layout::controls()) {
        const lesson::Control* state = form.lesson().controls.find(c.name, c.index);
        if (!state)
            continue;
        const QString name = QString::fromUtf8(c.name.data(), qsizetype(c.name.size())) +
                             (c.index >= 0 ? QStringLiteral("(%1)").arg(c.index) : QString());
        QWidget* widget = form.control(c.name, c.index);
        if (!widget)
            return name + QStringLiteral(" has no widget");
        if (widget->isEnabled() != state->enabled)
            return QStringLiteral("%1 enabled %2, control %3").arg(name).arg(widget->isEnabled()).arg(state->enabled);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->isCheckable() && button->isChecked() != state->checked)
            return QStringLiteral("%1 checked %2, control %3").arg(name).arg(button->isChecked()).arg(state->checked);
    }
    return {};
}

} // namespace

class WindowSoak : public QObject {
    Q_OBJECT

private slots:
    void randomEventsKeepWidgetsAndLessonInStep()
    {
        const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
        std::printf("window soak: seed %llu, %d events\n", static_cast<unsigned long long>(seed), kEvents);
        previousHandler = qInstallMessageHandler(quietOutsideWindow);

        window::LessonWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget* canvas = form.control("board");
        lesson::Lesson& l = form.lesson();
        soak::Generator generator(seed, true, canvas->width(), canvas->height());
        soak::Mouse mouse;
        soak::Checker checker(l);
        long canvasEvents = 0, clicks = 0, keyClicks = 0;

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvents; ++i) {
            const soak::Event e = generator.next(l, mouse);
            QVERIFY2(mouse.allows(l, e), soak::describe(e).c_str());
            const QPoint at(int(e.x), int(e.y));
            const lesson::LessonState was = l.state;
            const lesson::Controls wasControls = l.controls;
            const bool deWasShown = l.board.de.visible;
            switch (e.kind) {
            case soak::Kind::Click: {
                const soak::Clickable& c = soak::kClickables[std::size_t(e.code)];
                QWidget* control = form.control(c.name, c.index);
                if (mouse.held != 0) { // the board holds the mouse: the keyboard clicks
                    control->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(control, Qt::Key_Space);
                    ++keyClicks;
                } else {
                    QTest::mouseClick(control, Qt::LeftButton);
                }
                ++clicks;
                break;
            }
            case soak::Kind::Down: QTest::mousePress(canvas, qtButton(e.code), {}, at); break;
            case soak::Kind::Move: QTest::mouseMove(canvas, at); break;
            case soak::Kind::Up: QTest::mouseRelease(canvas, qtButton(e.code), {}, at); break;
            }
            canvasEvents += e.kind != soak::Kind::Click;
            mouse.note(e);
            const auto where = [&] {
                return QStringLiteral("seed %1, event %2 (%3): ").arg(seed).arg(i).arg(QString::fromStdString(soak::describe(e)));
            };
            if (const QString wrong = mismatch(form); !wrong.isEmpty())
                QFAIL(qPrintable(where() + wrong));
            if (const std::string what = checker.after(l, nullptr, &mouse); !what.empty())
                QFAIL(qPrintable(where() + QString::fromStdString(what)));
            if (e.kind == soak::Kind::Click && !clickTookEffect(l, soak::kClickables[std::size_t(e.code)], was, wasControls, deWasShown))
                QFAIL(qPrintable(where() + QStringLiteral("the click did not reach its handler")));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("window soak: %.0f events/s (%ld clicks, %ld of them by Space while a button was held, %ld canvas events)\n",
                    kEvents / seconds, clicks, keyClicks, canvasEvents);
        QVERIFY(keyClicks > 0);
        qInstallMessageHandler(previousHandler);
    }

private:
    // The clicks whose handler always changes something the soak can see.
    static bool clickTookEffect(const lesson::Lesson& l, const soak::Clickable& c, const lesson::LessonState& was,
                                const lesson::Controls& wasControls, bool deWasShown)
    {
        if (c.name == "penOptions")
            return l.controls.selectedPen() == c.index;
        if (c.name == "wholeLengthsBox")
            return l.controls.wholeLengthsBox.checked != wasControls.wholeLengthsBox.checked;
        if (c.name == "partLengthsBox")
            return l.controls.partLengthsBox.checked != wasControls.partLengthsBox.checked;
        if (c.name == "memoButton")
            return l.state.memoOn != was.memoOn;
        if (c.name == "segmentButton")
            return l.board.de.visible != deWasShown;
        if (c.name == "constructFButton")
            return l.state.fShown != was.fShown;
        if (c.name == "constructGButton")
            return l.state.gShown != was.gShown;
        return true;
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    window::prepareApplication();
    WindowSoak test;
    return QTest::qExec(&test, argc, argv);
}

#include "soak_test.moc"
