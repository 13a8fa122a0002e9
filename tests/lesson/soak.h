/*
 * Produces random lesson events, runs them and checks the lesson after each one, then cuts a
 * failing run down to a short one. Generator picks an event from the lesson's present state and
 * the held buttons, and apply passes it to the handlers. Checker compares the result with fixed
 * geometry and with a snapshot taken before the event. A failure travels as a string whose part
 * before " | " names the invariant, and shrink relies on that to stay with one fault. Each step
 * needs this order: Mouse::allows, apply, Mouse::note, Checker::after.
 */
#pragma once

// Random but possible event sequences for the lesson, and the invariants that must hold after
// every event. Qt-free, so the window soak drives the same generator and checks.

#include "lesson/lesson.h"
#include "lesson/length_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace soak {

using lesson::Lesson;
using lesson::Arrow;
using lesson::DbfDbgSide;
using lesson::DeEnd;
using lesson::DoubleArrow;
using lesson::Drag;
using lesson::Length;
using lesson::Side;

// The mouse buttons as bits of what is held; a press or release names one of them.
inline constexpr std::int16_t kLeft = 1, kRight = 2, kMiddle = 4, kFourth = 8;

inline lesson::Button buttonOf(std::int16_t code)
{
    return code == kLeft ? lesson::Button::Left : code == kRight ? lesson::Button::Right : lesson::Button::Other;
}

// Lets the check macro print a Drag as its number. It lies in this namespace and not beside Drag,
// so ordinary lookup finds it here, but argument-dependent lookup elsewhere would not.
inline std::ostream& operator<<(std::ostream& o, Drag d)
{
    return o << int(d);
}

// Positions run from 0 to 816 across and from 0 to 640 down; the size itself is already off the
// board.
inline constexpr int kBoardWidth = 817;
inline constexpr int kBoardHeight = 641;

// The controls a soak may click; "終了" is left out since it ends the program.
struct Clickable {
    std::string_view name;
    // An entry's place within a group of controls, or -1 for a control that stands alone.
    int index;
};
// The order is part of the contract: a click event stores a position in this table, and apply uses
// the same position in its handler table. The twelve single controls must therefore come first and
// in the same order there. Positions 12 to 19 are the palette, so code 14 is penOptions entry 2.
inline constexpr std::array<Clickable, 20> kClickables{{
    {"resetButton", -1}, {"constructFButton", -1},  {"eraseDbfCopyButton", -1},  {"memoButton", -1}, {"segmentButton", -1},
    {"hint2Button", -1}, {"hint1Button", -1},  {"constructGButton", -1},  {"hint3Button", -1}, {"eraseDbgCopyButton", -1},
    {"wholeLengthsBox", -1},   {"partLengthsBox", -1},    {"penOptions", 0},    {"penOptions", 1},   {"penOptions", 2},
    {"penOptions", 3},   {"penOptions", 4},    {"penOptions", 5},    {"penOptions", 6},   {"penOptions", 7},
}};

enum class Kind : std::uint8_t { Click, Down, Move, Up };

// A click leaves x and y at 0 and nothing may read them as a pointer position; a move leaves code
// at 0.
struct Event {
    Kind kind;
    std::int16_t code; // Click: index into kClickables; Down, Up: the button
    float x = 0, y = 0;
};

inline std::string describe(const Event& e)
{
    std::ostringstream o;
    // Nine significant digits are enough to read a float back exactly, so a printed event can be
    // replayed with the same coordinates.
    o.precision(9);
    switch (e.kind) {
    case Kind::Click: {
        const Clickable& c = kClickables[std::size_t(e.code)];
        o << "click " << c.name;
        if (c.index >= 0)
            o << "(" << c.index << ")";
        return o.str();
    }
    case Kind::Down: o << "down " << e.code; break;
    case Kind::Up: o << "up " << e.code; break;
    case Kind::Move: o << "move"; break;
    }
    o << " (" << e.x << ", " << e.y << ")";
    return o.str();
}

inline bool onBoard(float x, float y)
{
    return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight;
}

// The mouse as the toolkit sees it: which buttons are held. While one is held the canvas owns
// the pointer, so events off the board still reach it; a control can then still be clicked
// from the keyboard (Space on the focused one).
struct Mouse {
    // A sum of the button bits: 5 means left and fourth-value bit 4, the middle button, together.
    int held = 0;

    // Tells whether the event could happen now. A click needs only an enabled control. A press
    // needs a button that is still up, and the first press must be on the board, while later ones
    // may be outside. A release needs its button held. The control lookup is dereferenced at once,
    // so each name in kClickables must exist in the lesson.
    bool allows(Lesson& l, const Event& e) const
    {
        switch (e.kind) {
        case Kind::Click: {
            const Clickable& c = kClickables[std::size_t(e.code)];
            return l.controls.find(c.name, c.index)->enabled;
        }
        case Kind::Down: return (held & e.code) == 0 && (held != 0 || onBoard(e.x, e.y));
        case Kind::Move: return held != 0 || onBoard(e.x, e.y);
        case Kind::Up: return (held & e.code) != 0;
        }
        return false;
    }
    // Call this after the event has been applied and before Checker::after, which reads held to
    // decide whether a drag may still be on. A release clears just its own bit: held 3 and up 1
    // leave 2.
    void note(const Event& e)
    {
        if (e.kind == Kind::Down)
            held |= e.code;
        else if (e.kind == Kind::Up)
            held &= ~e.code;
    }
};

// Runs one event as the toolkit would call the handlers; a control, as every front-end does,
// through the lesson's activation.
inline void apply(Lesson& l, const Event& e)
{
    switch (e.kind) {
    case Kind::Click: l.activate([&] {
        const Clickable& c = kClickables[std::size_t(e.code)];
        using Click = void (Lesson::*)();
        // Indexed by the click's code, so it must keep the order of the first twelve entries of
        // kClickables.
        static constexpr std::array<Click, 12> clicks{
            &Lesson::onReset, &Lesson::onConstructF,  &Lesson::onEraseDbfCopy,
            &Lesson::onMemo, &Lesson::onSegment,  &Lesson::onHint2,
            &Lesson::onHint1, &Lesson::onConstructG,  &Lesson::onHint3,
            &Lesson::onEraseDbgCopy, &Lesson::onWholeLengths, &Lesson::onPartLengths,
        };
        // Palette codes start at 12, past the end of the handler table, so this branch has to
        // return before the table is used. The entry is selected first, then its handler is told.
        if (c.name == "penOptions") {
            l.controls.selectPen(c.index);
            l.onPenChosen(c.index);
            return;
        }
        // A toolkit flips a check box before it reports the click, so the box is flipped here
        // before the handler runs. Checker::state then expects the length labels to agree with the
        // new value.
        if (c.name.ends_with("Box")) {
            auto& box = *l.controls.find(c.name, c.index);
            box.checked = !box.checked;
        }
        (l.*clicks[std::size_t(e.code)])();
    });
        return;
    case Kind::Down: l.pointerPressed(buttonOf(e.code), e.x, e.y); return;
    case Kind::Move: l.pointerMoved(e.x, e.y); return;
    // The release passes on no button: letting go of one ends a drag or stroke even while others
    // are still held, and Checker::step expects just that.
    case Kind::Up: l.pointerReleased(); return;
    }
}

