#pragma once

#include "board_view.h"
#include "image_picture.h"
#include "lesson/lesson.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace window {

// The lesson's one window, built from the layout; the lesson is the single source of truth,
// and after every handler the widgets are synced from its controls.
class LessonWindow final : public QWidget {
public:
    explicit LessonWindow(QWidget* parent = nullptr);

    lesson::Lesson& lesson() { return lesson_; }
    BoardView& board() { return *board_; }
    // The widget built for a layout control, or nullptr.
    QWidget* control(std::string_view name, int index = -1) const;

protected:
    void paintEvent(QPaintEvent* event) override;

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

    ImagePicture picture_;
    lesson::Lesson lesson_;
    BoardView* board_ = nullptr;
    std::vector<Bound> widgets_;
    lesson::Controls synced_;
    bool everSynced_ = false;
};

} // namespace window
