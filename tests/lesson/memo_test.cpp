/*
 * Drives the lesson's memo mode through its pointer and button handlers and compares the recorded
 * segments, the pen state and the controls with what the sequence should leave. A left press puts
 * the pen down, a move then draws from the last position to the new one, and a release lifts it.
 * The Memo fixture enters the mode in its constructor, while tests built on LessonTest start
 * outside it and call onMemo themselves. The palette tests repeat such strokes for the eight pens,
 * and the last tests cover the button that switches the mode on and off.
 */
#include "board_views.h"
#include "lesson_fixture.h"
#include "lesson/layout.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace lesson;

namespace {

using Segment = RecordingPicture::Segment;

constexpr Colour kRed{255, 0, 0};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kBoard{0, 128, 0};

class Memo : public LessonTest {
protected:
    // onMemo is a toggle, so a test on this fixture that calls it again leaves memo mode.
    Memo() { lesson.onMemo(); }
    void down(float x, float y) { lesson.pointerPressed(Button::Left, x, y); }
    void move(float x, float y) { lesson.pointerMoved(x, y); }
    void up() { lesson.pointerReleased(); }
    // A reference to the live state, which changes with the events sent. A test that compares with
    // an earlier moment has to copy the state first.
    const LessonState& s = lesson.state;
};

struct Point {
    float x, y;
};

// Each segment starts where the one before ended: one connected stroke through the points.
void expectStroke(const std::vector<Segment>& drawn, const std::vector<Point>& points,
                  Colour colour, int width)
{
    // Points must not be empty, since size() - 1 would wrap round. The ASSERT keeps the loop from
    // indexing past the points, but it returns only from this helper: the calling test runs on.
    ASSERT_EQ(drawn.size(), points.size() - 1);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        const auto& d = drawn[i];
        EXPECT_EQ(std::tuple(d.x1, d.y1, d.x2, d.y2),
                  std::tuple(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y));
        EXPECT_EQ(d.colour, colour);
        EXPECT_EQ(d.width, width);
    }
}

TEST_F(Memo, AClickDrawsNothing)
{
    down(100, 100);
    up();
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_FALSE(s.penDown);
}

TEST_F(Memo, AStrokeIsConnectedSegmentsFromThePressPoint)
{
    // The repeated point expects a segment of no length to be drawn too, and the last point, with
    // its negative x, expects coordinates to be passed on without clipping.
    const std::vector<Point> points = {{100, 100}, {110.5f, 104.25f}, {130, 90}, {130, 90}, {-20, 720}};
    down(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        move(points[i].x, points[i].y);
    expectStroke(picture.segments, points, kRed, 3);

    // After the release moves draw nothing until the next press, which starts a new stroke.
    up();
    move(300, 300);
    move(310, 300);
    EXPECT_EQ(picture.segments.size(), points.size() - 1);
    down(400, 400);
    move(410, 420);
    // Four segments of the first stroke and one of the second make five, the same as the number of
    // points.
    ASSERT_EQ(picture.segments.size(), points.size());
    const auto& last = picture.segments.back();
    // The new stroke starts at its own press, not at (310, 300), where the last move with the pen
    // up ended.
    EXPECT_EQ(std::tuple(last.x1, last.y1, last.x2, last.y2), std::tuple(400, 400, 410, 420));
}

TEST_F(Memo, HeldButtonsDuringAMoveAreNotLookedAt)
{
    // pointerMoved is given no button, so the pen state left by the press is all that can decide
    // whether it draws.
    down(10, 10);
    lesson.pointerMoved(20, 20);
    lesson.pointerMoved(30, 20);
    expectStroke(picture.segments, {{10, 10}, {20, 20}, {30, 20}}, kRed, 3);
}

TEST_F(Memo, MovesWithThePenUpStoreThePosition)
{
    for (auto [x, y] : {Point{5, 6}, Point{123.5f, 456.25f}}) {
        lesson.pointerMoved(x, y);
        EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(x, y));
    }
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, MovesPlaceFAndGWhereShown)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    // D put 100 px higher behind the constructions' back: only a move's update places them anew.
    setDEHeight(lesson, 342);
    lesson.pointerMoved(10, 10);

    const auto& b = lesson.board;
    // F lies this far right of D, and G as far left of B at x = 124. At height 342 that is 76 *
    // 238 / 413, about 43.8, which puts G near x = 80.2 and the left edge of its letter near 40.2.
    const double shift = 76.0 * (580 - 342) / 413;
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::BF].x2, b.de.x1 + shift, 0.01);
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::DG].x2, 124 - shift, 0.01);
    EXPECT_EQ(b.dbfDbgSides[DbfDbgSide::DG].y2, 342);
    EXPECT_NEAR(b.letterG.left, 124 - shift - 40, 0.01);
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, MovesLeaveHiddenConstructionsAlone)
{
    lesson.onSegment();
    setDEHeight(lesson, 342);
    // Copied after DE was moved by hand, so a difference later can come only from the pointer
    // move.
    const Board before = lesson.board;
    lesson.pointerMoved(10, 10);
    EXPECT_TRUE(lesson.board == before);
}