// A picture that remembers only what the checks need.
struct CountingPicture final : lesson::Picture {
    struct Segment {
        float x1, y1, x2, y2;
        lesson::Colour colour;
        int width;
    };
    int clears = 0;
    long segments = 0; // since the last clear
    // A clear does not reset this. It is meaningful just after an event that drew, which is when
    // the checker reads it.
    Segment last{};
    void clear(lesson::Colour) override
    {
        ++clears;
        segments = 0;
    }
    void line(float x1, float y1, float x2, float y2, lesson::Colour c, int width) override
    {
        ++segments;
        last = {x1, y1, x2, y2, c, width};
    }
};

// Picks the next event from what the lesson shows, weighted so that drags of DE, the
// constructions, copies and memo strokes all come often. Only possible events come out.
class Generator {
public:
    // Pixel coordinates for real toolkit events; else quarter pixels, which keep DE's height
    // exact in single precision so only its x can drift.
    Generator(std::uint64_t seed, bool wholePixels, int width = kBoardWidth, int height = kBoardHeight)
        : rng_(seed), whole_(wholePixels), width_(width), height_(height)
    {
    }

    // Only chooses an event; the caller must apply it and note it in the mouse before asking for
    // another. The pointer's place is remembered for presses, moves and releases, and a click
    // leaves it where it was, so that later movement continues from there.
    Event next(Lesson& l, const Mouse& mouse)
    {
        Event e = mouse.held == 0 ? idle(l) : holding(l, mouse);
        if (e.kind != Kind::Click) {
            x_ = e.x;
            y_ = e.y;
        }
        return e;
    }

private:
    // The standard leaves the distribution's algorithm to the library, so one seed repeats a run
    // with the same standard library but may give other events with another.
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    // With whole pixels 12.3 becomes 12; otherwise 12.3 * 4 = 49.2 is rounded to 49 and gives
    // 12.25. Quarters are exact in binary, so sums of them at these sizes do not round.
    float grid(double v) const { return float(whole_ ? std::round(v) : std::round(v * 4) / 4); }
    // The upper limit is one less than the width, so rounding up can reach the last pixel but not
    // the first one off the board.
    float randomX() { return grid(uniform(0, width_ - 1)); }
    float randomY() { return grid(uniform(0, height_ - 1)); }

    // With nothing held, about 45 in 100 events are clicks, 35 presses and 20 moves. When no
    // control can be picked, the first case falls through into a press, because r is then also
    // below 0.80.
    Event idle(Lesson& l)
    {
        const double r = uniform(0, 1);
        if (r < 0.45) {
            if (auto c = pickClick(l))
                return {Kind::Click, *c};
        }
        if (r < 0.80) {
            Event e = press(l, pickButton(0.02));
            // press aims at DE or at a triangle, and these may have been dragged off the board.
            // The chosen button is kept and just the place is replaced.
            if (!onBoard(e.x, e.y)) // with nothing held, only the board reports a press
                e.x = randomX(), e.y = randomY();
            return e;
        }
        // Pointer tracking over the board.
        if (chance(0.2))
            return {Kind::Move, 0, randomX(), randomY()};
        // The last release may have been outside the board, so the step of up to 15 pixels is
        // clamped; Mouse::allows would refuse the move otherwise.
        return {Kind::Move, 0, grid(std::clamp(x_ + uniform(-15, 15), 0.0, width_ - 1.0)),
                grid(std::clamp(y_ + uniform(-15, 15), 0.0, height_ - 1.0))};
    }

    // With a button held, about 6 in 100 events are releases and 1.5 are further presses. The rest
    // are moves, mostly small steps that carry a drag along, with a rare jump or keyboard click
    // between them.
    Event holding(Lesson& l, const Mouse& mouse)
    {
        if (chance(0.015)) // the keyboard clicks the focused control meanwhile
            if (auto c = pickClick(l))
                return {Kind::Click, *c};
        const double r = uniform(0, 1);
        if (r < 0.06) {
            std::vector<std::int16_t> held;
            for (std::int16_t b : {1, 2, 4, 8})
                if (mouse.held & b)
                    held.push_back(b);
            // Each held button is about equally likely. With 1 and 4 held, a draw of 1.3 is cut to
            // index 1 and releases 4. The release happens where the pointer already is.
            return {Kind::Up, held[std::size_t(uniform(0, double(held.size())))], float(x_), float(y_)};
        }
        // With all four buttons held, the sum is 15 and the loop below would find no free button
        // and never end.
        if (r < 0.075 && mouse.held != 15) {
            std::int16_t b;
            do
                b = pickButton(0.1);
            while (mouse.held & b);
            Event e = press(l, b);
            if (chance(0.5)) { // where the pointer is, on the board or off it
                e.x = grid(x_);
                e.y = grid(y_);
            }
            return e;
        }
        if (chance(0.03)) // a jump, also far off the board
            return {Kind::Move, 0, grid(uniform(-300, width_ + 300)), grid(uniform(-400, height_ + 400))};
        // vy_ is drawn at each press, so a drag keeps its direction and crosses many heights
        // instead of trembling in place. At 420 pixels beyond the board it turns back: from y_
        // 1055 with vy_ 20 the next y is about 1075, past 641 + 420 = 1061, so vy_ becomes -20 and
        // y 1035.
        double y = y_ + vy_ + uniform(-3, 3);
        if (y < -420 || y > height_ + 420)
            vy_ = -vy_, y = y_ + vy_;
        return {Kind::Move, 0, grid(x_ + uniform(-10, 10)), grid(y)};
    }

    // The caller sets the share of the right button, because a right press returns to the initial
    // screen and would cut short what has been built up. That share comes out of the left
    // button's: 0.02 leaves it 0.86 and 0.1 leaves it 0.78, while the other two keep 0.06 each.
    std::int16_t pickButton(double right)
    {
        const double r = uniform(0, 1);
        if (r < right)
            return kRight;
        if (r < 0.88)
            return kLeft;
        return r < 0.94 ? kMiddle : kFourth;
    }

