// Seeded random runs of the lesson core against invariants that no single worked example
// shows: lengths against exact arithmetic, the initial screen against a fresh start, copies
// against the triangle they were lifted from, the memo history against its budget.
// LESSON_SOAK_SEED=<n> picks the seed; LESSON_INVARIANT_STEPS=<n> runs longer.

#include "lesson_fixture.h"
#include "soak.h"

#include "lesson/length_text.h"
#include "scene/board_keys.h"
#include "scene/memo_history.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using namespace lesson;

namespace {

constexpr std::uint64_t kDefaultSeed = 0x1a7e5eed;

long steps(long fallback)
{
    if (const char* text = std::getenv("LESSON_INVARIANT_STEPS"); text && *text)
        return std::strtol(text, nullptr, 0);
    return fallback;
}

// --- Lengths, decided in whole numbers -------------------------------------------------------

// Whether `tenths` is the distance from A to E in tenths, the nearest one with halves upward,
// decided without rounding: E's coordinates are floats, whole numbers once scaled by 2^24, so
// 4 d^2 compares exactly with 49 (2n - 1)^2 and 49 (2n + 1)^2. Nothing when E is too near the
// origin for that scale to make it whole.
std::optional<bool> isNearestTenth(int tenths, float ex, float ey, Point a)
{
    const double sx = std::ldexp(double(ex) - a.x, 24), sy = std::ldexp(double(ey) - a.y, 24);
    if (sx != std::trunc(sx) || sy != std::trunc(sy) || std::abs(sx) > 0x1p60 || std::abs(sy) > 0x1p60)
        return std::nullopt;
    __extension__ typedef __int128 Wide;
    const Wide d2 = 4 * (Wide(sx) * Wide(sx) + Wide(sy) * Wide(sy));
    const Wide scale = Wide(1) << 48;
    const Wide n = tenths;
    if (n < 0)
        return false;
    const bool above = n == 0 || 49 * (2 * n - 1) * (2 * n - 1) * scale <= d2;
    return above && d2 < 49 * (2 * n + 1) * (2 * n + 1) * scale;
}

struct Shown {
    int ad, ae, db, ec;
};

Shown shownLengths(const Lesson& l)
{
    const auto& n = l.board.lengthNumbers;
    auto read = [&](Length which) {
        const auto v = readLength(n[which].text);
        EXPECT_TRUE(v) << "\"" << n[which].text << "\"";
        return v.value_or(0);
    };
    return {read(Length::AD), read(Length::AE), read(Length::DB), read(Length::EC)};
}

void expectExactLengths(const Lesson& l, const std::string& where)
{
    const Shown s = shownLengths(l);
    const Line& de = l.board.de;
    if (const auto nearest = isNearestTenth(s.ae, de.x2, de.y2, l.state.a)) {
        EXPECT_TRUE(*nearest) << where << ": AE " << s.ae << " for E (" << de.x2 << ", " << de.y2 << ")";
    }
    // 1.5 AE to the nearest tenth, an exact half upward: -5 <= 15 AE - 10 AD < 5.
    const long long twice = 15LL * s.ae - 10LL * s.ad;
    EXPECT_TRUE(-5 <= twice && twice < 5) << where << ": AD " << s.ad << " for AE " << s.ae;
    EXPECT_EQ(s.db, 90 - s.ad) << where;
    EXPECT_EQ(s.ec, 60 - s.ae) << where;
}

// E exactly half a tenth past n tenths from A: (3.5 a, 3.5 b) with a^2 + b^2 = c^2 and c odd,
// times an odd k, is (ck - 1) / 2 tenths and a half. Just short of it, the tenth below.
struct HalfTenth {
    int a, b, c, k;
};

const HalfTenth kHalves[] = {
    {3, 4, 5, 1},     {4, 3, 5, 7},     {5, 12, 13, 1},  {12, 5, 13, 3},  {8, 15, 17, 1},
    {7, 24, 25, 3},   {20, 21, 29, 1},  {9, 40, 41, 1},  {28, 45, 53, 1}, {11, 60, 61, 1},
    {33, 56, 65, 1},  {16, 63, 65, 1},  {48, 55, 73, 1}, {13, 84, 85, 1}, {36, 77, 85, 1},
    {39, 80, 89, 1},  {65, 72, 97, 1},  {3, 4, 5, 17},   {5, 12, 13, 9},  {20, 21, 29, 5},
};

// DE shown with the parts' lengths, and the whole ones too if asked, as the boxes' clicks do.
void showLengths(Lesson& l, bool whole)
{
    l.onSegment();
    if (whole) {
        l.controls.wholeLengthsBox.checked = true;
        l.onWholeLengths();
    }
    l.controls.partLengthsBox.checked = true;
    l.onPartLengths();
}

class HalfTenths : public ::testing::TestWithParam<HalfTenth> {};

TEST_P(HalfTenths, RoundUpAndJustShortRoundDown)
{
    const HalfTenth h = GetParam();
    for (int sx : {1, -1}) {
        StartedLesson s;
        Lesson& l = s.lesson;
        l.onSegment();
        l.controls.partLengthsBox.checked = true;
        auto& de = l.board.de;
        de.x2 = float(600 + sx * 3.5 * h.a * h.k);
        de.y2 = float(167 + 3.5 * h.b * h.k);
        l.onPartLengths();
        const int upper = (h.c * h.k + 1) / 2;
        EXPECT_EQ(shownLengths(l).ae, upper) << "E at (" << de.x2 << ", " << de.y2 << ")";
        expectExactLengths(l, "on the half");

        de.y2 = std::nextafter(de.y2, 167.0f);
        l.onPartLengths();
        EXPECT_EQ(shownLengths(l).ae, upper - 1) << "E at (" << de.x2 << ", " << de.y2 << ")";
        expectExactLengths(l, "just short of the half");
    }
}

INSTANTIATE_TEST_SUITE_P(Triples, HalfTenths, ::testing::ValuesIn(kHalves), [](const auto& info) {
    const HalfTenth& h = info.param;
    return std::to_string(h.a) + "_" + std::to_string(h.b) + "_" + std::to_string(h.c) + "_times" + std::to_string(h.k);
});

// DE dragged by steps of every size, whole, quarter and any float, far above A and below BC:
// after each step every number is the exact length rounded, and the remainders exact.
TEST(Invariants, LengthsFollowingADragAreTheExactLengthsRounded)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    StartedLesson s;
    Lesson& l = s.lesson;
    showLengths(l, true);
    const long n = steps(20'000);
    for (long i = 0; i < n; ++i) {
        if (i % 500 == 0) {
            l.pointerReleased();
            const float y = l.board.de.y1;
            l.pointerPressed(Button::Left, 300, y);
            ASSERT_EQ(l.state.drag, Drag::SegmentDE) << "DE not grabbed at " << y;
        }
        const double r = unit(rng);
        double dy = r < 0.4 ? std::round((unit(rng) - 0.5) * 40) / 4 : r < 0.9 ? (unit(rng) - 0.5) * 30
                                                                                  : (unit(rng) - 0.5) * 4000;
        // Kept within a few thousand pixels of the board: far enough to pass A and BC often.
        if (std::abs(l.state.lastY + dy) > 6000)
            dy = -dy;
        l.pointerMoved(300, float(l.state.lastY + dy));
        expectExactLengths(l, "seed " + std::to_string(seed) + ", step " + std::to_string(i));
        if (::testing::Test::HasFailure())
            return;
    }
}

// --- The initial screen ------------------------------------------------------------------------

// Every shape's visibility, and all of a shown one: what the board shows.
void expectSameBoard(const Board& got, const Board& fresh, const std::string& where)
{
    std::vector<const Line*> gotLines, freshLines;
    std::vector<const Label*> gotLabels, freshLabels;
    auto collect = [](std::vector<const Line*>& lines, std::vector<const Label*>& labels) {
        return [&](const auto& shape) {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, Line>)
                lines.push_back(&shape);
            else
                labels.push_back(&shape);
        };
    };
    forEachShape(got, collect(gotLines, gotLabels));
    forEachShape(fresh, collect(freshLines, freshLabels));
    for (std::size_t i = 0; i < gotLines.size(); ++i) {
        const Line &a = *gotLines[i], &b = *freshLines[i];
        ASSERT_EQ(a.visible, b.visible) << where << ": line " << i;
        if (a.visible) {
            ASSERT_TRUE(a == b) << where << ": line " << i << " (" << a.x1 << ", " << a.y1 << ")-(" << a.x2
                                << ", " << a.y2 << ") against (" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", "
                                << b.y2 << ")";
        }
    }
    for (std::size_t i = 0; i < gotLabels.size(); ++i) {
        const Label &a = *gotLabels[i], &b = *freshLabels[i];
        ASSERT_EQ(a.visible, b.visible) << where << ": label " << i << " " << a.text;
        if (a.visible) {
            ASSERT_TRUE(a == b) << where << ": label " << i << " \"" << a.text << "\" at " << a.left << ", "
                                << a.top << " against \"" << b.text << "\" at " << b.left << ", " << b.top;
        }
    }
}

