#pragma once

#include "dom.h"
#include "lesson/lesson.h"
#include "scene/board_keys.h"
#include "scene/spoken.h"

namespace web {

// The board for whoever works it without a pointer or without seeing it: the board's key
// table on the browser's keys, and what a screen reader hears (the board's name and a
// description it points to, and a polite live region for the lengths once a move ends).
class BoardAccess {
public:
    BoardAccess(lesson::Lesson& lesson, val stage, val board);

    // A keydown (also one that repeats) or keyup anywhere on the page; true when the lesson
    // took it, and the page's own use of the key is stopped.
    bool key(const val& event);
    // Ends what a key holds, as a release would: the focus left the board or the page.
    void drop() { keys_.drop(); }
    // Whether a key holds DE or a copy now.
    bool holding() const { return keys_.holding(); }
    // After every handler.
    void tell();

private:
    lesson::Lesson& lesson_;
    val board_;
    val description_ = val::undefined();
    val announcer_ = val::undefined();
    scene::BoardKeys keys_;
    scene::Narrator narrator_;
};

} // namespace web