    // Outside memo mode, 45 in 100 presses aim at DE's grab band and up to 35 at a constructed
    // triangle. The rest, and all presses in memo mode, fall anywhere on the board. The result may
    // lie off the board, which idle corrects.
    Event press(Lesson& l, std::int16_t button)
    {
        vy_ = grid(uniform(-30, 30));
        const auto& b = l.board;
        const auto& s = l.state;
        const double h = b.de.y1;
        const double r = uniform(0, 1);
        if (!s.memoOn && r < 0.45) {
            // The grab band and its edges: h - 20 grabs, h + 20 does not.
            const double pick = uniform(0, 1);
            // One press in ten of these hits an edge of the band exactly, where a changed
            // comparison would show. The others spread 4 pixels beyond it, so misses occur too.
            const double dy = pick < 0.05 ? -20 : pick < 0.1 ? 20 : uniform(-24, 24);
            return {Kind::Down, button, randomX(), grid(h + dy)};
        }
        if (!s.memoOn && r < 0.8 && (s.fShown || s.gShown)) {
            // The middle of DB divides the two grab areas: from there right to F belongs to
            // triangle DBF, and from G right to there belongs to DBG. When both are shown, a coin
            // decides.
            const double m = (double(b.dbfDbgSides[DbfDbgSide::DB].x2) + b.dbfDbgSides[DbfDbgSide::DB].x1) / 2;
            const bool dbf = !s.gShown || (s.fShown && chance(0.5));
            const double lo = dbf ? m : b.dbfDbgSides[DbfDbgSide::DG].x2;
            const double hi = dbf ? b.dbfDbgSides[DbfDbgSide::BF].x2 : m;
            const double pick = uniform(0, 1);
            // The same draw also selects y below, so the cases combine: under 0.05 gives the left
            // edge at the top, under 0.1 the right edge at the top, under 0.15 the top alone, and
            // under 0.2 the bottom alone.
            const double x = pick < 0.05 ? lo : pick < 0.1 ? hi : uniform(lo - 5, hi + 5);
            const double top = h + 30, bottom = double(b.sides[Side::BC].y1) - 30;
            const double y = pick < 0.15 ? top : pick < 0.2 ? bottom : uniform(top - 5, bottom + 5);
            // Exact edges need the exact float; otherwise the pointer's own grid.
            return {Kind::Down, button, pick < 0.1 ? float(x) : grid(x), grid(y)};
        }
        return {Kind::Down, button, randomX(), randomY()};
    }

    // Picks an enabled control with a chance proportional to its weight, and returns its position
    // in kClickables. A disabled control keeps weight 0.
    std::optional<std::int16_t> pickClick(Lesson& l)
    {
        const bool de = l.board.de.visible;
        std::array<double, kClickables.size()> weights{};
        double total = 0;
        for (std::size_t i = 0; i < kClickables.size(); ++i) {
            const Clickable& c = kClickables[i];
            if (!l.controls.find(c.name, c.index)->enabled)
                continue;
            double w = 1;
            // While DE is hidden, little else can be used, so showing it gets a high weight. Once
            // it is shown, the same button returns to the initial screen, so it becomes rare, as
            // does the reset button.
            if (c.name == "segmentButton")
                w = de ? 0.3 : 8;
            else if (c.name == "resetButton")
                w = 0.3;
            else if (c.name == "constructFButton" || c.name == "constructGButton")
                w = 3;
            else if (c.name == "memoButton")
                w = 1.5;
            else if (c.name == "penOptions")
                w = 0.4;
            else if (c.name != "eraseDbfCopyButton" && c.name != "eraseDbgCopyButton")
                w = 2;
            weights[i] = w;
            total += w;
        }
        // Walks through the weights and takes each one off r until r falls inside one. With
        // weights 0.3, 3 and 1.5 and r at 3.5, the rest is 3.2, then 0.2, which picks the third.
        double r = uniform(0, total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] > 0 && r < weights[i])
                return std::int16_t(i);
            r -= weights[i];
        }
        // Reached when no control is enabled, or when rounding leaves a trace of r after the last
        // weight. Both callers then choose another kind of event.
        return std::nullopt;
    }

    std::mt19937_64 rng_;
    bool whole_;
    int width_, height_;
    // The pointer's last place and the vertical step of the present drag. They start inside the
    // board, so the first small move has somewhere to start.
    double x_ = 400, y_ = 300, vy_ = 0;
};

// Leaves the enclosing function with a message when the condition is false, so it works just in
// functions that return a string. The condition's own text comes before " | ", where invariantOf
// cuts it; rewording a condition renames the invariant. The details are evaluated only on failure.
// The do-while makes it one statement, so it can follow an if or a for without braces.
#define SOAK_REQUIRE(cond, details)                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::ostringstream soakOut_;                                                           \
            soakOut_.precision(9);                                                                 \
            soakOut_ << #cond << " | " << details;                                                 \
            return soakOut_.str();                                                                 \
        }                                                                                          \
    } while (false)

// Checks the invariants after each event. Event-based checks need the state before the event
// and the picture; the window soak, whose events the toolkit delivers, uses the rest.
class Checker {
public:
    // Takes the first snapshot, so the lesson must already be in the state that the first event
    // will meet. The picture is kept as a pointer and must outlive the checker; with none, the
    // picture checks are skipped.
    explicit Checker(const Lesson& l, const CountingPicture* picture = nullptr) : picture_(picture)
    {
        before(l);
        placed(l.board.de);
    }

    // Remembers what the next event's checks compare with.
    void before(const Lesson& l)
    {
        const auto& b = l.board;
        b_.state = l.state;
        b_.controls = l.controls;
        b_.de = b.de;
        b_.deVisible = b.de.visible;
        b_.dbfDbgSides = b.dbfDbgSides;
        b_.dbfCopy = b.dbfCopy.sides;
        b_.dbgCopy = b.dbgCopy.sides;
        b_.drawWidth = l.canvas.drawWidth;
        b_.hint1 = b.hintAd.visible;
        if (picture_) {
            b_.clears = picture_->clears;
            b_.segments = picture_->segments;
        }
    }

    // The failed invariant with its values, or an empty string. With the mouse: nothing is
    // dragged and no pen is down while no button is held.
    std::string after(const Lesson& l, const Event* e = nullptr, const Mouse* mouse = nullptr)
    {
        // Needs the mouse with this event already noted: after the last release held must be 0, or
        // a drag left on would pass unseen.
        if (mouse && mouse->held == 0)
            SOAK_REQUIRE(l.state.drag == Drag::None && !l.state.penDown,
                         "no button held, drag " << l.state.drag << " penDown " << l.state.penDown);
        const Line& de = l.board.de;
        // DE has just appeared, so it must be at its start place exactly, and the offsets and the
        // travelled distance are measured afresh from there.
        if (de.visible && !b_.deVisible) {
            SOAK_REQUIRE(de.x1 == 283 && de.y1 == 442 && de.x2 == 651 && de.y2 == 442,
                         "DE shown at " << ends(de));
            placed(de);
        } else {
            // Adds up the height DE has moved in either direction, because each step may round and
            // the allowed error in state grows with this sum.
            travel_ += std::abs(double(de.y1) - b_.de.y1);
        }
        // fresh and step both read the snapshot from before the event, so the new snapshot must be
        // taken after them. step is skipped when state has already failed, so the first broken
        // rule is the one reported.
        std::string failure = state(l, e && fresh(*e));
        if (failure.empty() && e)
            failure = step(l, *e);
        before(l);
        return failure;
    }

    double travel() const { return travel_; }

private:
    using Line = lesson::Line;
    using Label = lesson::Label;

    struct Before {
        lesson::LessonState state;
        lesson::Controls controls;
        Line de;
        bool deVisible = false;
        bool hint1 = false;
        decltype(lesson::Board::dbfDbgSides) dbfDbgSides;
        std::array<Line, 3> dbfCopy, dbgCopy;
        int drawWidth = 0;
        int clears = 0;
        long segments = 0;
    };