void expectSameLesson(const Lesson& got, const Lesson& fresh, const soak::CountingPicture& gotPicture,
                      const soak::CountingPicture& freshPicture, const std::string& where)
{
    expectSameBoard(got.board, fresh.board, where);
    ASSERT_TRUE(got.controls == fresh.controls) << where << ": controls";
    const auto &a = got.state, &b = fresh.state;
    ASSERT_EQ(std::tuple(a.fShown, a.gShown, a.memoOn, a.penDown), std::tuple(b.fShown, b.gShown, b.memoOn, b.penDown))
        << where;
    ASSERT_TRUE(a.penColour == b.penColour && got.canvas.drawWidth == fresh.canvas.drawWidth) << where << ": pen";
    // A hidden DE may be held where it was left, which shows nothing.
    if (got.board.de.visible) {
        ASSERT_EQ(a.drag, b.drag) << where;
    }
    ASSERT_EQ(gotPicture.segments, freshPicture.segments) << where << ": memo segments";
    if (gotPicture.segments > 0) {
        const auto &p = gotPicture.last, &q = freshPicture.last;
        ASSERT_TRUE(p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2 && p.colour == q.colour &&
                    p.width == q.width)
            << where << ": last memo segment";
    }
}

std::int16_t clickable(std::string_view name)
{
    for (std::size_t i = 0; i < soak::kClickables.size(); ++i)
        if (soak::kClickables[i].name == name)
            return std::int16_t(i);
    return -1;
}