TEST_F(Memo, LeftPressNeitherGrabsDENorLiftsACopy)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    const Board before = lesson.board;
    // The first point lies on DE, which runs at height 442 from x = 283 to about 651. Outside memo
    // mode a left press there starts a drag of DE, as the last test shows.
    for (auto [x, y] : {Point{400, 442}, Point{203.5f, 500}, Point{150, 500}}) {
        down(x, y);
        EXPECT_EQ(s.drag, Drag::None);
        EXPECT_TRUE(s.penDown);
        move(x, y + 10);
        up();
    }
    // The strokes went into the picture; not one shape moved or appeared.
    EXPECT_TRUE(lesson.board == before);
    EXPECT_EQ(picture.segments.size(), 3u);
}

TEST_F(Memo, AnotherButtonDoesNotPutThePenDown)
{
    lesson.pointerPressed(Button::Other, 50, 50);
    EXPECT_FALSE(s.penDown);
    move(60, 60);
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, RightPressLeavesMemoModeAndWipesTheStrokes)
{
    down(10, 10);
    move(20, 20);
    lesson.pointerPressed(Button::Right, 25, 30);
    EXPECT_EQ(std::tuple(s.memoOn, s.penDown), std::tuple(false, false));
    // The press that leaves the mode still stores its position.
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(25.f, 30.f));
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_TRUE(picture.segments.empty());
    // The left button still held draws nothing more.
    move(40, 40);
    up();
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(LessonTest, AReleaseLiftsThePen)
{
    lesson.onMemo();
    lesson.pointerPressed(Button::Left, 10, 10);
    lesson.pointerMoved(20, 10);
    lesson.pointerReleased();
    EXPECT_FALSE(lesson.state.penDown);
    EXPECT_TRUE(lesson.state.memoOn);
    lesson.pointerMoved(30, 10);
    EXPECT_EQ(picture.segments.size(), 1u);
    // Releasing again with the pen up changes nothing.
    const LessonState state = lesson.state;
    lesson.pointerReleased();
    EXPECT_TRUE(lesson.state == state);
}

// ---- the palette ----

struct PaletteEntry {
    int index;
    Colour colour;
    int width;
};

void PrintTo(const PaletteEntry& e, std::ostream* os) { *os << "entry " << e.index; }

// Entries 4 to 7 repeat the colours of 0 to 3 at twice the width: 3 becomes 6 and 10 becomes 20.
const PaletteEntry kPalette[] = {
    {0, kRed, 3}, {1, kYellow, 3}, {2, kBlue, 3}, {3, kBoard, 10},
    {4, kRed, 6}, {5, kYellow, 6}, {6, kBlue, 6}, {7, kBoard, 20},
};