    static std::string ends(const Line& l)
    {
        std::ostringstream o;
        o.precision(9);
        o << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
        return o.str();
    }
    // The x at height y on the line through two points, which must differ in height. For AB at 442
    // it is 600 + 275 * (-476) / 413 = 283.05.
    static double xOn(double y, double ax, double ay, double bx, double by)
    {
        return ax + (y - ay) * (bx - ax) / (by - ay);
    }
    static bool near(double a, double b, double tolerance = 1e-3) { return std::abs(a - b) <= tolerance; }
    // Compares exactly and ignores visibility and colour. It serves where coordinates must have
    // been copied or left alone, so that no rounding can excuse a difference.
    static bool same(const Line& a, const Line& b)
    {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    }
    static bool startsAt(const Line& l, double x, double y) { return l.x1 == x && l.y1 == y; }
    static bool endsAt(const Line& l, double x, double y) { return l.x2 == x && l.y2 == y; }
    // Rounds towards minus infinity, while integer division in C++ rounds towards zero: -5 over 10
    // gives -1 here, not 0.
    static int floorDiv(int a, int b) { return int(std::floor(double(a) / b)); }

    // The start ends are whole pixels and so lie slightly off the sides: D by about -0.05 and E by
    // about 0.39. A drag should preserve these offsets, so they become the reference for state.
    void placed(const Line& de)
    {
        offD_ = de.x1 - xOn(de.y1, 600, 167, 124, 580);
        offE_ = de.x2 - xOn(de.y2, 600, 167, 676, 580);
        travel_ = 0;
    }

    // Whether this event recomputed every length from DE: a step of the DE drag.
    bool fresh(const Event& e) const
    {
        return e.kind == Kind::Move && !b_.state.memoOn && b_.state.drag == Drag::SegmentDE;
    }

    // Reads a label and writes it back, so a text in any other form than the lesson's own fails
    // even if it can be parsed. tenths is set just on success; an empty result means success.
    static std::string lengthText(const Label& label, int& tenths)
    {
        const auto value = lesson::readLength(label.text);
        SOAK_REQUIRE(value.has_value(), "text \"" << label.text << "\"");
        SOAK_REQUIRE(lesson::lengthText(*value) == label.text, "text \"" << label.text << "\"");
        tenths = *value;
        return {};
    }

    // What depends only on the lesson as it stands.
    std::string state(const Lesson& l, bool freshLengths) const
    {
        const auto& b = l.board;
        const auto& s = l.state;
        const auto& c = l.controls;
        const Line& de = b.de;

        // A return inside the visitor would leave only the visitor, so the first bad shape is
        // noted here and reported after the walk.
        std::string bad;
        lesson::forEachShape(b, [&](const auto& shape) {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, Line>) {
                if (!(std::isfinite(shape.x1) && std::isfinite(shape.y1) && std::isfinite(shape.x2) &&
                      std::isfinite(shape.y2)) && bad.empty())
                    bad = "line " + ends(shape);
            } else if (!(std::isfinite(shape.left) && std::isfinite(shape.top)) && bad.empty()) {
                bad = "label " + shape.text;
            }
        });
        SOAK_REQUIRE(bad.empty(), "coordinate not finite: " << bad);
        SOAK_REQUIRE(std::isfinite(s.lastX) && std::isfinite(s.lastY), s.lastX << ", " << s.lastY);

        SOAK_REQUIRE(s.a.x == 600 && s.a.y == 167 && s.b.x == 124 && s.b.y == 580 && s.c.x == 676 && s.c.y == 580,
                     "vertices moved");
        SOAK_REQUIRE(startsAt(b.sides[Side::AB], 600, 167) && endsAt(b.sides[Side::AB], 124, 580) &&
                         startsAt(b.sides[Side::BC], 124, 580) && endsAt(b.sides[Side::BC], 676, 580) &&
                         startsAt(b.sides[Side::CA], 676, 580) && endsAt(b.sides[Side::CA], 600, 167),
                     "sides moved");
        for (int i = 0; i < 3; ++i)
            SOAK_REQUIRE(b.sides.items[std::size_t(i)].visible && b.vertexLetters.items[std::size_t(i)].visible, "triangle hidden, side " << i);

        // DE: horizontal, its ends sliding along AB and AC.
        SOAK_REQUIRE(de.y1 == de.y2, "DE " << ends(de));
        // A float between 1024 and 2048 has steps of about 0.00012, and each drag step can add
        // such an error. After 100 pixels of travel the limit is 0.001 + 0.05 = 0.051.
        const double tolerance = 1e-3 + 5e-4 * travel_; // single-precision steps, |x| < 2048
        const double offD = de.x1 - xOn(de.y1, 600, 167, 124, 580);
        const double offE = de.x2 - xOn(de.y2, 600, 167, 676, 580);
        SOAK_REQUIRE(near(offD, offD_, tolerance), "D off line AB by " << offD - offD_ << ", tolerance "
                                                   << tolerance << ", DE " << ends(de));
        SOAK_REQUIRE(near(offE, offE_, tolerance), "E off line AC by " << offE - offE_ << ", tolerance "
                                                   << tolerance << ", DE " << ends(de));

        // Lengths: exact texts in tenths that keep the lesson's proportions.
        const auto& n = b.lengthNumbers;
        int ad = 0, ae = 0, db = 0, ec = 0;
        for (auto [label, value] : {std::pair{Length::AD, &ad}, {Length::AE, &ae}, {Length::DB, &db}, {Length::EC, &ec}})
            if (auto f = lengthText(n[label], *value); !f.empty())
                return "lengthNumbers[" + std::to_string(int(label)) + "]: " + f;
        SOAK_REQUIRE(n[Length::AB].text == "9" && n[Length::AC].text == "6", n[Length::AB].text << ", " << n[Length::AC].text);
        // AD is one and a half times AE, rounded half up in tenths: AE 40 gives (600 + 5) / 10 =
        // 60, and AE 27 gives 410 / 10 = 41.
        SOAK_REQUIRE(ae >= 0 && ad == floorDiv(15 * ae + 5, 10), "AE " << ae << " AD " << ad);
        // DB and EC are recomputed by "長さ２" and the drag only, so they hold while shown, at
        // every height of DE.
        if (n[Length::DB].visible || freshLengths)
            SOAK_REQUIRE(db == 90 - ad && ec == 60 - ae,
                         "AD " << ad << " DB " << db << " AE " << ae << " EC " << ec << " E.y " << de.y2);
        if (n[Length::AE].visible || freshLengths) {
            const double ex = double(de.x2) - s.a.x, ey = double(de.y2) - s.a.y;
            // Seven pixels make one tenth. At the start E is 51 right of A and 275 below it, a
            // distance of 279.7, so 39.96 + 0.5 is cut to 40 tenths. DB and EC are then 90 - 60 =
            // 30 and 60 - 40 = 20.
            const int measured = int(std::floor(std::sqrt(ex * ex + ey * ey) / 7 + 0.5));
            SOAK_REQUIRE(ae == measured, "AE " << ae << " for E at " << de.x2 << ", " << de.y2);
            const Label& nad = n[Length::AD];
            const Label& nae = n[Length::AE];
            // The label lies left of AD, so a text with a decimal point, being wider, must start
            // further left to keep clear of the line.
            const double left = (double(s.a.x) + de.x1) / 2 - (nad.text.find('.') == std::string::npos ? 33 : 58);
            SOAK_REQUIRE(near(nad.left, left) && near(nad.top, (double(s.a.y) + de.y1) / 2 - 20),
                         "AD at " << nad.left << ", " << nad.top);
            SOAK_REQUIRE(near(nae.left, (double(s.a.x) + de.x2) / 2 + 5) &&
                             near(nae.top, (double(s.a.y) + de.y2) / 2 - 20),
                         "AE at " << nae.left << ", " << nae.top);
        }