// After any history, each way back to the initial screen leaves a lesson that then answers
// every event as one just started with the same pen does, to the last shape shown.
TEST(Invariants, TheInitialScreenAnswersAsAFreshStart)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    soak::CountingPicture picture;
    Lesson l(picture);
    l.load();
    soak::Mouse mouse;
    soak::Generator generator(seed, false);
    const long rounds = steps(20'000) / 200;
    long routes[3] = {};
    for (long round = 0; round < rounds; ++round) {
        for (long i = long(rng() % 400); i > 0; --i) {
            const soak::Event e = generator.next(l, mouse);
            soak::apply(l, e);
            mouse.note(e);
        }
        // 初期画面, a right press on the board, or ＤＥ while DE shows.
        std::vector<soak::Event> ways{{soak::Kind::Click, clickable("resetButton")}};
        const soak::Event right{soak::Kind::Down, soak::kRight, 400, 300};
        if (mouse.allows(l, right))
            ways.push_back(right);
        if (l.board.de.visible)
            ways.push_back({soak::Kind::Click, clickable("segmentButton")});
        const std::size_t way = std::size_t(rng() % ways.size());
        ++routes[ways[way].kind == soak::Kind::Down ? 1 : ways[way].code == clickable("resetButton") ? 0 : 2];
        soak::apply(l, ways[way]);
        mouse.note(ways[way]);

        soak::CountingPicture freshPicture;
        Lesson fresh(freshPicture);
        fresh.load();
        const int pen = l.controls.selectedPen();
        fresh.controls.selectPen(pen);
        fresh.onPenChosen(pen);
        const std::string where = "seed " + std::to_string(seed) + ", round " + std::to_string(round);
        ASSERT_NO_FATAL_FAILURE(expectSameLesson(l, fresh, picture, freshPicture, where + ", at the return"));
        for (int i = 0; i < 200; ++i) {
            const soak::Event e = generator.next(l, mouse);
            soak::apply(l, e);
            soak::apply(fresh, e);
            mouse.note(e);
            ASSERT_NO_FATAL_FAILURE(
                expectSameLesson(l, fresh, picture, freshPicture, where + ", then " + soak::describe(e)));
        }
    }
    for (long r : routes)
        EXPECT_GE(r, rounds / 10);
}

