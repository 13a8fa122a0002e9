#pragma once

#include "lesson/lesson.h"
#include "scene/board_keys.h"
#include "scene/spoken.h"

class QKeyEvent;
class QWidget;

namespace window {

// The board for whoever works it without a pointer or without seeing it: the board's key
// table on Qt's keys, and what a screen reader hears (a canvas to QAccessible with a name and
// a description that changes where the lesson's narrator says, and a notification beside it
// for the lengths once a move ends).
class BoardAccess {
public:
    BoardAccess(lesson::Lesson& lesson, QWidget& board);

    // A key down (also one that repeats) or up; onBoard when the board has the focus. True when
    // the lesson took it.
    bool key(const QKeyEvent& event, bool onBoard);
    // Whether the board would take the key: so a window shortcut of the same key waits.
    bool takes(const QKeyEvent& event, bool onBoard) const;
    // Ends what a key holds, as a release would.
    void drop() { keys_.drop(); }
    // Whether a key holds DE or a copy now.
    bool holding() const { return keys_.holding(); }
    // Whether a mouse button pressed on the board is held: the pointer then keeps the board to
    // itself. One held elsewhere, on a button, does not, as in the browser.
    void setPointerHeld(bool held) { pointerHeld_ = held; }
    bool pointerHeld() const { return pointerHeld_; }
    // After every handler.
    void tell();

private:
    lesson::Lesson& lesson_;
    QWidget& board_;
    scene::BoardKeys keys_;
    scene::Narrator narrator_;
    // What is told once, shown to assistive technology as a notification: Orca speaks one that
    // shows, where a change of a description reaches it with no text.
    QWidget* announcer_;
    bool pointerHeld_ = false;
};

} // namespace window