        // The flags and what each one enables.
        SOAK_REQUIRE(int(s.drag) >= 0 && int(s.drag) <= 3, s.drag);
        SOAK_REQUIRE(!s.penDown || s.memoOn, "pen down outside memo mode");
        SOAK_REQUIRE(s.drag == Drag::None || !s.memoOn, "drag " << s.drag << " in memo mode");
        SOAK_REQUIRE((!s.fShown && !s.gShown) || de.visible, "construction without DE");
        SOAK_REQUIRE(c.resetButton.enabled && c.quitButton.enabled && c.memoButton.enabled && c.segmentButton.enabled,
                     "an always-usable button disabled");
        SOAK_REQUIRE(c.hint2Button.enabled == (s.fShown), "Hint2 " << c.hint2Button.enabled << " fShown " << s.fShown);
        SOAK_REQUIRE(c.hint3Button.enabled == (s.gShown), "Hint3 " << c.hint3Button.enabled << " gShown " << s.gShown);
        for (const auto* control : {&c.hint1Button, &c.constructFButton, &c.constructGButton, &c.wholeLengthsBox, &c.partLengthsBox})
            SOAK_REQUIRE(control->enabled == de.visible, "Hint1/DF/BG/check boxes vs DE " << de.visible);
        for (const auto& entry : c.penOptions)
            SOAK_REQUIRE(entry.enabled == (s.memoOn), "palette vs memoOn " << s.memoOn);
        // The erase button goes with the copy, not with the construction: a copy may stay on the
        // board after its triangle has been switched off.
        SOAK_REQUIRE(c.eraseDbfCopyButton.enabled == b.dbfCopy.sides[0].visible, "eraseDbfCopyButton vs DBF copy");
        SOAK_REQUIRE(c.eraseDbgCopyButton.enabled == b.dbgCopy.sides[0].visible, "eraseDbgCopyButton vs DBG copy");
        for (const auto* box : {&c.wholeLengthsBox, &c.partLengthsBox})
            SOAK_REQUIRE(box->enabled || !box->checked, "check box " << box->checked);
        int selected = 0;
        for (const auto& entry : c.penOptions)
            selected += entry.checked;
        SOAK_REQUIRE(selected == 1, selected << " palette entries selected");
        // Palette colour number and line width for each entry, in the order of penOptions. The
        // last four repeat the first four colours at twice the width.
        static constexpr std::array<std::pair<int, int>, 8> pens{
            {{12, 3}, {14, 3}, {9, 3}, {2, 10}, {12, 6}, {14, 6}, {9, 6}, {2, 20}}};
        const auto colourText = [](lesson::Colour c) {
            return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        };
        const auto pen = pens[std::size_t(c.selectedPen())];
        SOAK_REQUIRE(s.penColour == lesson::paletteColour(pen.first) && l.canvas.drawWidth == pen.second,
                     "pen " << colourText(s.penColour) << "/" << l.canvas.drawWidth << " for entry " << c.selectedPen());
        // DE changes colour while it is held, so a drag that ended without restoring it fails
        // here.
        SOAK_REQUIRE(de.colour == lesson::paletteColour(s.drag == Drag::SegmentDE ? 13 : 12), "DE colour, drag " << s.drag);

        // Shapes shown together.
        for (const auto* shape : {&b.parallelArrows[Arrow::BcLower], &b.parallelArrows[Arrow::BcUpper], &b.parallelArrows[Arrow::DeLower], &b.parallelArrows[Arrow::DeUpper]})
            SOAK_REQUIRE(shape->visible == de.visible, "a parallel mark vs DE");
        SOAK_REQUIRE(b.deLetters[DeEnd::D].visible == de.visible && b.deLetters[DeEnd::E].visible == de.visible, "D, E vs DE");
        SOAK_REQUIRE(b.hintAd.visible == b.hintEa.visible && (!b.hintAd.visible || de.visible), "Hint1");
        const bool df = s.fShown, bg = s.gShown;
        SOAK_REQUIRE(b.letterF.visible == df && b.dbfDbgSides[DbfDbgSide::FD].visible == df, "F vs fShown");
        SOAK_REQUIRE(b.letterG.visible == bg && b.dbfDbgSides[DbfDbgSide::GB].visible == bg && b.thickDg.visible == bg, "G vs gShown");
        // This holds in one direction only: the four strokes on CA appear together and need DF or
        // BG, but a construction does not demand them.
        const auto& onCa = b.doubleArrows[DoubleArrow::OnCa];
        for (std::size_t i = 0; i < 4; ++i) {
            SOAK_REQUIRE(b.doubleArrows[DoubleArrow::OnDf][i].visible == df, "mark on DF vs fShown");
            SOAK_REQUIRE(b.doubleArrows[DoubleArrow::OnBg][i].visible == bg, "mark on BG vs gShown");
            SOAK_REQUIRE(onCa[i].visible == onCa[0].visible && (!onCa[0].visible || df || bg), "mark on CA");
        }
        SOAK_REQUIRE((!b.dbfDbgSides[DbfDbgSide::BF].visible || df) && (!b.dbfDbgSides[DbfDbgSide::DG].visible || bg), "hint 2 or 3 without F or G");
        // DB is a side of both triangles, so it may be shown as long as either hint is on.
        SOAK_REQUIRE(!b.dbfDbgSides[DbfDbgSide::DB].visible || b.dbfDbgSides[DbfDbgSide::BF].visible || b.dbfDbgSides[DbfDbgSide::DG].visible, "DB alone");
        const bool one = c.wholeLengthsBox.checked, two = c.partLengthsBox.checked;
        // AD and AE belong to both sets of lengths, so either box shows them. AB and AC go with
        // the first box alone, DB and EC with the second.
        SOAK_REQUIRE(n[Length::AB].visible == one && n[Length::AC].visible == one && n[Length::DB].visible == two &&
                         n[Length::EC].visible == two && n[Length::AD].visible == (one || two) &&
                         n[Length::AE].visible == (one || two),
                     "length labels vs check boxes " << one << two);
        for (const auto& brace : b.braces)
            SOAK_REQUIRE(brace.visible == one, "brace vs 長さ１");
        for (int i = 0; i < 3; ++i) {
            SOAK_REQUIRE(b.dbfCopy.sides[i].visible == b.dbfCopy.sides[0].visible && b.dbfCopy.letters[i].visible == b.dbfCopy.sides[0].visible,
                         "DBF copy partly shown");
            SOAK_REQUIRE(b.dbgCopy.sides[i].visible == b.dbgCopy.sides[0].visible && b.dbgCopy.letters[i].visible == b.dbgCopy.sides[0].visible,
                         "DBG copy partly shown");
        }