// --- Copies -----------------------------------------------------------------------------------

struct Vector {
    double x, y;
};

std::array<Vector, 3> sideVectors(const TriangleCopy& copy)
{
    std::array<Vector, 3> v{};
    for (std::size_t i = 0; i < 3; ++i)
        v[i] = {double(copy.sides[i].x2) - copy.sides[i].x1, double(copy.sides[i].y2) - copy.sides[i].y1};
    return v;
}

// A copy dragged long and far, by the pointer and by the keys, is the triangle it was lifted
// from, moved: each side keeps its direction and length to well under a pixel.
TEST(Invariants, ACopyKeepsItsShapeHoweverItIsDragged)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const long n = steps(20'000);
    double worst = 0;
    for (Drag which : {Drag::DbfCopy, Drag::DbgCopy}) {
        StartedLesson s;
        Lesson& l = s.lesson;
        l.onSegment();
        l.onConstructF();
        l.onConstructG();
        scene::BoardKeys keys(l);
        TriangleCopy& copy = which == Drag::DbfCopy ? l.board.dbfCopy : l.board.dbgCopy;
        std::array<Vector, 3> lifted{};
        for (long i = 0; i < n; ++i) {
            if (i % 2000 == 0) {
                // DE somewhere else first, so that each lift takes another triangle.
                keys.drop();
                l.pointerReleased();
                const double y = 200 + unit(rng) * 310;
                setDEHeight(l, y);
                l.updatePointF();
                l.updatePointG();
                const auto at = l.copyLiftPoint(which);
                ASSERT_TRUE(at) << "DE at " << y;
                l.pointerPressed(Button::Left, at->first, at->second);
                ASSERT_EQ(l.state.drag, which);
                lifted = sideVectors(copy);
            }
            const double r = unit(rng);
            if (r < 0.1) {
                // The keys move the copy by whole pixels from where the pointer left it.
                if (!keys.holding()) {
                    l.pointerReleased();
                    keys.press(scene::Key::C, which == Drag::DbgCopy, true);
                    lifted = sideVectors(copy);
                }
                const scene::Key arrows[] = {scene::Key::Up, scene::Key::Down, scene::Key::Left, scene::Key::Right};
                ASSERT_TRUE(keys.press(arrows[rng() % 4], unit(rng) < 0.5, true));
            } else {
                if (keys.holding()) {
                    keys.drop();
                    const auto at = l.copyLiftPoint(which);
                    ASSERT_TRUE(at);
                    l.pointerPressed(Button::Left, at->first, at->second);
                    lifted = sideVectors(copy);
                }
                const double jump = r < 0.13 ? 1500 : 12;
                float x = float(l.state.lastX + (unit(rng) - 0.5) * jump);
                float y = float(l.state.lastY + (unit(rng) - 0.5) * jump);
                if (std::abs(x - 400) > 1800 || std::abs(y - 300) > 1800)
                    x = float(400 + (unit(rng) - 0.5) * 800), y = float(300 + (unit(rng) - 0.5) * 600);
                l.pointerMoved(x, y);
            }
            const auto now = sideVectors(copy);
            for (std::size_t k = 0; k < 3; ++k) {
                const double off = std::hypot(now[k].x - lifted[k].x, now[k].y - lifted[k].y);
                worst = std::max(worst, off);
                ASSERT_LT(off, 0.05) << "seed " << seed << ", step " << i << ": side " << k << " of copy "
                                     << int(which) << " off by " << off;
            }
        }
    }
    std::printf("copies: worst side off by %.3g px\n", worst);
}

// --- Keys -------------------------------------------------------------------------------------

// Keys the toolkit may hand over with no meaning on the board, and any key while nothing may
// move, leave every shape, field and control as it was.
TEST(Invariants, KeysOutOfTheTableChangeNothing)
{
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    l.onConstructF();
    scene::BoardKeys keys(l);
    const Board board = l.board;
    const LessonState state = l.state;
    for (int code : {-1, 9, 255, 1 << 20})
        for (bool shift : {false, true})
            for (bool onBoard : {false, true}) {
                const auto key = static_cast<scene::Key>(code);
                EXPECT_FALSE(keys.takes(key, shift, onBoard)) << code;
                EXPECT_FALSE(keys.press(key, shift, onBoard)) << code;
                keys.release(key);
            }
    EXPECT_TRUE(l.board == board);
    EXPECT_TRUE(l.state == state);
    EXPECT_FALSE(keys.holding());
}

