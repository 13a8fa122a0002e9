#pragma once

#include "board_view.h"
#include "content_scale.h"
#include "image_picture.h"
#include "lesson/lesson.h"
#include "screen_fit.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QAbstractButton;
class QFrame;
class QProxyStyle;
class QShortcut;

namespace window {

class ControlKeys;
class FocusRing;

// The lesson's one window, built from the layout; the lesson is the single source of truth,
// and after every handler the widgets are synced from its controls.
class LessonWindow final : public QWidget {
public:
    explicit LessonWindow(QWidget* parent = nullptr);
    ~LessonWindow() override;

    lesson::Lesson& lesson() { return lesson_; }
    BoardView& board() { return *board_; }
    const BoardView& board() const { return *board_; }
    const ImagePicture& picture() const { return picture_; }
    // The widget built for a layout control, or nullptr.
    QWidget* control(std::string_view name, int index = -1) const;

    // Places the window at `scale` × the designed size, or at the largest whose frame the
    // screen's available area holds, but never below the smallest, the frame centred there. A
    // window manager's frame is known only once it frames the shown window, so the window is
    // fitted again at its first paint; `resized` then hears where it stays, if not as asked.
    void placeAtScale(qreal scale, std::function<void(const ScreenFit&)> resized);
    // Full screen on the screen the window is on, with a window manager or without one.
    void setFullScreen(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Bound {
        std::string_view name;
        int index;
        QWidget* widget;
        lesson::Control* state;
    };
    void build();
    void wire(QAbstractButton* button, std::string_view name, int index);
    template <class Handler>
    void run(Handler handler);
    void sync();
    void layOut();
    void fitToScreen();
    void settlePlace();
    void endPlacing();

    // A control as the layout designs it, to be placed and lettered at the content's scale.
    struct Placed {
        QWidget* widget;
        QRect designed;
        QFont font;
        bool fitsText;
    };

    ImagePicture picture_;
    lesson::Lesson lesson_;
    BoardView* board_ = nullptr;
    std::vector<Bound> widgets_;
    // The buttons that put something on and take it off, told pressed while it is on.
    struct Toggle {
        std::string_view name;
        QAbstractButton* button;
        bool pressed; // as last told: the sync runs at every move
    };
    std::vector<Toggle> toggles_;
    lesson::Controls synced_;
    bool everSynced_ = false;
    std::vector<Placed> placed_;
    QFrame* frame_ = nullptr;
    QRect frameDesigned_, boardDesigned_;
    ContentScale scale_;
    QRect normalPlace_; // where full screen returns to
    bool wasMaximised_ = false; // and whether maximised, which full screen takes off
    // While placeAtScale waits for the window manager's frame.
    struct Placing {
        qreal scale;
        std::function<void(const ScreenFit&)> resized;
        std::optional<QMargins> frame; // the frame the window was last fitted in
        ScreenFit fit;
    };
    std::optional<Placing> placing_;
    QShortcut* leaveFullScreen_ = nullptr;
    QProxyStyle* indicators_ = nullptr; // the check boxes' and radio buttons' style
    ControlKeys* controlKeys_ = nullptr;
    FocusRing* ring_ = nullptr;
};

} // namespace window