        // Shapes that follow DE.
        if (de.visible) {
            const double mx = (double(de.x1) + de.x2) / 2;
            for (Arrow i : {Arrow::DeLower, Arrow::DeUpper}) {
                const Line& stroke = b.parallelArrows[i];
                SOAK_REQUIRE(near(stroke.x1, mx) && stroke.y1 == de.y1 && near(stroke.x2, mx - 20) &&
                                 near(stroke.y2, de.y1 + (i == Arrow::DeLower ? 10 : -10)),
                             "mark on DE " << ends(stroke) << " for DE " << ends(de));
            }
            SOAK_REQUIRE(near(b.deLetters[DeEnd::D].left, de.x1 - 20.0) && near(b.deLetters[DeEnd::D].top, de.y1 - 35.0) &&
                             near(b.deLetters[DeEnd::E].left, de.x2 + 5.0) && near(b.deLetters[DeEnd::E].top, de.y2 - 35.0),
                         "letters D, E off DE " << ends(de));
        }
        if (b.hintAd.visible)
            SOAK_REQUIRE(startsAt(b.hintAd, 600, 167) && endsAt(b.hintAd, de.x1, de.y1) &&
                             startsAt(b.hintEa, de.x2, de.y2) && endsAt(b.hintEa, 600, 167),
                         "AD " << ends(b.hintAd) << " EA " << ends(b.hintEa) << " DE " << ends(de));
        // The horizontal run of a line parallel to AC from DE's height down to BC. At 442 it is 76
        // * 138 / 413 = 25.39, so F lies at 283 + 25.39 = 308.39 and G at 124 - 25.39 = 98.61.
        const double shift = (600.0 - 676) * (580 - double(de.y1)) / (167.0 - 580);
        if (df || bg)
            SOAK_REQUIRE(startsAt(b.dbfDbgSides[DbfDbgSide::DB], de.x1, de.y1) && endsAt(b.dbfDbgSides[DbfDbgSide::DB], 124, 580), "DB " << ends(b.dbfDbgSides[DbfDbgSide::DB]));
        if (df) {
            const Line& bf = b.dbfDbgSides[DbfDbgSide::BF];
            SOAK_REQUIRE(startsAt(bf, 124, 580) && bf.y2 == 580 && near(bf.x2, de.x1 + shift),
                         "BF " << ends(bf) << " for DE " << ends(de));
            SOAK_REQUIRE(startsAt(b.dbfDbgSides[DbfDbgSide::FD], bf.x2, 580) && endsAt(b.dbfDbgSides[DbfDbgSide::FD], de.x1, de.y1), "FD " << ends(b.dbfDbgSides[DbfDbgSide::FD]));
            // F's letter takes its x straight from BF's end, so the comparison is exact; the
            // letter G has an offset and gets a tolerance.
            SOAK_REQUIRE(b.letterF.left == bf.x2 && b.letterF.top == 585, "F at " << b.letterF.left << ", " << b.letterF.top);
            SOAK_REQUIRE(near(b.doubleArrows[DoubleArrow::OnDf][0].x1, (double(bf.x2) + de.x1) / 2) && near(b.doubleArrows[DoubleArrow::OnDf][0].y1, (580.0 + de.y1) / 2),
                         "mark on DF " << ends(b.doubleArrows[DoubleArrow::OnDf][0]));
        }
        if (bg) {
            const Line& dg = b.dbfDbgSides[DbfDbgSide::DG];
            SOAK_REQUIRE(startsAt(dg, de.x1, de.y1) && dg.y2 == de.y1 && near(dg.x2, 124 - shift),
                         "DG " << ends(dg) << " for DE " << ends(de));
            SOAK_REQUIRE(startsAt(b.dbfDbgSides[DbfDbgSide::GB], dg.x2, dg.y2) && endsAt(b.dbfDbgSides[DbfDbgSide::GB], 124, 580), "GB " << ends(b.dbfDbgSides[DbfDbgSide::GB]));
            SOAK_REQUIRE(same(b.thickDg, dg), "thick DG " << ends(b.thickDg) << " vs " << ends(dg));
            SOAK_REQUIRE(near(b.letterG.left, dg.x2 - 40.0) && near(b.letterG.top, dg.y2 - 15.0),
                         "G at " << b.letterG.left << ", " << b.letterG.top);
        }