// PageUp and PageDown, between pointer drags that leave DE anywhere: each press moves AE by
// one tenth, as long as E stays on one side of A. A key moves DE by a height held in single
// precision, a few millionths of a tenth from the exact one, so from E within that of a half
// tenth the rounded AE may stay or skip one; such starts are left out.
TEST(Invariants, PageKeysMoveAEByOneTenthFromAnyHeight)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    StartedLesson s;
    Lesson& l = s.lesson;
    showLengths(l, false);
    scene::BoardKeys keys(l);
    const long n = steps(20'000);
    for (long i = 0; i < n; ++i) {
        if (unit(rng) < 0.05) {
            keys.drop();
            const float y = l.board.de.y1;
            l.pointerPressed(Button::Left, 300, y);
            l.pointerMoved(300, float(std::clamp(y + (unit(rng) - 0.5) * 200, 250.0, 900.0)));
            l.pointerReleased();
        }
        const int before = shownLengths(l).ae;
        const Line& de = l.board.de;
        const double tenths = std::hypot(double(de.x2) - 600, double(de.y2) - 167) / 7;
        const bool nearHalf = std::abs(tenths - std::floor(tenths) - 0.5) < 1e-4;
        const bool down = l.board.de.y1 < 300 || (l.board.de.y1 < 850 && unit(rng) < 0.5);
        ASSERT_TRUE(keys.press(down ? scene::Key::PageDown : scene::Key::PageUp, false, unit(rng) < 0.5));
        if (unit(rng) < 0.3)
            keys.release(down ? scene::Key::PageDown : scene::Key::PageUp);
        const int after = shownLengths(l).ae;
        if (!nearHalf) {
            ASSERT_EQ(after - before, down ? 1 : -1) << "seed " << seed << ", press " << i << " at DE " << de.y1;
        }
        expectExactLengths(l, "after a page key");
    }
}

// The board's keys mixed into random pointer and control events, handed over as the front-ends
// do (a press or a control first ends what the keys hold, a move is the keys' while they hold):
// every invariant of the pointer's runs holds after each key too.
TEST(Invariants, KeysAmongPointerEventsKeepEveryInvariant)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    soak::CountingPicture picture;
    Lesson l(picture);
    l.load();
    soak::Checker checker(l, &picture);
    soak::Mouse mouse;
    soak::Generator generator(seed, false);
    scene::BoardKeys keys(l);
    using scene::Key;
    const Key all[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::PageUp,
                       Key::PageDown, Key::Enter, Key::Escape, Key::C};
    long keyMoves = 0; // keys that took DE or a copy
    const long n = steps(20'000) * 2;
    for (long i = 0; i < n; ++i) {
        const std::string where = "seed " + std::to_string(seed) + ", event " + std::to_string(i);
        if (mouse.held == 0 && unit(rng) < 0.3) {
            const Key key = all[rng() % std::size(all)];
            const bool shift = unit(rng) < 0.3, onBoard = unit(rng) < 0.8;
            const LessonState was = l.state;
            const bool taken = keys.takes(key, shift, onBoard);
            ASSERT_EQ(keys.press(key, shift, onBoard), taken) << where;
            if (!taken) {
                ASSERT_TRUE(l.state == was) << where << ": a key not taken changed the lesson";
            }
            keyMoves += taken && keys.holding();
            if (unit(rng) < 0.4)
                keys.release(key);
            const std::string what = checker.after(l, nullptr, keys.holding() ? nullptr : &mouse);
            ASSERT_EQ(what, "") << where << ", key " << int(key) << (shift ? " with shift" : "");
            continue;
        }
        soak::Event e = generator.next(l, mouse);
        if (e.kind == soak::Kind::Move && keys.holding())
            continue;
        if (e.kind == soak::Kind::Down || e.kind == soak::Kind::Click) {
            keys.drop();
            ASSERT_EQ(checker.after(l), "") << where << ", the keys let go";
            if (!mouse.allows(l, e))
                continue;
        }
        soak::apply(l, e);
        mouse.note(e);
        const std::string what = checker.after(l, &e, &mouse);
        ASSERT_EQ(what, "") << where << ", " << soak::describe(e);
    }
    EXPECT_GT(keyMoves, n / 200);
}

