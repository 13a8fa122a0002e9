#include "board_views.h"
#include "lesson_fixture.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace lesson;

namespace {

// What must hold after every return to the initial screen, whatever came before.
void expectInitialScreen(Lesson& l)
{
    EXPECT_EQ(visibleShapes(l.board), kTriangle);
    EXPECT_EQ(enabledControls(l.controls), kAlwaysUsable);
    EXPECT_EQ(l.controls.Check1.Value, 0);
    EXPECT_EQ(l.controls.Check2.Value, 0);

    const auto& b = l.board;
    expectEnds(b.Line1[0], 600, 167, 124, 580);
    expectEnds(b.Line1[1], 124, 580, 676, 580);
    expectEnds(b.Line1[2], 676, 580, 600, 167);
    expectPlace(b.Label2[0], 590, 132);
    expectPlace(b.Label2[1], 64, 565);
    expectPlace(b.Label2[2], 706, 565);

    const auto& s = l.state;
    EXPECT_EQ(std::tuple(s.Ax, s.Ay, s.Bx, s.By, s.Cx, s.Cy),
              std::tuple(600, 167, 124, 580, 676, 580));
    EXPECT_EQ(s.dragMode, 0);
    EXPECT_EQ(s.dfShown, 0);
    EXPECT_EQ(s.bgShown, 0);
    EXPECT_EQ(s.memoMode, 0);
    EXPECT_EQ(s.penDown, 0);
}

// The design properties that no return to the initial screen may change.
struct Design {
    Colour colour;
    int width;
    BorderStyle style;
    friend bool operator==(const Design&, const Design&) = default;
};

// DE's own colour is left out: a return while DE is held may leave it as the drag set it.
std::vector<Design> lineDesign(Board& b)
{
    std::vector<Design> out;
    forEachShape(b, [&](auto& s) {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>)
            out.push_back({&s == &b.Line2[1] ? Colour{} : s.BorderColor, s.BorderWidth, s.Style});
    });
    return out;
}

void pressAndRelease(Lesson& l, float x, float y)
{
    l.gamen_MouseDown(kLeftButton, 0, x, y);
    l.gamen_MouseUp(kLeftButton, 0, x, y);
}

void liftBothCopies(Lesson& l)
{
    pressAndRelease(l, 250, 500); // inside triangle DBF
    pressAndRelease(l, 150, 500); // inside triangle DBG
    EXPECT_TRUE(l.board.Line6[0].Visible && l.board.Line9[0].Visible);
}

struct Scenario {
    std::string name;
    std::function<void(Lesson&)> run;
};

// Everything the lesson can have on at once before it goes back.
void everythingOn(Lesson& l)
{
    clicks(l, {"DE", "DF", "BG", "Hint1", "Hint2", "Hint3", "Length1", "Length2"});
    liftBothCopies(l);
    click(l, "Memo");
    l.Option1_Click(6);
    l.controls.SelectOption(6);
    l.gamen_MouseDown(kLeftButton, 0, 10, 10);
    l.gamen_MouseMove(kLeftButton, 0, 50, 60);
}

const std::vector<Scenario> kScenarios = {
    {"JustLoaded", [](Lesson&) {}},
    {"AfterOneReturn", [](Lesson& l) { l.ShowInitialScreen(); }},
    {"AfterDE", [](Lesson& l) { l.Command6_Click(); }},
    {"AfterDEDragged", [](Lesson& l) {
         l.Command6_Click();
         dragDE(l, -120);
     }},
    {"InTheMiddleOfADEDrag", [](Lesson& l) {
         l.Command6_Click();
         l.gamen_MouseDown(kLeftButton, 0, 400, 442);
         l.gamen_MouseMove(kLeftButton, 0, 400, 470);
     }},
    {"WithFAndGAndHints",
     [](Lesson& l) { clicks(l, {"DE", "DF", "BG", "Hint1", "Hint2", "Hint3"}); }},
    {"WithBothLengthsChecked", [](Lesson& l) { clicks(l, {"DE", "Length1", "Length2"}); }},
    {"WithBothCopiesLifted", [](Lesson& l) {
         clicks(l, {"DE", "DF", "BG"});
         liftBothCopies(l);
     }},
    {"InMemoModeWithAStroke", [](Lesson& l) {
         l.Command5_Click();
         l.gamen_MouseDown(kLeftButton, 0, 10, 10);
         l.gamen_MouseMove(kLeftButton, 0, 50, 60);
     }},
    {"WithEverythingOn", everythingOn},
};

struct Return {
    std::string name;
    std::function<void(Lesson&)> run;
};

const std::vector<Return> kReturns = {
    {"ShowInitialScreen", [](Lesson& l) { l.ShowInitialScreen(); }},
    {"InitialScreenButton", [](Lesson& l) { l.Command1_Click(); }},
    {"RightPress", [](Lesson& l) { l.gamen_MouseDown(kRightButton, 0, 321, 123); }},
};

class ReturnToInitialScreen
    : public LessonParamTest<std::tuple<Scenario, Return>> {};