        // Copies stay whole triangles however they are dragged.
        const auto& f = b.dbfCopy.sides;
        // The sides run head to tail, D to B, B to F and F to D. Shared corners must be equal to
        // the last bit, so both lines at a corner have to move by the same rounded step. This
        // holds for a hidden copy too.
        SOAK_REQUIRE(startsAt(f[1], f[0].x2, f[0].y2) && startsAt(f[2], f[1].x2, f[1].y2) &&
                         endsAt(f[2], f[0].x1, f[0].y1) && f[1].y1 == f[1].y2,
                     "DBF copy " << ends(f[0]) << ends(f[1]) << ends(f[2]));
        const auto& g = b.dbgCopy.sides;
        // Here the order differs: D to B, D to G, G to B. The second side therefore starts where
        // the first starts, and the third ends where the first ends.
        SOAK_REQUIRE(startsAt(g[1], g[0].x1, g[0].y1) && startsAt(g[2], g[1].x2, g[1].y2) &&
                         endsAt(g[2], g[0].x2, g[0].y2) && g[1].y1 == g[1].y2,
                     "DBG copy " << ends(g[0]) << ends(g[1]) << ends(g[2]));
        return {};
    }

    static bool initialScreenShapes(const lesson::Board& b)
    {
        bool ok = true;
        // Shapes are recognised by their address. The built-in < gives no dependable order for
        // pointers into different arrays, while std::less does.
        const std::less<const void*> before;
        lesson::forEachShape(b, [&](const auto& shape) {
            const void* p = &shape;
            const bool line1 = !before(p, &b.sides.items.front()) && !before(&b.sides.items.back(), p);
            const bool label2 = !before(p, &b.vertexLetters.items.front()) && !before(&b.vertexLetters.items.back(), p);
            if (shape.visible && !line1 && !label2)
                ok = false;
        });
        return ok;
    }

    // What this event should have done, from the state before it.
    std::string step(const Lesson& l, const Event& e) const
    {
        const auto& b = l.board;
        const auto& s = l.state;
        const auto& was = b_.state;
        const Clickable* clicked = e.kind == Kind::Click ? &kClickables[std::size_t(e.code)] : nullptr;
        // Three events lead to the initial screen: the reset button, the segment button while DE
        // was shown, and a press of the right button. The snapshot decides the second, since DE is
        // already hidden by now.
        const bool reset = (clicked && (clicked->name == "resetButton" || (clicked->name == "segmentButton" && b_.deVisible))) ||
                           (e.kind == Kind::Down && e.code == kRight);
        if (reset) {
            SOAK_REQUIRE(initialScreenShapes(b), "more than triangle ABC shown after the initial screen");
            SOAK_REQUIRE(s.drag == Drag::None && !s.fShown && !s.gShown && !s.memoOn && !s.penDown,
                         "modes left on by the initial screen");
            SOAK_REQUIRE(!l.controls.wholeLengthsBox.checked && !l.controls.partLengthsBox.checked, "check box left on");
            // The chosen pen outlives a return to the initial screen, although memo mode itself
            // ends.
            SOAK_REQUIRE(s.penColour == was.penColour && l.canvas.drawWidth == b_.drawWidth &&
                             l.controls.selectedPen() == b_.controls.selectedPen(),
                         "pen changed by the initial screen");
            if (picture_)
                SOAK_REQUIRE(picture_->clears == b_.clears + 1 && picture_->segments == 0, "picture not cleared");
        }
        if (picture_ && !reset) {
            // The state before the move counts: a stroke needs memo mode and a pen already down.
            // Any other event that is no reset must leave the picture as it was.
            const bool draws = e.kind == Kind::Move && was.memoOn && was.penDown;
            SOAK_REQUIRE(picture_->clears == b_.clears, "picture cleared");
            SOAK_REQUIRE(picture_->segments == b_.segments + (draws ? 1 : 0),
                         "memo segments " << b_.segments << " -> " << picture_->segments);
            const auto& seg = picture_->last;
            // The stroke must join the previously stored position to the new one, with the pen as
            // it was before the event, or a memo line would show gaps.
            if (draws)
                SOAK_REQUIRE(seg.x1 == was.lastX && seg.y1 == was.lastY && seg.x2 == e.x && seg.y2 == e.y &&
                                 seg.colour == was.penColour && seg.width == b_.drawWidth,
                             "stroke (" << seg.x1 << ", " << seg.y1 << ")-(" << seg.x2 << ", " << seg.y2 << ")");
        }

        switch (e.kind) {
        case Kind::Up:
            SOAK_REQUIRE(s.drag == Drag::None && !s.penDown, "after release drag " << s.drag << " penDown " << s.penDown);
            // A release must not store its position. The next press sets it, so a drag is measured
            // from a press or a move.
            SOAK_REQUIRE(s.lastX == was.lastX && s.lastY == was.lastY, "release stored the position");
            break;
        case Kind::Down: {
            SOAK_REQUIRE(s.lastX == e.x && s.lastY == e.y, "press not stored");
            // A right press ends a drag, while the middle and fourth buttons leave one started by
            // another button running.
            if (e.code != kLeft)
                SOAK_REQUIRE(s.drag == (e.code == kRight ? Drag::None : was.drag), "drag " << s.drag);
            if (e.code == kLeft && was.memoOn)
                SOAK_REQUIRE(s.penDown && s.drag == was.drag, "pen not down");
            if (e.code == kLeft && !was.memoOn) {
                const float h = b_.de.y1;
                // The lesson decides in single precision, so the limits are rounded to float here
                // as well. With DE at 442, y from 422 up to but not including 462 grabs it. A
                // press that hits nothing keeps an earlier drag, which can exist if another button
                // is held.
                Drag expected = float(h - 20) <= e.y && e.y < float(h + 20) ? Drag::SegmentDE : was.drag;
                const auto& src = b_.dbfDbgSides;
                // The triangles can be grabbed from 30 below DE to 30 above BC, 472 up to 550 at
                // the start, so this area does not meet the band of DE. The middle of DB, at 203.5
                // there, counts for DBF.
                if (float(h + 30) <= e.y && e.y < float(580 - 30)) {
                    const float m = float((double(src[DbfDbgSide::DB].x2) + src[DbfDbgSide::DB].x1) / 2);
                    if (m <= e.x && e.x < src[DbfDbgSide::BF].x2 && was.fShown)
                        expected = Drag::DbfCopy;
                    else if (src[DbfDbgSide::DG].x2 <= e.x && e.x < m && was.gShown)
                        expected = Drag::DbgCopy;
                }
                SOAK_REQUIRE(s.drag == expected, "drag " << s.drag << ", expected " << expected);
                if (expected == Drag::DbfCopy)
                    for (auto [i, j] : {std::pair{0, DbfDbgSide::DB}, {1, DbfDbgSide::BF}, {2, DbfDbgSide::FD}})
                        SOAK_REQUIRE(same(b.dbfCopy.sides[std::size_t(i)], b.dbfDbgSides[j]) && b.dbfCopy.sides[std::size_t(i)].visible, "DBF copy lifted as " << ends(b.dbfCopy.sides[std::size_t(i)]));
                if (expected == Drag::DbgCopy)
                    for (auto [i, j] : {std::pair{0, DbfDbgSide::DB}, {1, DbfDbgSide::DG}, {2, DbfDbgSide::GB}})
                        SOAK_REQUIRE(same(b.dbgCopy.sides[std::size_t(i)], b.dbfDbgSides[j]) && b.dbgCopy.sides[std::size_t(i)].visible, "DBG copy lifted as " << ends(b.dbgCopy.sides[std::size_t(i)]));
            }
            break;
        }
        case Kind::Move:
            if (!was.memoOn && was.drag == Drag::None) {
                // The whole state is compared, so even the stored position must stay unchanged
                // when the pointer merely passes over the board.
                SOAK_REQUIRE(s == was && same(b.de, b_.de), "a move with nothing held changed the lesson");
                break;
            }
            SOAK_REQUIRE(s.lastX == e.x && s.lastY == e.y, "move not stored");
            // The height is compared exactly: the pointer's step is formed in double and rounded
            // once. Rounding in another order could differ in the last bit.
            if (!was.memoOn && was.drag == Drag::SegmentDE)
                SOAK_REQUIRE(b.de.y1 == float(b_.de.y1 + (double(e.y) - was.lastY)),
                             "DE moved to " << b.de.y1 << " from " << b_.de.y1);
            break;
        case Kind::Click:
            // A click first ends what the board held, as a release would.
            SOAK_REQUIRE(s.drag == Drag::None && !s.penDown, "after a click drag " << s.drag << " penDown " << s.penDown);
            if (clicked->name == "constructFButton")
                SOAK_REQUIRE(s.fShown != was.fShown, "ＤＦ did not toggle");
            if (clicked->name == "constructGButton")
                SOAK_REQUIRE(s.gShown != was.gShown, "ＢＧ did not toggle");
            if (clicked->name == "memoButton")
                SOAK_REQUIRE(s.memoOn != was.memoOn, "メモ did not toggle");
            if (clicked->name == "hint1Button")
                SOAK_REQUIRE(b.hintAd.visible != b_.hint1, "Hint1 did not toggle");
            if (clicked->name == "hint2Button")
                SOAK_REQUIRE(b.dbfDbgSides[DbfDbgSide::BF].visible != b_.dbfDbgSides[DbfDbgSide::BF].visible, "Hint2 did not toggle");
            if (clicked->name == "hint3Button")
                SOAK_REQUIRE(b.dbfDbgSides[DbfDbgSide::DG].visible != b_.dbfDbgSides[DbfDbgSide::DG].visible, "Hint3 did not toggle");
            if (clicked->name == "eraseDbfCopyButton")
                SOAK_REQUIRE(!b.dbfCopy.sides[0].visible, "DBF copy not erased");
            if (clicked->name == "eraseDbgCopyButton")
                SOAK_REQUIRE(!b.dbgCopy.sides[0].visible, "DBG copy not erased");
            if (clicked->name == "penOptions")
                SOAK_REQUIRE(l.controls.selectedPen() == clicked->index && s.memoOn,
                             "palette entry " << clicked->index);
            break;
        }

        // A copy moves only while it is dragged, by the pointer's movement.
        const bool dragsF = e.kind == Kind::Move && !was.memoOn && was.drag == Drag::DbfCopy;
        const bool dragsG = e.kind == Kind::Move && !was.memoOn && was.drag == Drag::DbgCopy;
        // A press that lifts a copy puts it back onto its triangle, so the rule that copies stay
        // still does not apply to that event. The checks for the press cover it.
        const bool lifted = e.kind == Kind::Down && (s.drag == Drag::DbfCopy || s.drag == Drag::DbgCopy);
        // These are meaningful for moves only; a click carries no position, but then neither copy
        // counts as dragged and the values go unused.
        const double dx = double(e.x) - was.lastX, dy = double(e.y) - was.lastY;
        for (auto [copy, old, drags] : {std::tuple{&b.dbfCopy.sides, &b_.dbfCopy, dragsF}, {&b.dbgCopy.sides, &b_.dbgCopy, dragsG}}) {
            for (int i = 0; i < 3 && !lifted; ++i) {
                const Line& now = (*copy)[std::size_t(i)];
                const Line& then = (*old)[std::size_t(i)];
                if (drags)
                    SOAK_REQUIRE(near(now.x1, then.x1 + dx) && near(now.y1, then.y1 + dy) &&
                                     near(now.x2, then.x2 + dx) && near(now.y2, then.y2 + dy),
                                 "copy dragged from " << ends(then) << " to " << ends(now) << " by " << dx << ", " << dy);
                else
                    SOAK_REQUIRE(same(now, then), "copy moved from " << ends(then) << " to " << ends(now));
            }
        }
        return {};
    }

    // Not owned, and null when the events come from a real toolkit window.
    const CountingPicture* picture_;
    Before b_;
    double offD_ = 0, offE_ = 0, travel_ = 0;
};