// --- The memo history ---------------------------------------------------------------------------

// Random pen moves, held still, in changing pens, cleared now and then: the recent segments
// never pass their count, and the strokes handed over and those still recent give back every
// segment that draws something, once, in order.
TEST(Invariants, TheMemoHistoryLosesNothingAndKeepsItsCount)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    scene::MemoHistory history;
    std::vector<scene::MemoSegment> drawn, given;
    // A stroke as the segments it joined.
    auto into = [](std::vector<scene::MemoSegment>& out) {
        return [&out](const scene::MemoStroke& s) {
            ASSERT_GE(s.size(), 2u);
            const auto& p = s.points;
            for (std::size_t i = 1; i < s.size(); ++i)
                out.push_back({p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1], s.colour, s.width});
        };
    };
    const Colour pens[] = {colours::red, colours::yellow, colours::blue, colours::board};
    float x = 100, y = 100;
    Colour colour = colours::red;
    int width = 3;
    const long n = steps(20'000) * 5;
    for (long i = 0; i < n; ++i) {
        const double r = unit(rng);
        if (r < 0.001) {
            history.clear();
            drawn.clear();
            given.clear();
        } else if (r < 0.02) {
            colour = pens[rng() % 4];
            width = int(1 + rng() % 20);
        }
        // Mostly on from the last point; now and then a new stroke elsewhere, or the pen held still.
        if (unit(rng) < 0.05)
            x = float(unit(rng) * 800), y = float(unit(rng) * 600);
        const float fromX = x, fromY = y;
        if (unit(rng) >= 0.1)
            x = float(x + (unit(rng) - 0.5) * 20), y = float(y + (unit(rng) - 0.5) * 20);
        const scene::MemoSegment segment{fromX, fromY, x, y, colour, width};
        if (!scene::drawsNothing(segment))
            drawn.push_back(segment);
        history.add(segment, into(given));
        ASSERT_LT(history.size(), scene::MemoHistory::kRecent);
        if (i % 97 == 0 || i == n - 1) {
            std::vector<scene::MemoSegment> all = given;
            history.forEachStroke(into(all));
            ASSERT_EQ(all.size(), drawn.size()) << "seed " << seed << ", move " << i;
            for (std::size_t k = 0; k < all.size(); ++k)
                ASSERT_TRUE(all[k] == drawn[k]) << "seed " << seed << ", move " << i << ", segment " << k;
        }
    }
}

// Boards of any size, shown at any resolution a front-end may report: the base and the recent
// segments stay within the budget, the base covers the board, and it is found at once.
TEST(Invariants, TheMemoBaseStaysWithinItsBudgetForAnyBoard)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const double odd[] = {0, -1, std::nan(""), INFINITY, -INFINITY, 1e-300, 1e300};
    const long n = steps(20'000) / 10;
    for (long i = 0; i < n; ++i) {
        const int w = i % 5 == 0 ? int(rng() % 3) - 1 : int(1 + rng() % 4000);
        const int h = i % 7 == 0 ? int(rng() % 3) - 1 : int(1 + rng() % 4000);
        const double largest = i % 3 == 0 ? odd[rng() % std::size(odd)] : unit(rng) * 12;
        const scene::BaseSize b = scene::MemoHistory::baseSize(largest, w, h);
        const double bytes = double(b.width) * b.height * scene::MemoHistory::kBaseBytesPerPixel +
                             double(scene::MemoHistory::recentBytes());
        const std::string where = std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(largest);
        ASSERT_LE(bytes, double(scene::MemoHistory::kBudgetBytes)) << where;
        ASSERT_TRUE(std::isfinite(b.resolution) && b.resolution > 0) << where << ": " << b.resolution;
        ASSERT_GE(b.width, std::max(w, 1) * b.resolution - 1e-6) << where;
        ASSERT_GE(b.height, std::max(h, 1) * b.resolution - 1e-6) << where;
    }
}

} // namespace
