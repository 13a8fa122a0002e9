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

inline constexpr int kBoardWidth = 817;
inline constexpr int kBoardHeight = 641;

// The controls a soak may click; "終了" is left out since it ends the program.
struct Clickable {
    std::string_view name;
    int index;
};
inline constexpr std::array<Clickable, 20> kClickables{{
    {"Command1", -1}, {"Command3", -1},  {"Command4", -1},  {"Command5", -1}, {"Command6", -1},
    {"Command7", -1}, {"Command8", -1},  {"Command9", -1},  {"Command10", -1}, {"Command11", -1},
    {"Check1", -1},   {"Check2", -1},    {"Option1", 0},    {"Option1", 1},   {"Option1", 2},
    {"Option1", 3},   {"Option1", 4},    {"Option1", 5},    {"Option1", 6},   {"Option1", 7},
}};

enum class Kind : std::uint8_t { Click, Down, Move, Up };

struct Event {
    Kind kind;
    std::int16_t code; // Click: index into kClickables; Down, Up: the button
    float x = 0, y = 0;
};

inline std::string describe(const Event& e)
{
    std::ostringstream o;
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
// the pointer, so controls cannot be clicked and events off the board still reach it.
struct Mouse {
    int held = 0;

    bool allows(Lesson& l, const Event& e) const
    {
        switch (e.kind) {
        case Kind::Click: {
            const Clickable& c = kClickables[std::size_t(e.code)];
            return held == 0 && l.controls.find(c.name, c.index)->Enabled;
        }
        case Kind::Down: return (held & e.code) == 0 && (held != 0 || onBoard(e.x, e.y));
        case Kind::Move: return held != 0 || onBoard(e.x, e.y);
        case Kind::Up: return (held & e.code) != 0;
        }
        return false;
    }
    void note(const Event& e)
    {
        if (e.kind == Kind::Down)
            held |= e.code;
        else if (e.kind == Kind::Up)
            held &= ~e.code;
    }
};

// Runs one event as the toolkit would call the handlers.
inline void apply(Lesson& l, const Event& e, int held)
{
    switch (e.kind) {
    case Kind::Click: {
        const Clickable& c = kClickables[std::size_t(e.code)];
        using Click = void (Lesson::*)();
        static constexpr std::array<Click, 12> clicks{
            &Lesson::Command1_Click, &Lesson::Command3_Click,  &Lesson::Command4_Click,
            &Lesson::Command5_Click, &Lesson::Command6_Click,  &Lesson::Command7_Click,
            &Lesson::Command8_Click, &Lesson::Command9_Click,  &Lesson::Command10_Click,
            &Lesson::Command11_Click, &Lesson::Check1_Click, &Lesson::Check2_Click,
        };
        if (c.name == "Option1") {
            l.controls.SelectOption(c.index);
            l.Option1_Click(std::int16_t(c.index));
            return;
        }
        if (c.name.starts_with("Check")) {
            auto& box = *l.controls.find(c.name, c.index);
            box.Value = 1 - box.Value;
        }
        (l.*clicks[std::size_t(e.code)])();
        return;
    }
    case Kind::Down: l.gamen_MouseDown(e.code, 0, e.x, e.y); return;
    case Kind::Move: l.gamen_MouseMove(std::int16_t(held), 0, e.x, e.y); return;
    case Kind::Up: l.gamen_MouseUp(e.code, 0, e.x, e.y); return;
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
    long segments = 0; // since the last Cls
    Segment last{};
    void Cls(lesson::Colour) override
    {
        ++clears;
        segments = 0;
    }
    void Line(float x1, float y1, float x2, float y2, lesson::Colour c, int width) override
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
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    float grid(double v) const { return float(whole_ ? std::round(v) : std::round(v * 4) / 4); }
    float randomX() { return grid(uniform(0, width_ - 1)); }
    float randomY() { return grid(uniform(0, height_ - 1)); }

    Event idle(Lesson& l)
    {
        const double r = uniform(0, 1);
        if (r < 0.45) {
            if (auto c = pickClick(l))
                return {Kind::Click, *c};
        }
        if (r < 0.80) {
            Event e = press(l, pickButton(0.02));
            if (!onBoard(e.x, e.y)) // with nothing held, only the board reports a press
                e.x = randomX(), e.y = randomY();
            return e;
        }
        // Pointer tracking over the board.
        if (chance(0.2))
            return {Kind::Move, 0, randomX(), randomY()};
        return {Kind::Move, 0, grid(std::clamp(x_ + uniform(-15, 15), 0.0, width_ - 1.0)),
                grid(std::clamp(y_ + uniform(-15, 15), 0.0, height_ - 1.0))};
    }

    Event holding(Lesson& l, const Mouse& mouse)
    {
        const double r = uniform(0, 1);
        if (r < 0.06) {
            std::vector<std::int16_t> held;
            for (std::int16_t b : {1, 2, 4, 8})
                if (mouse.held & b)
                    held.push_back(b);
            return {Kind::Up, held[std::size_t(uniform(0, double(held.size())))], float(x_), float(y_)};
        }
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
        double y = y_ + vy_ + uniform(-3, 3);
        if (y < -420 || y > height_ + 420)
            vy_ = -vy_, y = y_ + vy_;
        return {Kind::Move, 0, grid(x_ + uniform(-10, 10)), grid(y)};
    }

    std::int16_t pickButton(double right)
    {
        const double r = uniform(0, 1);
        if (r < right)
            return lesson::kRightButton;
        if (r < 0.88)
            return lesson::kLeftButton;
        return r < 0.94 ? lesson::kMiddleButton : std::int16_t(8);
    }

    Event press(Lesson& l, std::int16_t button)
    {
        vy_ = grid(uniform(-30, 30));
        const auto& b = l.board;
        const auto& s = l.state;
        const double h = b.Line2[1].Y1;
        const double r = uniform(0, 1);
        if (s.memoMode == 0 && r < 0.45) {
            // The grab band and its edges: h - 20 grabs, h + 20 does not.
            const double pick = uniform(0, 1);
            const double dy = pick < 0.05 ? -20 : pick < 0.1 ? 20 : uniform(-24, 24);
            return {Kind::Down, button, randomX(), grid(h + dy)};
        }
        if (s.memoMode == 0 && r < 0.8 && (s.dfShown == 1 || s.bgShown == 1)) {
            const double m = (double(b.Line4[0].X2) + b.Line4[0].X1) / 2;
            const bool dbf = s.bgShown == 0 || (s.dfShown == 1 && chance(0.5));
            const double lo = dbf ? m : b.Line4[3].X2;
            const double hi = dbf ? b.Line4[1].X2 : m;
            const double pick = uniform(0, 1);
            const double x = pick < 0.05 ? lo : pick < 0.1 ? hi : uniform(lo - 5, hi + 5);
            const double top = h + 30, bottom = double(b.Line1[1].Y1) - 30;
            const double y = pick < 0.15 ? top : pick < 0.2 ? bottom : uniform(top - 5, bottom + 5);
            // Exact edges need the exact float; otherwise the pointer's own grid.
            return {Kind::Down, button, pick < 0.1 ? float(x) : grid(x), grid(y)};
        }
        return {Kind::Down, button, randomX(), randomY()};
    }

    std::optional<std::int16_t> pickClick(Lesson& l)
    {
        const bool de = l.board.Line2[1].Visible;
        std::array<double, kClickables.size()> weights{};
        double total = 0;
        for (std::size_t i = 0; i < kClickables.size(); ++i) {
            const Clickable& c = kClickables[i];
            if (!l.controls.find(c.name, c.index)->Enabled)
                continue;
            double w = 1;
            if (c.name == "Command6")
                w = de ? 0.3 : 8;
            else if (c.name == "Command1")
                w = 0.3;
            else if (c.name == "Command3" || c.name == "Command9")
                w = 3;
            else if (c.name == "Command5")
                w = 1.5;
            else if (c.name == "Option1")
                w = 0.4;
            else if (c.name != "Command4" && c.name != "Command11")
                w = 2;
            weights[i] = w;
            total += w;
        }
        double r = uniform(0, total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] > 0 && r < weights[i])
                return std::int16_t(i);
            r -= weights[i];
        }
        return std::nullopt;
    }

    std::mt19937_64 rng_;
    bool whole_;
    int width_, height_;
    double x_ = 400, y_ = 300, vy_ = 0;
};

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
    explicit Checker(const Lesson& l, const CountingPicture* picture = nullptr) : picture_(picture)
    {
        before(l);
        placed(l.board.Line2[1]);
    }

    // Remembers what the next event's checks compare with.
    void before(const Lesson& l)
    {
        const auto& b = l.board;
        b_.state = l.state;
        b_.controls = l.controls;
        b_.de = b.Line2[1];
        b_.deVisible = b.Line2[1].Visible;
        b_.line4 = b.Line4;
        b_.line6 = b.Line6;
        b_.line9 = b.Line9;
        b_.drawWidth = l.gamen.DrawWidth;
        b_.hint1 = b.Line2[0].Visible;
        if (picture_) {
            b_.clears = picture_->clears;
            b_.segments = picture_->segments;
        }
    }

    // The failed invariant with its values, or an empty string.
    std::string after(const Lesson& l, const Event* e = nullptr)
    {
        const Line& de = l.board.Line2[1];
        if (de.Visible && !b_.deVisible) {
            SOAK_REQUIRE(de.X1 == 283 && de.Y1 == 442 && de.X2 == 651 && de.Y2 == 442,
                         "DE shown at " << ends(de));
            placed(de);
        } else {
            travel_ += std::abs(double(de.Y1) - b_.de.Y1);
        }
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
        lesson::ShapeArray<Line, 0, 5> line4;
        lesson::ShapeArray<Line, 0, 3> line6, line9;
        int drawWidth = 0;
        int clears = 0;
        long segments = 0;
    };

    static std::string ends(const Line& l)
    {
        std::ostringstream o;
        o.precision(9);
        o << "(" << l.X1 << ", " << l.Y1 << ")-(" << l.X2 << ", " << l.Y2 << ")";
        return o.str();
    }
    static double xOn(double y, double ax, double ay, double bx, double by)
    {
        return ax + (y - ay) * (bx - ax) / (by - ay);
    }
    static bool near(double a, double b, double tolerance = 1e-3) { return std::abs(a - b) <= tolerance; }
    static bool same(const Line& a, const Line& b)
    {
        return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
    }
    static bool startsAt(const Line& l, double x, double y) { return l.X1 == x && l.Y1 == y; }
    static bool endsAt(const Line& l, double x, double y) { return l.X2 == x && l.Y2 == y; }
    static int floorDiv(int a, int b) { return int(std::floor(double(a) / b)); }

    void placed(const Line& de)
    {
        offD_ = de.X1 - xOn(de.Y1, 600, 167, 124, 580);
        offE_ = de.X2 - xOn(de.Y2, 600, 167, 676, 580);
        travel_ = 0;
    }

    // Whether this event recomputed every length from DE: a step of the DE drag.
    bool fresh(const Event& e) const
    {
        return e.kind == Kind::Move && b_.state.memoMode == 0 && b_.state.dragMode == 1;
    }

    static std::string lengthText(const Label& label, int& tenths)
    {
        const auto value = lesson::ReadLength(label.Caption);
        SOAK_REQUIRE(value.has_value(), "text \"" << label.Caption << "\"");
        SOAK_REQUIRE(lesson::LengthText(*value) == label.Caption, "text \"" << label.Caption << "\"");
        tenths = *value;
        return {};
    }

    // What depends only on the lesson as it stands.
    std::string state(const Lesson& l, bool freshLengths) const
    {
        const auto& b = l.board;
        const auto& s = l.state;
        const auto& c = l.controls;
        const Line& de = b.Line2[1];

        std::string bad;
        lesson::forEachShape(b, [&](const auto& shape) {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, Line>) {
                if (!(std::isfinite(shape.X1) && std::isfinite(shape.Y1) && std::isfinite(shape.X2) &&
                      std::isfinite(shape.Y2)) && bad.empty())
                    bad = "line " + ends(shape);
            } else if (!(std::isfinite(shape.Left) && std::isfinite(shape.Top)) && bad.empty()) {
                bad = "label " + shape.Caption;
            }
        });
        SOAK_REQUIRE(bad.empty(), "coordinate not finite: " << bad);
        SOAK_REQUIRE(std::isfinite(s.lastX) && std::isfinite(s.lastY), s.lastX << ", " << s.lastY);

        SOAK_REQUIRE(s.Ax == 600 && s.Ay == 167 && s.Bx == 124 && s.By == 580 && s.Cx == 676 && s.Cy == 580,
                     "vertices moved");
        SOAK_REQUIRE(startsAt(b.Line1[0], 600, 167) && endsAt(b.Line1[0], 124, 580) &&
                         startsAt(b.Line1[1], 124, 580) && endsAt(b.Line1[1], 676, 580) &&
                         startsAt(b.Line1[2], 676, 580) && endsAt(b.Line1[2], 600, 167),
                     "sides moved");
        for (int i = 0; i < 3; ++i)
            SOAK_REQUIRE(b.Line1[i].Visible && b.Label2[i].Visible, "triangle hidden, side " << i);

        // DE: horizontal, its ends sliding along AB and AC.
        SOAK_REQUIRE(de.Y1 == de.Y2, "DE " << ends(de));
        const double tolerance = 1e-3 + 5e-4 * travel_; // single-precision steps, |x| < 2048
        const double offD = de.X1 - xOn(de.Y1, 600, 167, 124, 580);
        const double offE = de.X2 - xOn(de.Y2, 600, 167, 676, 580);
        SOAK_REQUIRE(near(offD, offD_, tolerance), "D off line AB by " << offD - offD_ << ", tolerance "
                                                   << tolerance << ", DE " << ends(de));
        SOAK_REQUIRE(near(offE, offE_, tolerance), "E off line AC by " << offE - offE_ << ", tolerance "
                                                   << tolerance << ", DE " << ends(de));

        // Lengths: exact texts in tenths that keep the lesson's proportions.
        const auto& n = b.Label8;
        int ad = 0, ae = 0, db = 0, ec = 0;
        for (auto [label, value] : {std::pair{0, &ad}, {1, &ae}, {4, &db}, {5, &ec}})
            if (auto f = lengthText(n[label], *value); !f.empty())
                return "Label8(" + std::to_string(label) + "): " + f;
        SOAK_REQUIRE(n[2].Caption == "9" && n[3].Caption == "6", n[2].Caption << ", " << n[3].Caption);
        SOAK_REQUIRE(ae >= 0 && ad == floorDiv(15 * ae + 5, 10), "AE " << ae << " AD " << ad);
        // DB and EC are recomputed by "長さ２" and the drag only, so they hold while shown.
        if (n[4].Visible || freshLengths)
            SOAK_REQUIRE(db == 90 - ad && ec == 60 - ae,
                         "AD " << ad << " DB " << db << " AE " << ae << " EC " << ec);
        if (n[1].Visible || freshLengths) {
            const double ex = double(de.X2) - s.Ax, ey = double(de.Y2) - s.Ay;
            const int measured = int(std::floor(std::sqrt(ex * ex + ey * ey) / 7 + 0.5));
            SOAK_REQUIRE(ae == measured, "AE " << ae << " for E at " << de.X2 << ", " << de.Y2);
            const double left = (double(s.Ax) + de.X1) / 2 - (n[0].Caption.find('.') == std::string::npos ? 33 : 58);
            SOAK_REQUIRE(near(n[0].Left, left) && near(n[0].Top, (double(s.Ay) + de.Y1) / 2 - 20),
                         "AD at " << n[0].Left << ", " << n[0].Top);
            SOAK_REQUIRE(near(n[1].Left, (double(s.Ax) + de.X2) / 2 + 5) &&
                             near(n[1].Top, (double(s.Ay) + de.Y2) / 2 - 20),
                         "AE at " << n[1].Left << ", " << n[1].Top);
        }

        // The flags and what each one enables.
        SOAK_REQUIRE(s.dragMode >= 0 && s.dragMode <= 3, s.dragMode);
        for (auto flag : {s.dfShown, s.bgShown, s.memoMode, s.penDown})
            SOAK_REQUIRE(flag == 0 || flag == 1, "flag " << flag);
        SOAK_REQUIRE(s.penDown == 0 || s.memoMode == 1, "pen down outside memo mode");
        SOAK_REQUIRE(s.dragMode == 0 || s.memoMode == 0, "drag " << s.dragMode << " in memo mode");
        SOAK_REQUIRE((s.dfShown == 0 && s.bgShown == 0) || de.Visible, "construction without DE");
        SOAK_REQUIRE(c.Command1.Enabled && c.Command2.Enabled && c.Command5.Enabled && c.Command6.Enabled,
                     "an always-usable button disabled");
        SOAK_REQUIRE(c.Command7.Enabled == (s.dfShown == 1), "Hint2 " << c.Command7.Enabled << " dfShown " << s.dfShown);
        SOAK_REQUIRE(c.Command10.Enabled == (s.bgShown == 1), "Hint3 " << c.Command10.Enabled << " bgShown " << s.bgShown);
        for (const auto* control : {&c.Command8, &c.Command3, &c.Command9, &c.Check1, &c.Check2})
            SOAK_REQUIRE(control->Enabled == de.Visible, "Hint1/DF/BG/check boxes vs DE " << de.Visible);
        for (const auto& entry : c.Option1)
            SOAK_REQUIRE(entry.Enabled == (s.memoMode == 1), "palette vs memoMode " << s.memoMode);
        SOAK_REQUIRE(c.Command4.Enabled == b.Line6[0].Visible, "Command4 vs DBF copy");
        SOAK_REQUIRE(c.Command11.Enabled == b.Line9[0].Visible, "Command11 vs DBG copy");
        for (const auto* box : {&c.Check1, &c.Check2})
            SOAK_REQUIRE((box->Value == 0 || box->Value == 1) && (box->Enabled || box->Value == 0),
                         "check box " << box->Value);
        int selected = 0;
        for (const auto& entry : c.Option1)
            selected += entry.Value == 1;
        SOAK_REQUIRE(selected == 1, selected << " palette entries selected");
        static constexpr std::array<std::pair<int, int>, 8> pens{
            {{12, 3}, {14, 3}, {9, 3}, {2, 10}, {12, 6}, {14, 6}, {9, 6}, {2, 20}}};
        const auto pen = pens[std::size_t(c.selectedOption())];
        SOAK_REQUIRE(s.penColor == pen.first && l.gamen.DrawWidth == pen.second,
                     "pen " << s.penColor << "/" << l.gamen.DrawWidth << " for entry " << c.selectedOption());
        SOAK_REQUIRE(de.BorderColor == lesson::QBColor(s.dragMode == 1 ? 13 : 12), "DE colour, dragMode " << s.dragMode);

        // Shapes shown together.
        for (const auto* shape : {&b.Line3[0], &b.Line3[1], &b.Line3[2], &b.Line3[3]})
            SOAK_REQUIRE(shape->Visible == de.Visible, "a parallel mark vs DE");
        SOAK_REQUIRE(b.Label3[1].Visible == de.Visible && b.Label3[2].Visible == de.Visible, "D, E vs DE");
        SOAK_REQUIRE(b.Line2[0].Visible == b.Line2[2].Visible && (!b.Line2[0].Visible || de.Visible), "Hint1");
        const bool df = s.dfShown == 1, bg = s.bgShown == 1;
        SOAK_REQUIRE(b.Label4.Visible == df && b.Line4[2].Visible == df, "F vs dfShown");
        SOAK_REQUIRE(b.Label7.Visible == bg && b.Line4[4].Visible == bg && b.Line2[3].Visible == bg, "G vs bgShown");
        for (int i = 0; i < 4; ++i) {
            SOAK_REQUIRE(b.Line5[i].Visible == df, "mark on DF vs dfShown");
            SOAK_REQUIRE(b.Line5[8 + i].Visible == bg, "mark on BG vs bgShown");
            SOAK_REQUIRE(b.Line5[4 + i].Visible == b.Line5[4].Visible && (!b.Line5[4].Visible || df || bg),
                         "mark on CA");
        }
        SOAK_REQUIRE((!b.Line4[1].Visible || df) && (!b.Line4[3].Visible || bg), "hint 2 or 3 without F or G");
        SOAK_REQUIRE(!b.Line4[0].Visible || b.Line4[1].Visible || b.Line4[3].Visible, "DB alone");
        const bool one = c.Check1.Value == 1, two = c.Check2.Value == 1;
        SOAK_REQUIRE(n[2].Visible == one && n[3].Visible == one && n[4].Visible == two && n[5].Visible == two &&
                         n[0].Visible == (one || two) && n[1].Visible == (one || two),
                     "length labels vs check boxes " << one << two);
        for (const auto& brace : b.Line7)
            SOAK_REQUIRE(brace.Visible == one, "brace vs 長さ１");
        for (int i = 0; i < 3; ++i) {
            SOAK_REQUIRE(b.Line6[i].Visible == b.Line6[0].Visible && b.Label5[i].Visible == b.Line6[0].Visible,
                         "DBF copy partly shown");
            SOAK_REQUIRE(b.Line9[i].Visible == b.Line9[0].Visible && b.Label9[i].Visible == b.Line9[0].Visible,
                         "DBG copy partly shown");
        }

        // Shapes that follow DE.
        if (de.Visible) {
            const double mx = (double(de.X1) + de.X2) / 2;
            for (int i : {2, 3})
                SOAK_REQUIRE(near(b.Line3[i].X1, mx) && b.Line3[i].Y1 == de.Y1 &&
                                 near(b.Line3[i].X2, mx - 20) && near(b.Line3[i].Y2, de.Y1 + (i == 2 ? 10 : -10)),
                             "mark on DE " << ends(b.Line3[i]) << " for DE " << ends(de));
            SOAK_REQUIRE(near(b.Label3[1].Left, de.X1 - 20.0) && near(b.Label3[1].Top, de.Y1 - 35.0) &&
                             near(b.Label3[2].Left, de.X2 + 5.0) && near(b.Label3[2].Top, de.Y2 - 35.0),
                         "letters D, E off DE " << ends(de));
        }
        if (b.Line2[0].Visible)
            SOAK_REQUIRE(startsAt(b.Line2[0], 600, 167) && endsAt(b.Line2[0], de.X1, de.Y1) &&
                             startsAt(b.Line2[2], de.X2, de.Y2) && endsAt(b.Line2[2], 600, 167),
                         "AD " << ends(b.Line2[0]) << " EA " << ends(b.Line2[2]) << " DE " << ends(de));
        const double shift = (600.0 - 676) * (580 - double(de.Y1)) / (167.0 - 580);
        if (df || bg)
            SOAK_REQUIRE(startsAt(b.Line4[0], de.X1, de.Y1) && endsAt(b.Line4[0], 124, 580), "DB " << ends(b.Line4[0]));
        if (df) {
            const Line& bf = b.Line4[1];
            SOAK_REQUIRE(startsAt(bf, 124, 580) && bf.Y2 == 580 && near(bf.X2, de.X1 + shift),
                         "BF " << ends(bf) << " for DE " << ends(de));
            SOAK_REQUIRE(startsAt(b.Line4[2], bf.X2, 580) && endsAt(b.Line4[2], de.X1, de.Y1), "FD " << ends(b.Line4[2]));
            SOAK_REQUIRE(b.Label4.Left == bf.X2 && b.Label4.Top == 585, "F at " << b.Label4.Left << ", " << b.Label4.Top);
            SOAK_REQUIRE(near(b.Line5[0].X1, (double(bf.X2) + de.X1) / 2) && near(b.Line5[0].Y1, (580.0 + de.Y1) / 2),
                         "mark on DF " << ends(b.Line5[0]));
        }
        if (bg) {
            const Line& dg = b.Line4[3];
            SOAK_REQUIRE(startsAt(dg, de.X1, de.Y1) && dg.Y2 == de.Y1 && near(dg.X2, 124 - shift),
                         "DG " << ends(dg) << " for DE " << ends(de));
            SOAK_REQUIRE(startsAt(b.Line4[4], dg.X2, dg.Y2) && endsAt(b.Line4[4], 124, 580), "GB " << ends(b.Line4[4]));
            SOAK_REQUIRE(same(b.Line2[3], dg), "thick DG " << ends(b.Line2[3]) << " vs " << ends(dg));
            SOAK_REQUIRE(near(b.Label7.Left, dg.X2 - 40.0) && near(b.Label7.Top, dg.Y2 - 15.0),
                         "G at " << b.Label7.Left << ", " << b.Label7.Top);
        }

        // Copies stay whole triangles however they are dragged.
        const auto& f = b.Line6;
        SOAK_REQUIRE(startsAt(f[1], f[0].X2, f[0].Y2) && startsAt(f[2], f[1].X2, f[1].Y2) &&
                         endsAt(f[2], f[0].X1, f[0].Y1) && f[1].Y1 == f[1].Y2,
                     "DBF copy " << ends(f[0]) << ends(f[1]) << ends(f[2]));
        const auto& g = b.Line9;
        SOAK_REQUIRE(startsAt(g[1], g[0].X1, g[0].Y1) && startsAt(g[2], g[1].X2, g[1].Y2) &&
                         endsAt(g[2], g[0].X2, g[0].Y2) && g[1].Y1 == g[1].Y2,
                     "DBG copy " << ends(g[0]) << ends(g[1]) << ends(g[2]));
        return {};
    }

    static bool initialScreenShapes(const lesson::Board& b)
    {
        bool ok = true;
        const std::less<const void*> before;
        lesson::forEachShape(b, [&](const auto& shape) {
            const void* p = &shape;
            const bool line1 = !before(p, &b.Line1.items.front()) && !before(&b.Line1.items.back(), p);
            const bool label2 = !before(p, &b.Label2.items.front()) && !before(&b.Label2.items.back(), p);
            if (shape.Visible && !line1 && !label2)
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
        const bool reset = (clicked && (clicked->name == "Command1" || (clicked->name == "Command6" && b_.deVisible))) ||
                           (e.kind == Kind::Down && e.code == lesson::kRightButton);
        if (reset) {
            SOAK_REQUIRE(initialScreenShapes(b), "more than triangle ABC shown after the initial screen");
            SOAK_REQUIRE(s.dragMode == 0 && s.dfShown == 0 && s.bgShown == 0 && s.memoMode == 0 && s.penDown == 0,
                         "modes left on by the initial screen");
            SOAK_REQUIRE(l.controls.Check1.Value == 0 && l.controls.Check2.Value == 0, "check box left on");
            SOAK_REQUIRE(s.penColor == was.penColor && l.gamen.DrawWidth == b_.drawWidth &&
                             l.controls.selectedOption() == b_.controls.selectedOption(),
                         "pen changed by the initial screen");
            if (picture_)
                SOAK_REQUIRE(picture_->clears == b_.clears + 1 && picture_->segments == 0, "picture not cleared");
        }
        if (picture_ && !reset) {
            const bool draws = e.kind == Kind::Move && was.memoMode == 1 && was.penDown == 1;
            SOAK_REQUIRE(picture_->clears == b_.clears, "picture cleared");
            SOAK_REQUIRE(picture_->segments == b_.segments + (draws ? 1 : 0),
                         "memo segments " << b_.segments << " -> " << picture_->segments);
            const auto& seg = picture_->last;
            if (draws)
                SOAK_REQUIRE(seg.x1 == was.lastX && seg.y1 == was.lastY && seg.x2 == e.x && seg.y2 == e.y &&
                                 seg.colour == lesson::QBColor(was.penColor) && seg.width == b_.drawWidth,
                             "stroke (" << seg.x1 << ", " << seg.y1 << ")-(" << seg.x2 << ", " << seg.y2 << ")");
        }

        switch (e.kind) {
        case Kind::Up:
            SOAK_REQUIRE(s.dragMode == 0 && s.penDown == 0, "after release dragMode " << s.dragMode << " penDown " << s.penDown);
            SOAK_REQUIRE(s.lastX == was.lastX && s.lastY == was.lastY, "release stored the position");
            break;
        case Kind::Down: {
            SOAK_REQUIRE(s.lastX == e.x && s.lastY == e.y, "press not stored");
            if (e.code != lesson::kLeftButton)
                SOAK_REQUIRE(s.dragMode == (e.code == lesson::kRightButton ? 0 : was.dragMode), "dragMode " << s.dragMode);
            if (e.code == lesson::kLeftButton && was.memoMode == 1)
                SOAK_REQUIRE(s.penDown == 1 && s.dragMode == was.dragMode, "pen not down");
            if (e.code == lesson::kLeftButton && was.memoMode == 0) {
                const float h = b_.de.Y1;
                int expected = float(h - 20) <= e.y && e.y < float(h + 20) ? 1 : was.dragMode;
                const auto& src = b_.line4;
                if (float(h + 30) <= e.y && e.y < float(580 - 30)) {
                    const float m = float((double(src[0].X2) + src[0].X1) / 2);
                    if (m <= e.x && e.x < src[1].X2 && was.dfShown == 1)
                        expected = 2;
                    else if (src[3].X2 <= e.x && e.x < m && was.bgShown == 1)
                        expected = 3;
                }
                SOAK_REQUIRE(s.dragMode == expected, "dragMode " << s.dragMode << ", expected " << expected);
                if (expected == 2)
                    for (int i = 0; i < 3; ++i)
                        SOAK_REQUIRE(same(b.Line6[i], b.Line4[i]) && b.Line6[i].Visible, "DBF copy lifted as " << ends(b.Line6[i]));
                if (expected == 3)
                    for (auto [i, j] : {std::pair{0, 0}, {1, 3}, {2, 4}})
                        SOAK_REQUIRE(same(b.Line9[i], b.Line4[j]) && b.Line9[i].Visible, "DBG copy lifted as " << ends(b.Line9[i]));
            }
            break;
        }
        case Kind::Move:
            if (was.memoMode == 0 && was.dragMode == 0) {
                SOAK_REQUIRE(s == was && same(b.Line2[1], b_.de), "a move with nothing held changed the lesson");
                break;
            }
            SOAK_REQUIRE(s.lastX == e.x && s.lastY == e.y, "move not stored");
            if (was.memoMode == 0 && was.dragMode == 1)
                SOAK_REQUIRE(b.Line2[1].Y1 == float(b_.de.Y1 + (double(e.y) - was.lastY)),
                             "DE moved to " << b.Line2[1].Y1 << " from " << b_.de.Y1);
            break;
        case Kind::Click:
            if (clicked->name == "Command3")
                SOAK_REQUIRE(s.dfShown == 1 - was.dfShown, "ＤＦ did not toggle");
            if (clicked->name == "Command9")
                SOAK_REQUIRE(s.bgShown == 1 - was.bgShown, "ＢＧ did not toggle");
            if (clicked->name == "Command5")
                SOAK_REQUIRE(s.memoMode == 1 - was.memoMode, "メモ did not toggle");
            if (clicked->name == "Command8")
                SOAK_REQUIRE(b.Line2[0].Visible != b_.hint1, "Hint1 did not toggle");
            if (clicked->name == "Command7")
                SOAK_REQUIRE(b.Line4[1].Visible != b_.line4[1].Visible, "Hint2 did not toggle");
            if (clicked->name == "Command10")
                SOAK_REQUIRE(b.Line4[3].Visible != b_.line4[3].Visible, "Hint3 did not toggle");
            if (clicked->name == "Command4")
                SOAK_REQUIRE(!b.Line6[0].Visible, "DBF copy not erased");
            if (clicked->name == "Command11")
                SOAK_REQUIRE(!b.Line9[0].Visible, "DBG copy not erased");
            if (clicked->name == "Option1")
                SOAK_REQUIRE(l.controls.selectedOption() == clicked->index && s.memoMode == 1 && s.penDown == was.penDown,
                             "palette entry " << clicked->index);
            break;
        }

        // A copy moves only while it is dragged, by the pointer's movement.
        const bool dragsF = e.kind == Kind::Move && was.memoMode == 0 && was.dragMode == 2;
        const bool dragsG = e.kind == Kind::Move && was.memoMode == 0 && was.dragMode == 3;
        const bool lifted = e.kind == Kind::Down && s.dragMode >= 2;
        const double dx = double(e.x) - was.lastX, dy = double(e.y) - was.lastY;
        for (auto [copy, old, drags] : {std::tuple{&b.Line6, &b_.line6, dragsF}, {&b.Line9, &b_.line9, dragsG}}) {
            for (int i = 0; i < 3 && !lifted; ++i) {
                const Line& now = (*copy)[i];
                const Line& then = (*old)[i];
                if (drags)
                    SOAK_REQUIRE(near(now.X1, then.X1 + dx) && near(now.Y1, then.Y1 + dy) &&
                                     near(now.X2, then.X2 + dx) && near(now.Y2, then.Y2 + dy),
                                 "copy dragged from " << ends(then) << " to " << ends(now) << " by " << dx << ", " << dy);
                else
                    SOAK_REQUIRE(same(now, then), "copy moved from " << ends(then) << " to " << ends(now));
            }
        }
        return {};
    }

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
    l.Form1_Load();
    Checker checker(l, &picture);
    Mouse mouse;
    if (possible)
        *possible = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (replayed)
            *replayed = i + 1;
        if (!mouse.allows(l, e)) {
            if (possible)
                *possible = false;
            return std::nullopt;
        }
        apply(l, e, mouse.held);
        mouse.note(e);
        if (auto what = checker.after(l, &e); !what.empty())
            return Failure{i, what};
    }
    return std::nullopt;
}

// The invariant's name, so that shrinking keeps to the same fault.
inline std::string_view invariantOf(const std::string& what)
{
    return std::string_view(what).substr(0, what.find(" | "));
}

// Removes events while the same invariant still fails: chunks, largest first, then each press
// with its release, then single events, until nothing more goes. Bounded by a fixed number of
// replayed events so that a late failure still reports promptly.
inline std::vector<Event> shrink(std::vector<Event> events, const std::string& what,
                                 long long budget = 60'000'000)
{
    const std::string_view name = invariantOf(what);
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
        for (std::size_t chunk = events.size() / 2; chunk >= 1 && budget > 0; chunk /= 2)
            for (std::size_t start = 0; start + chunk <= events.size() && budget > 0;)
                if (tryWithout(range(start, chunk)))
                    progress = true;
                else
                    start += chunk;
        for (std::size_t i = 0; i < events.size() && budget > 0; ++i) {
            if (events[i].kind != Kind::Down)
                continue;
            std::size_t j = i + 1;
            while (j < events.size() && !(events[j].kind == Kind::Up && events[j].code == events[i].code))
                ++j;
            std::vector<std::size_t> pair{i};
            if (j < events.size())
                pair.push_back(j);
            if (tryWithout(pair)) {
                progress = true;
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