#undef SOAK_REQUIRE

struct Failure {
    std::size_t index; // of the event after which an invariant failed
    std::string what;
};

// Runs events on a fresh lesson. Returns the first failure; an event the mouse or the
// controls would not allow makes the sequence impossible, reported as no failure.
inline std::optional<Failure> replay(std::span<const Event> events, bool* possible = nullptr,
                                     std::size_t* replayed = nullptr)
{
    CountingPicture picture;
    Lesson l(picture);
    // The lesson is loaded before the checker is made, so its first snapshot and DE's offsets
    // describe the loaded screen.
    l.load();
    Checker checker(l, &picture);
    Mouse mouse;
    if (possible)
        *possible = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        // Counts the event before it is tried, so a refused event is included. shrink charges this
        // number to its budget.
        if (replayed)
            *replayed = i + 1;
        // Must be asked before the event is applied, since the event itself can disable the
        // control or change what is held.
        if (!mouse.allows(l, e)) {
            if (possible)
                *possible = false;
            return std::nullopt;
        }
        apply(l, e);
        mouse.note(e);
        if (auto what = checker.after(l, &e, &mouse); !what.empty())
            return Failure{i, what};
    }
    return std::nullopt;
}

// The invariant's name, so that shrinking keeps to the same fault.
inline std::string_view invariantOf(const std::string& what)
{
    // Without a separator find returns npos, and the whole text is the name. The result points
    // into the given string, which must outlive it.
    return std::string_view(what).substr(0, what.find(" | "));
}

// Removes events while the same invariant still fails: chunks, largest first, then each press
// with its release, then single events, until nothing more goes. Bounded by a fixed number of
// replayed events so that a late failure still reports promptly.
inline std::vector<Event> shrink(std::vector<Event> events, const std::string& what,
                                 long long budget = 60'000'000)
{
    const std::string_view name = invariantOf(what);
    // Replays the run without the dropped events and keeps the shorter run if the same invariant
    // fails. The indices must be ascending, because one pass compares just the next of them. An
    // impossible run gives no failure and so counts as a miss. Every try lowers the budget, also
    // an unsuccessful one.
    auto tryWithout = [&](std::vector<std::size_t> drop) {
        std::vector<Event> candidate;
        candidate.reserve(events.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (next < drop.size() && drop[next] == i) {
                ++next;
                continue;
            }
            candidate.push_back(events[i]);
        }
        std::size_t replayed = 0;
        const auto failure = replay(candidate, nullptr, &replayed);
        budget -= (long long)replayed;
        if (!failure || invariantOf(failure->what) != name)
            return false;
        // Events after the failing one cannot matter, so each success also cuts the tail.
        candidate.resize(failure->index + 1);
        events = std::move(candidate);
        return true;
    };
    auto range = [](std::size_t from, std::size_t count) {
        std::vector<std::size_t> r(count);
        for (std::size_t i = 0; i < count; ++i)
            r[i] = from + i;
        return r;
    };
    // Most of a long run is history that a later click makes irrelevant: try starting there.
    for (std::size_t i = events.size(); i-- > 1 && budget > 0;)
        if (events[i].kind == Kind::Click && tryWithout(range(0, i)))
            break;
    for (bool progress = true; progress && budget > 0;) {
        progress = false;
        // The chunk size halves down to single events. After a success start stays put, because
        // later events have slid into the gap; after a miss it moves on by one chunk. The limit is
        // read anew each time, as the list shrinks.
        for (std::size_t chunk = events.size() / 2; chunk >= 1 && budget > 0; chunk /= 2)
            for (std::size_t start = 0; start + chunk <= events.size() && budget > 0;)
                if (tryWithout(range(start, chunk)))
                    progress = true;
                else
                    start += chunk;
        for (std::size_t i = 0; i < events.size() && budget > 0; ++i) {
            if (events[i].kind != Kind::Down)
                continue;
            // Dropping a press alone would leave a release of a button that is not held, which
            // replay refuses as impossible. The first later release of the same button therefore
            // goes with it, if there is one.
            std::size_t j = i + 1;
            while (j < events.size() && !(events[j].kind == Kind::Up && events[j].code == events[i].code))
                ++j;
            std::vector<std::size_t> pair{i};
            if (j < events.size())
                pair.push_back(j);
            if (tryWithout(pair)) {
                progress = true;
                // The next event has moved into this place, so i is stepped back to try it. At 0
                // the unsigned value wraps round and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    return events;
}

// The seed: LESSON_SOAK_SEED when set, else a fixed one.
inline std::uint64_t seedFromEnvironment(std::uint64_t fallback)
{
    if (const char* text = std::getenv("LESSON_SOAK_SEED"); text && *text)
        return std::strtoull(text, nullptr, 0);
    return fallback;
}

} // namespace soak
