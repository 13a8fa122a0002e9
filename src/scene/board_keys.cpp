/*
 * Turns key presses into the pointer events the lesson already understands. A press looks up one
 * row of the table, grabs DE or a copy with a simulated left press if needed, and then sends moves
 * from a remembered pointer position. DE is let go when a moving key comes up, while a copy stays
 * held until it is laid down. What is held is checked against the lesson's drag state before use,
 * since other input can end a drag.
 */
#include "board_keys.h"

#include <array>
#include <cmath>

namespace scene {

namespace {

using lesson::Drag;

// Rows sharing a key and shift differ in when they count, so at most one fits and their order is
// free. A Free row and a CopyHeld row may share a key, but neither may share it with an Always
// row.
constexpr std::array<KeyBinding, 18> kBindings{{
    {Key::Up, false, false, KeyWhen::Free, KeyAction::MoveDE, 0, -1},
    {Key::Down, false, false, KeyWhen::Free, KeyAction::MoveDE, 0, 1},
    {Key::Up, true, false, KeyWhen::Free, KeyAction::MoveDE, 0, -10},
    {Key::Down, true, false, KeyWhen::Free, KeyAction::MoveDE, 0, 10},
    {Key::PageUp, false, true, KeyWhen::Free, KeyAction::MoveDETenths, 0, -1},
    {Key::PageDown, false, true, KeyWhen::Free, KeyAction::MoveDETenths, 0, 1},
    {Key::C, false, false, KeyWhen::Always, KeyAction::LiftDbfCopy, 0, 0},
    {Key::C, true, false, KeyWhen::Always, KeyAction::LiftDbgCopy, 0, 0},
    {Key::Up, false, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 0, -1},
    {Key::Down, false, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 0, 1},
    {Key::Left, false, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, -1, 0},
    {Key::Right, false, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 1, 0},
    {Key::Up, true, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 0, -10},
    {Key::Down, true, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 0, 10},
    {Key::Left, true, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, -10, 0},
    {Key::Right, true, false, KeyWhen::CopyHeld, KeyAction::MoveCopy, 10, 0},
    {Key::Enter, false, false, KeyWhen::CopyHeld, KeyAction::LayCopyDown, 0, 0},
    {Key::Escape, false, false, KeyWhen::CopyHeld, KeyAction::LayCopyDown, 0, 0},
}};

const KeyBinding* find(Key key, bool shift, bool onBoard, bool copyHeld)
{
    // A Free row needs copyHeld false and a CopyHeld row needs it true; the comparison of the two
    // truth values covers both.
    for (const KeyBinding& b : kBindings)
        if (b.key == key && b.shift == shift && (onBoard || b.anywhere) &&
            (b.when == KeyWhen::Always || (b.when == KeyWhen::CopyHeld) == copyHeld))
            return &b;
    return nullptr;
}

bool movesDE(Key key)
{
    for (const KeyBinding& b : kBindings)
        if (b.key == key && (b.action == KeyAction::MoveDE || b.action == KeyAction::MoveDETenths))
            return true;
    return false;
}

// The height DE moves for AE to change by one tenth: E slides that far along AC.
double tenthOfAeHeight(const lesson::LessonState& s)
{
    // If C lay 300 right of A and 400 below it, AC would be 500 long and a tenth would take 7 *
    // 400 / 500 = 5.6 pixels of height. C must not coincide with A.
    const double along = std::hypot(double(s.c.x - s.a.x), double(s.c.y - s.a.y));
    return lesson::kPixelsPerTenth * double(s.c.y - s.a.y) / along;
}

} // namespace

std::span<const KeyBinding> keyBindings()
{
    return kBindings;
}

BoardKeys::Held BoardKeys::held() const
{
    // A control or a right press may have ended the drag since: then nothing is held.
    const Drag drag = lesson_.state.drag;
    switch (held_) {
    case Held::DE: return drag == Drag::SegmentDE ? Held::DE : Held::Nothing;
    case Held::Copy: return drag == Drag::DbfCopy || drag == Drag::DbgCopy ? Held::Copy : Held::Nothing;
    case Held::Nothing: break;
    }
    return Held::Nothing;
}

bool BoardKeys::holding() const
{
    return held() != Held::Nothing;
}

const KeyBinding* BoardKeys::binding(Key key, bool shift, bool onBoard) const
{
    const auto& s = lesson_.state;
    const Held now = held();
    // A pointer that drags or writes keeps the board to itself.
    if (s.memoOn || (now == Held::Nothing && s.drag != Drag::None))
        return nullptr;
    // DE held by a key still counts as Free, so its repeats go on matching the rows that move it.
    const KeyBinding* b = find(key, shift, onBoard, now == Held::Copy);
    if (b && (b->action == KeyAction::MoveDE || b->action == KeyAction::MoveDETenths) && !lesson_.board.de.visible)
        return nullptr;
    return b;
}

bool BoardKeys::takes(Key key, bool shift, bool onBoard) const
{
    return binding(key, shift, onBoard) != nullptr;
}

bool BoardKeys::press(Key key, bool shift, bool onBoard)
{
    // Brings the stored hold up to date first, so a drag ended elsewhere leads to a new grab below
    // instead of moves with nothing held.
    held_ = held();
    const KeyBinding* b = binding(key, shift, onBoard);
    if (!b)
        return false;
    switch (b->action) {
    case KeyAction::MoveDE:
    case KeyAction::MoveDETenths:
        // Only the first press grabs DE, at its middle; repeats continue from the remembered
        // position.
        if (held_ == Held::Nothing) {
            const lesson::Line& de = lesson_.board.de;
            pressAt(float((double(de.x1) + de.x2) / 2), de.y1);
            held_ = Held::DE;
        }
        moveBy(0, b->action == KeyAction::MoveDE ? b->dy : b->dy * tenthOfAeHeight(lesson_.state));
        return true;
    case KeyAction::LiftDbfCopy: return lift(Drag::DbfCopy);
    case KeyAction::LiftDbgCopy: return lift(Drag::DbgCopy);
    case KeyAction::MoveCopy: moveBy(b->dx, b->dy); return true;
    case KeyAction::LayCopyDown: drop(); return true;
    }
    return false;
}

void BoardKeys::release(Key key)
{
    // Any key that moves DE ends the hold, even if another is still down; that one's next repeat
    // grabs DE again. A held copy is not affected, though the arrows move it too.
    if (held() == Held::DE && movesDE(key))
        drop();
}

void BoardKeys::drop()
{
    // The lesson hears of a release only if the keys hold something, so calling this with nothing
    // held is harmless to it.
    if (held() != Held::Nothing)
        lesson_.pointerReleased();
    held_ = Held::Nothing;
}

bool BoardKeys::lift(Drag copy)
{
    // Whatever is held is laid down before the lift point is asked for. If there is none, nothing
    // new is held, yet the key still counts as taken.
    drop();
    // A lift takes a copy back onto its triangle first, as a press there does.
    if (const auto at = lesson_.copyLiftPoint(copy)) {
        pressAt(at->first, at->second);
        held_ = Held::Copy;
    }
    return true;
}

void BoardKeys::pressAt(float x, float y)
{
    x_ = x;
    y_ = y;
    lesson_.pointerPressed(lesson::Button::Left, x, y);
}

void BoardKeys::moveBy(double dx, double dy)
{
    // The position keeps its fractions, so repeated steps of 5.6 pixels add up instead of being
    // rounded each time.
    x_ = float(x_ + dx);
    y_ = float(y_ + dy);
    lesson_.pointerMoved(x_, y_);
}

} // namespace scene
