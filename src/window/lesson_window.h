#pragma once

#include "board_view.h"
#include "content_scale.h"
#include "image_picture.h"
#include "lesson/lesson.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QFrame;
class QProxyStyle;
class QShortcut;

namespace window {

// The lesson's one window, built from the layout; the lesson is the single source of truth,
// and after every handler the widgets are synced from its controls.
class LessonWindow final : public QWidget {
public:
    explicit LessonWindow(QWidget* parent = nullptr);

    lesson::Lesson& lesson() { return lesson_; }
    BoardView& board() { return *board_; }
    const BoardView& board() const { return *board_; }
    const ImagePicture& picture() const { return picture_; }
    // The widget built for a layout control, or nullptr.
    QWidget* control(std::string_view name, int index = -1) const;

    // How the designed layout is fitted into the window now.
    const ContentScale& contentScale() const { return scale_; }
    // The window's size for the content at `scale` × the designed size, or the largest that
    // the screen's available area holds; `shrunk` tells which.
    struct Fitted {
        QSize size;
        bool shrunk;
    };
    Fitted sizeForScale(qreal scale) const;
    // Full screen on the screen the window is on, with a window manager or without one.
    void setFullScreen(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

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
    lesson::Controls synced_;
    bool everSynced_ = false;
    std::vector<Placed> placed_;
    QFrame* frame_ = nullptr;
    QRect frameDesigned_, boardDesigned_;
    ContentScale scale_;
    QRect normalPlace_; // where full screen returns to
    QShortcut* leaveFullScreen_ = nullptr;
    QProxyStyle* indicators_ = nullptr; // the check boxes' and radio buttons' style
};

} // namespace window
