#pragma once

// The board by keyboard, for every front-end: a key moves what a pointer would drag, by feeding
// the lesson the pointer's own press, moves and release, so no rule of the lesson is written
// again here. The key table is the one place that says which key does what.

#include "lesson/lesson.h"

#include <span>

namespace scene {

// The keys the board answers, as every toolkit can name them.
enum class Key { Up, Down, Left, Right, PageUp, PageDown, Enter, Escape, C };

// What a key does.
enum class KeyAction {
    MoveDE,        // by dy pixels; DE is held, as under a pointer, until the key comes up
    MoveDETenths,  // by dy tenths of a unit of AE
    LiftDbfCopy,   // as a press on triangle DBF; the copy stays held until it is laid down
    LiftDbgCopy,
    MoveCopy,      // the held copy, by (dx, dy) pixels
    LayCopyDown,
};

// When a binding counts: with no copy held, with one held, or either way.
enum class KeyWhen { Free, CopyHeld, Always };

struct KeyBinding {
    Key key;
    bool shift;
    // Also while the focus is on a control, not the board: a presenter's remote sends PageUp
    // and PageDown to whatever has the focus.
    bool anywhere;
    KeyWhen when;
    KeyAction action;
    int dx, dy;
};

// Every binding of the board.
std::span<const KeyBinding> keyBindings();

// Runs the key table on one lesson. The front-end reports keys down (again each time one
// repeats) and up, and ends what keys hold where a pointer or a control takes over.
class BoardKeys {
public:
    explicit BoardKeys(lesson::Lesson& lesson) : lesson_(lesson) {}

    // A key went down or repeats; onBoard when the board has the focus. True when the board
    // took it, and the front-end keeps it from anything else. Memo writing stays the
    // pointer's: with memo mode on, no key moves anything.
    bool press(Key key, bool shift, bool onBoard);
    // Whether press would take the key now.
    bool takes(Key key, bool shift, bool onBoard) const;
    // A key came up (a release that only repeats is not reported).
    void release(Key key);
    // Ends what the keys hold as a pointer's release would end it, when the focus leaves
    // the board or the pointer takes over.
    void drop();
    // Whether a key holds DE or a copy now.
    bool holding() const;

private:
    enum class Held { Nothing, DE, Copy };
    Held held() const;
    const KeyBinding* binding(Key key, bool shift, bool onBoard) const;
    void pressAt(float x, float y);
    void moveBy(double dx, double dy);
    bool lift(lesson::Drag copy);

    lesson::Lesson& lesson_;
    Held held_ = Held::Nothing;
    float x_ = 0, y_ = 0; // where the keys' pointer is
};

} // namespace scene
