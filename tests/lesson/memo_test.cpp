#include "board_views.h"
#include "lesson_fixture.h"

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
    Memo() { lesson.Command5_Click(); }
    void down(float x, float y) { lesson.gamen_MouseDown(kLeftButton, 0, x, y); }
    void move(float x, float y) { lesson.gamen_MouseMove(kLeftButton, 0, x, y); }
    void up(float x, float y) { lesson.gamen_MouseUp(kLeftButton, 0, x, y); }
    const LessonState& s = lesson.state;
};

struct Point {
    float x, y;
};

// Each segment starts where the one before ended: one connected stroke through the points.
void expectStroke(const std::vector<Segment>& drawn, const std::vector<Point>& points,
                  Colour colour, int width)
{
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
    up(100, 100);
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_EQ(s.penDown, 0);
}

TEST_F(Memo, AStrokeIsConnectedSegmentsFromThePressPoint)
{
    const std::vector<Point> points = {{100, 100}, {110.5f, 104.25f}, {130, 90}, {130, 90}, {-20, 720}};
    down(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        move(points[i].x, points[i].y);
    expectStroke(picture.segments, points, kRed, 3);

    // After the release moves draw nothing until the next press, which starts a new stroke.
    up(-20, 720);
    move(300, 300);
    move(310, 300);
    EXPECT_EQ(picture.segments.size(), points.size() - 1);
    down(400, 400);
    move(410, 420);
    ASSERT_EQ(picture.segments.size(), points.size());
    const auto& last = picture.segments.back();
    EXPECT_EQ(std::tuple(last.x1, last.y1, last.x2, last.y2), std::tuple(400, 400, 410, 420));
}

TEST_F(Memo, HeldButtonsDuringAMoveAreNotLookedAt)
{
    down(10, 10);
    lesson.gamen_MouseMove(0, 0, 20, 20);
    lesson.gamen_MouseMove(kMiddleButton, 0, 30, 20);
    expectStroke(picture.segments, {{10, 10}, {20, 20}, {30, 20}}, kRed, 3);
}

TEST_F(Memo, MovesWithThePenUpStoreThePosition)
{
    for (auto [x, y] : {Point{5, 6}, Point{123.5f, 456.25f}}) {
        lesson.gamen_MouseMove(0, 0, x, y);
        EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(x, y));
    }
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, MovesPlaceFAndGWhereShown)
{
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    // D put 100 px higher behind the constructions' back: only a move's update places them anew.
    setDEHeight(lesson, 342);
    lesson.gamen_MouseMove(0, 0, 10, 10);

    const auto& b = lesson.board;
    const double shift = 76.0 * (580 - 342) / 413;
    EXPECT_NEAR(b.Line4[1].X2, b.Line2[1].X1 + shift, 0.01);
    EXPECT_NEAR(b.Line4[3].X2, 124 - shift, 0.01);
    EXPECT_EQ(b.Line4[3].Y2, 342);
    EXPECT_NEAR(b.Label7.Left, 124 - shift - 40, 0.01);
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, MovesLeaveHiddenConstructionsAlone)
{
    lesson.Command6_Click();
    setDEHeight(lesson, 342);
    const Board before = lesson.board;
    lesson.gamen_MouseMove(0, 0, 10, 10);
    EXPECT_TRUE(lesson.board == before);
}

TEST_F(Memo, LeftPressNeitherGrabsDENorLiftsACopy)
{
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    const Board before = lesson.board;
    for (auto [x, y] : {Point{400, 442}, Point{203.5f, 500}, Point{150, 500}}) {
        down(x, y);
        EXPECT_EQ(s.dragMode, 0);
        EXPECT_EQ(s.penDown, 1);
        move(x, y + 10);
        up(x, y + 10);
    }
    // The strokes went into the picture; not one shape moved or appeared.
    EXPECT_TRUE(lesson.board == before);
    EXPECT_EQ(picture.segments.size(), 3u);
}

TEST_F(Memo, AnotherButtonDoesNotPutThePenDown)
{
    for (std::int16_t button : {0, 3, 4, 8}) {
        lesson.gamen_MouseDown(button, 0, 50, 50);
        EXPECT_EQ(s.penDown, 0);
        move(60, 60);
    }
    EXPECT_TRUE(picture.segments.empty());
}

TEST_F(Memo, RightPressLeavesMemoModeAndWipesTheStrokes)
{
    down(10, 10);
    move(20, 20);
    lesson.gamen_MouseDown(kRightButton, 0, 25, 30);
    EXPECT_EQ(std::tuple(s.memoMode, s.penDown), std::tuple(0, 0));
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(25.f, 30.f));
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_TRUE(picture.segments.empty());
    // The left button still held draws nothing more.
    move(40, 40);
    up(40, 40);
    EXPECT_TRUE(picture.segments.empty());
}

class PenUp : public LessonParamTest<std::int16_t> {};

TEST_P(PenUp, AnyButtonsReleaseLiftsThePen)
{
    lesson.Command5_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 10, 10);
    lesson.gamen_MouseMove(kLeftButton, 0, 20, 10);
    lesson.gamen_MouseUp(GetParam(), 0, 20, 10);
    EXPECT_EQ(lesson.state.penDown, 0);
    EXPECT_EQ(lesson.state.memoMode, 1);
    lesson.gamen_MouseMove(kLeftButton, 0, 30, 10);
    EXPECT_EQ(picture.segments.size(), 1u);
    // Releasing again with the pen up changes nothing.
    const LessonState state = lesson.state;
    lesson.gamen_MouseUp(GetParam(), 0, 30, 10);
    EXPECT_TRUE(lesson.state == state);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PenUp, ::testing::Values(1, 2, 4, 0, 3, 8));