class Palette : public LessonParamTest<PaletteEntry> {};

TEST_P(Palette, EntrySetsThePenAndStrokesUseIt)
{
    const auto& e = GetParam();
    lesson.onMemo();
    // The pen goes down before the choice, so the test also covers a change in mid-stroke: the
    // first segment still starts at (1, 2) but has the new colour and width.
    lesson.pointerPressed(Button::Left, 1, 2);
    const LessonState before = lesson.state;
    lesson.onPenChosen(e.index);

    EXPECT_EQ(lesson.state.penColour, e.colour);
    EXPECT_EQ(lesson.canvas.drawWidth, e.width);
    // Choosing draws nothing and leaves the modes alone.
    EXPECT_TRUE(picture.segments.empty());
    // Only the colour may differ in the lesson's state. The width is kept in the canvas and is
    // checked apart from it.
    LessonState expected = before;
    expected.penColour = e.colour;
    EXPECT_TRUE(lesson.state == expected);

    lesson.pointerMoved(30, 40);
    lesson.pointerMoved(50, 45);
    expectStroke(picture.segments, {{1, 2}, {30, 40}, {50, 45}}, e.colour, e.width);
}

TEST_P(Palette, ChoiceAndPenSurviveEveryReturnToTheInitialScreen)
{
    const auto& e = GetParam();
    using Return = void (*)(Lesson&);
    // Three ways back: the reset, a right press, and the segment button pressed while DE is shown.
    // The last one shows DE first if need be, because the press would otherwise only bring it up.
    const Return returns[] = {
        [](Lesson& l) { l.onReset(); },
        [](Lesson& l) { l.pointerPressed(Button::Right, 5, 5); },
        [](Lesson& l) {
            if (!l.board.de.visible)
                l.onSegment();
            l.onSegment();
        },
    };
    for (const Return back : returns) {
        if (!lesson.state.memoOn)
            lesson.onMemo();
        // Two separate steps: selectPen marks the entry in the controls, onPenChosen sets the
        // colour and width that strokes use. Both must outlive the return.
        lesson.controls.selectPen(e.index);
        lesson.onPenChosen(e.index);
        lesson.pointerPressed(Button::Left, 1, 2);
        lesson.pointerMoved(3, 4);
        back(lesson);

        EXPECT_TRUE(picture.segments.empty());
        EXPECT_FALSE(lesson.state.memoOn);
        EXPECT_EQ(lesson.controls.selectedPen(), e.index);
        EXPECT_EQ(lesson.state.penColour, e.colour);
        EXPECT_EQ(lesson.canvas.drawWidth, e.width);
        // The entries are disabled outside memo mode, yet the selected one stays checked.
        for (const auto& entry : lesson.controls.penOptions)
            EXPECT_FALSE(entry.enabled);

        lesson.onMemo();
        lesson.pointerPressed(Button::Left, 7, 8);
        lesson.pointerMoved(9, 10);
        // Expects exactly one segment, so strokes left over from before the return would fail
        // here.
        expectStroke(picture.segments, {{7, 8}, {9, 10}}, e.colour, e.width);
        lesson.pointerReleased();
        // Leaves the mode but not the stroke, so in the next round the return has to wipe this
        // segment as well.
        lesson.onMemo();
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, Palette, ::testing::ValuesIn(kPalette),
                         [](const auto& info) { return "Option" + std::to_string(info.param.index); });

// An index outside the palette names no entry: choosing it selects none and leaves every other
// control as it was. The controls start all set or all clear, so a stray write shows either way.
struct OutsideIndex {
    std::string name;
    int index;
    bool othersSet;
};

const OutsideIndex kOutsideIndices[] = {
    {"BelowFirstOthersClear", -1, false}, {"BelowFirstOthersSet", -1, true},
    {"PastLastOthersClear", 8, false},    {"PastLastOthersSet", 8, true},
    {"FarPastOthersClear", 1000, false},  {"FarPastOthersSet", 1000, true},
};

class PaletteOutside : public ::testing::TestWithParam<OutsideIndex> {};

// The checked controls, named as the layout names them.
Names checkedControls(Controls& c)
{
    Names out;
    // Goes through the layout's rows rather than the members of Controls. A row for which find
    // returns null is skipped, and a negative index marks a control that is named without
    // brackets.
    for (const auto& row : layout::controls())
        if (const Control* control = c.find(row.name, row.index); control && control->checked) {
            std::string name(row.name);
            if (row.index >= 0)
                name.append("[").append(std::to_string(row.index)).append("]");
            out.insert(name);
        }
    return out;
}

TEST_P(PaletteOutside, SelectsNoEntryAndTouchesNoOtherControl)
{
    const auto& p = GetParam();
    Controls controls;
    for (const auto& row : layout::controls())
        if (Control* control = controls.find(row.name, row.index))
            *control = {p.othersSet, p.othersSet};
    // Makes sure there is a selection to lose, even in the cases where the other controls start
    // clear.
    controls.penOptions[2].checked = true;
    Controls expected = controls;
    for (auto& entry : expected.penOptions)
        entry.checked = false;

    controls.selectPen(p.index);
    EXPECT_EQ(controls.selectedPen(), -1);
    // Comparing names first makes a failure list the controls that differ. The full comparison
    // after it also covers the enabled flags.
    EXPECT_EQ(checkedControls(controls), checkedControls(expected));
    EXPECT_TRUE(controls == expected);
    EXPECT_EQ(controls.find("penOptions", p.index), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Indices, PaletteOutside, ::testing::ValuesIn(kOutsideIndices),
                         [](const auto& info) { return info.param.name; });

// ---- the memo button ----

TEST_F(LessonTest, MemoButtonOpensThePaletteAndTwicePressedChangesNothing)
{
    lesson.onMemo();
    EXPECT_TRUE(lesson.state.memoOn);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + range("penOptions", 0, 7));
    lesson.onPenChosen(6);
    lesson.controls.selectPen(6);
    lesson.pointerPressed(Button::Left, 10, 10);
    lesson.pointerMoved(20, 10);
    lesson.pointerReleased();

    const Board board = lesson.board;
    const LessonState state = lesson.state;
    const Controls controls = lesson.controls;
    const auto drawn = picture.segments.size();
    // The count of clears is needed beside the number of segments: a wipe followed by a redraw
    // would leave that number the same.
    const int clears = picture.clears;
    const int width = lesson.canvas.drawWidth;
    lesson.onMemo();
    EXPECT_FALSE(lesson.state.memoOn);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    lesson.onMemo();

    // The snapshots were taken with memo mode on, so it takes both presses to come back to them.
    EXPECT_TRUE(lesson.state == state);
    EXPECT_TRUE(lesson.controls == controls);
    EXPECT_TRUE(lesson.board == board);
    EXPECT_EQ(lesson.canvas.drawWidth, width);
    EXPECT_EQ(picture.segments.size(), drawn);
    EXPECT_EQ(picture.clears, clears);
}

TEST_F(LessonTest, LeavingMemoModeKeepsTheStrokesAndGivesTheLeftButtonBackToTheFigure)
{
    lesson.onSegment();
    lesson.onMemo();
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 452);
    lesson.pointerReleased();
    lesson.onMemo();
    EXPECT_EQ(picture.segments.size(), 1u);

    // The same press and move as in memo mode now drag DE from 442 to 452. That it ends at 452 and
    // not lower shows the memo stroke had not moved it, and the segment count stays at one because
    // a drag draws nothing.
    lesson.pointerPressed(Button::Left, 400, 442);
    EXPECT_EQ(lesson.state.drag, Drag::SegmentDE);
    lesson.pointerMoved(400, 452);
    EXPECT_EQ(lesson.board.de.y1, 452);
    EXPECT_EQ(picture.segments.size(), 1u);
}

} // namespace