TEST_P(ReturnToInitialScreen, LeavesTheInitialScreenAndKeepsThePen)
{
    const auto& [scenario, back] = GetParam();
    scenario.run(lesson);

    const LessonState before = lesson.state;
    const int option = lesson.controls.selectedOption();
    const int drawWidth = lesson.gamen.DrawWidth;
    const auto design = lineDesign(lesson.board);
    const int clears = picture.clears;

    back.run(lesson);

    expectInitialScreen(lesson);
    EXPECT_EQ(picture.clears, clears + 1);
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_EQ(picture.back, QBColor(2));

    EXPECT_EQ(lesson.state.penColor, before.penColor);
    EXPECT_EQ(lesson.controls.selectedOption(), option);
    EXPECT_EQ(lesson.gamen.DrawWidth, drawWidth);
    EXPECT_EQ(std::tuple(lesson.state.Dx, lesson.state.Dy, lesson.state.Ex, lesson.state.Ey),
              std::tuple(before.Dx, before.Dy, before.Ex, before.Ey));
    if (back.name == "RightPress") {
        EXPECT_EQ(lesson.state.lastX, 321);
        EXPECT_EQ(lesson.state.lastY, 123);
    } else {
        EXPECT_EQ(lesson.state.lastX, before.lastX);
        EXPECT_EQ(lesson.state.lastY, before.lastY);
    }
    EXPECT_EQ(lesson.caption, kTitle);
    EXPECT_EQ(lesson.gamen.FontSize, 20);
    EXPECT_EQ(lesson.gamen.ForeColor, QBColor(15));

    EXPECT_TRUE(lineDesign(lesson.board) == design);
    EXPECT_EQ(lesson.board.Label8[2].Caption, "9");
    EXPECT_EQ(lesson.board.Label8[3].Caption, "6");
}

TEST_P(ReturnToInitialScreen, ASecondReturnChangesNothing)
{
    const auto& [scenario, back] = GetParam();
    scenario.run(lesson);
    back.run(lesson);
    const Board board = lesson.board;
    const Controls controls = lesson.controls;
    const LessonState state = lesson.state;

    back.run(lesson);

    EXPECT_TRUE(lesson.board == board);
    EXPECT_TRUE(lesson.controls == controls);
    EXPECT_TRUE(lesson.state == state);
    EXPECT_TRUE(picture.segments.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllStates, ReturnToInitialScreen,
    ::testing::Combine(::testing::ValuesIn(kScenarios), ::testing::ValuesIn(kReturns)),
    [](const auto& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

TEST(StartUp, BeforeLoadEveryControlIsEnabledAndTheFirstPaletteEntrySelected)
{
    RecordingPicture picture;
    Lesson l(picture);
    EXPECT_EQ(l.caption, "Form1");
    for (std::string_view name : {"Command1", "Command2", "Command3", "Command4", "Command5",
                                  "Command6", "Command7", "Command8", "Command9", "Command10",
                                  "Command11", "Check1", "Check2"})
        EXPECT_TRUE(l.controls.find(name, -1)->Enabled) << name;
    EXPECT_EQ(l.controls.selectedOption(), 0);
    EXPECT_EQ(l.controls.Check1.Value, 0);
    EXPECT_EQ(l.controls.Check2.Value, 0);
}

TEST_F(LessonTest, LoadSetsTheCanvasAndPenThenShowsTheInitialScreen)
{
    expectInitialScreen(lesson);
    EXPECT_EQ(lesson.caption, kTitle);
    EXPECT_NE(lesson.caption, "Form1");
    EXPECT_EQ(lesson.gamen.FontSize, 20);
    EXPECT_EQ(lesson.gamen.ScaleMode, 3); // pixels
    EXPECT_EQ(lesson.gamen.ForeColor, QBColor(15));
    EXPECT_EQ(lesson.gamen.DrawWidth, 3);
    EXPECT_EQ(lesson.state.penColor, 12);
    EXPECT_EQ(lesson.controls.selectedOption(), 0);
    EXPECT_FALSE(lesson.controls.Option1[0].Enabled);
    EXPECT_EQ(picture.clears, 1);
    EXPECT_EQ(picture.back, QBColor(2));
}

TEST_F(LessonTest, LoadLeavesThePenAsChoosingTheFirstPaletteEntryDoes)
{
    const int width = lesson.gamen.DrawWidth;
    const auto colour = lesson.state.penColor;
    lesson.Option1_Click(0);
    EXPECT_EQ(lesson.gamen.DrawWidth, width);
    EXPECT_EQ(lesson.state.penColor, colour);
}

TEST_F(LessonTest, MemoModeAfterAReturnDrawsWithThePenChosenBefore)
{
    lesson.Command5_Click();
    lesson.Option1_Click(5);
    lesson.controls.SelectOption(5);
    lesson.ShowInitialScreen();

    lesson.Command5_Click();
    EXPECT_TRUE(lesson.controls.Option1[5].Enabled);
    EXPECT_EQ(lesson.controls.selectedOption(), 5);
    lesson.gamen_MouseDown(kLeftButton, 0, 10, 20);
    lesson.gamen_MouseMove(kLeftButton, 0, 30, 40);
    ASSERT_EQ(picture.segments.size(), 1u);
    EXPECT_EQ(picture.segments[0].colour, QBColor(14));
    EXPECT_EQ(picture.segments[0].width, 6);
}

TEST_F(LessonTest, AReturnDuringADEDragEndsTheDrag)
{
    lesson.Command6_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 450);
    lesson.gamen_MouseDown(kRightButton, 0, 400, 450);
    EXPECT_EQ(lesson.state.dragMode, 0);
    EXPECT_FALSE(lesson.board.Line2[1].Visible);

    const Board board = lesson.board;
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 500);
    EXPECT_TRUE(lesson.board == board);
}

} // namespace