// ---- the palette ----

struct PaletteEntry {
    std::int16_t index;
    std::int16_t penColor;
    Colour colour;
    int width;
};

const PaletteEntry kPalette[] = {
    {0, 12, kRed, 3},    {1, 14, kYellow, 3}, {2, 9, kBlue, 3}, {3, 2, kBoard, 10},
    {4, 12, kRed, 6},    {5, 14, kYellow, 6}, {6, 9, kBlue, 6}, {7, 2, kBoard, 20},
};

class Palette : public LessonParamTest<PaletteEntry> {};

TEST_P(Palette, EntrySetsThePenAndStrokesUseIt)
{
    const auto& e = GetParam();
    lesson.Command5_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 1, 2);
    const LessonState before = lesson.state;
    lesson.Option1_Click(e.index);

    EXPECT_EQ(lesson.state.penColor, e.penColor);
    EXPECT_EQ(lesson.gamen.DrawWidth, e.width);
    // Choosing draws nothing and leaves the modes alone.
    EXPECT_TRUE(picture.segments.empty());
    LessonState expected = before;
    expected.penColor = e.penColor;
    EXPECT_TRUE(lesson.state == expected);

    lesson.gamen_MouseMove(kLeftButton, 0, 30, 40);
    lesson.gamen_MouseMove(kLeftButton, 0, 50, 45);
    expectStroke(picture.segments, {{1, 2}, {30, 40}, {50, 45}}, e.colour, e.width);
}

TEST_P(Palette, ChoiceAndPenSurviveEveryReturnToTheInitialScreen)
{
    const auto& e = GetParam();
    using Return = void (*)(Lesson&);
    const Return returns[] = {
        [](Lesson& l) { l.Command1_Click(); },
        [](Lesson& l) { l.gamen_MouseDown(kRightButton, 0, 5, 5); },
        [](Lesson& l) {
            if (!l.board.Line2[1].Visible)
                l.Command6_Click();
            l.Command6_Click();
        },
    };
    for (const Return back : returns) {
        if (lesson.state.memoMode == 0)
            lesson.Command5_Click();
        lesson.controls.SelectOption(e.index);
        lesson.Option1_Click(e.index);
        lesson.gamen_MouseDown(kLeftButton, 0, 1, 2);
        lesson.gamen_MouseMove(kLeftButton, 0, 3, 4);
        back(lesson);

        EXPECT_TRUE(picture.segments.empty());
        EXPECT_EQ(lesson.state.memoMode, 0);
        EXPECT_EQ(lesson.controls.selectedOption(), e.index);
        EXPECT_EQ(lesson.state.penColor, e.penColor);
        EXPECT_EQ(lesson.gamen.DrawWidth, e.width);
        for (const auto& entry : lesson.controls.Option1)
            EXPECT_FALSE(entry.Enabled);

        lesson.Command5_Click();
        lesson.gamen_MouseDown(kLeftButton, 0, 7, 8);
        lesson.gamen_MouseMove(kLeftButton, 0, 9, 10);
        expectStroke(picture.segments, {{7, 8}, {9, 10}}, e.colour, e.width);
        lesson.gamen_MouseUp(kLeftButton, 0, 9, 10);
        lesson.Command5_Click();
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, Palette, ::testing::ValuesIn(kPalette),
                         [](const auto& info) { return "Option" + std::to_string(info.param.index); });

// ---- the memo button ----

TEST_F(LessonTest, MemoButtonOpensThePaletteAndTwicePressedChangesNothing)
{
    lesson.Command5_Click();
    EXPECT_EQ(lesson.state.memoMode, 1);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + range("Option1", 0, 7));
    lesson.Option1_Click(6);
    lesson.controls.SelectOption(6);
    lesson.gamen_MouseDown(kLeftButton, 0, 10, 10);
    lesson.gamen_MouseMove(kLeftButton, 0, 20, 10);
    lesson.gamen_MouseUp(kLeftButton, 0, 20, 10);

    const Board board = lesson.board;
    const LessonState state = lesson.state;
    const Controls controls = lesson.controls;
    const auto drawn = picture.segments.size();
    const int clears = picture.clears;
    const int width = lesson.gamen.DrawWidth;
    lesson.Command5_Click();
    EXPECT_EQ(lesson.state.memoMode, 0);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    lesson.Command5_Click();

    EXPECT_TRUE(lesson.state == state);
    EXPECT_TRUE(lesson.controls == controls);
    EXPECT_TRUE(lesson.board == board);
    EXPECT_EQ(lesson.gamen.DrawWidth, width);
    EXPECT_EQ(picture.segments.size(), drawn);
    EXPECT_EQ(picture.clears, clears);
}

TEST_F(LessonTest, LeavingMemoModeKeepsTheStrokesAndGivesTheLeftButtonBackToTheFigure)
{
    lesson.Command6_Click();
    lesson.Command5_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 452);
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 452);
    lesson.Command5_Click();
    EXPECT_EQ(picture.segments.size(), 1u);

    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    EXPECT_EQ(lesson.state.dragMode, 1);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 452);
    EXPECT_EQ(lesson.board.Line2[1].Y1, 452);
    EXPECT_EQ(picture.segments.size(), 1u);
}

} // namespace
