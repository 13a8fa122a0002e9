/*
 * Checks that the lesson comes back to the same initial screen from any of a list of states,
 * whichever of three ways leads back. Each scenario is combined with each return: the scenario
 * runs on a loaded lesson, the test notes what must survive, the return runs, and the board,
 * controls, state and picture are compared. Figure, constructions, drag, memo mode and drawing are
 * reset, while the chosen pen and the design of the lines are kept. The last tests cover the
 * lesson before and just after loading, and returns in memo mode and during a drag.
 */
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
    // An exact set, so a leftover copy, hint or letter fails as well as a missing side.
    EXPECT_EQ(visibleShapes(l.board), kTriangle);
    EXPECT_EQ(enabledControls(l.controls), kAlwaysUsable);
    EXPECT_FALSE(l.controls.wholeLengthsBox.checked);
    EXPECT_FALSE(l.controls.partLengthsBox.checked);

    const auto& b = l.board;
    expectEnds(b.sides[Side::AB], 600, 167, 124, 580);
    expectEnds(b.sides[Side::BC], 124, 580, 676, 580);
    expectEnds(b.sides[Side::CA], 676, 580, 600, 167);
    expectPlace(b.vertexLetters[Vertex::A], 590, 132);
    expectPlace(b.vertexLetters[Vertex::B], 64, 565);
    expectPlace(b.vertexLetters[Vertex::C], 706, 565);

    const auto& s = l.state;
    // The corners are held twice, in the state and as the ends of the sides checked above, and the
    // two must agree.
    EXPECT_EQ(std::tuple(s.a.x, s.a.y, s.b.x, s.b.y, s.c.x, s.c.y),
              std::tuple(600, 167, 124, 580, 676, 580));
    EXPECT_EQ(s.drag, Drag::None);
    EXPECT_FALSE(s.fShown);
    EXPECT_FALSE(s.gShown);
    EXPECT_FALSE(s.memoOn);
    EXPECT_FALSE(s.penDown);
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
    // Filled in the order in which forEachShape visits the board, so two results can be compared
    // entry by entry.
    std::vector<Design> out;
    forEachShape(b, [&](auto& s) {
        // The lambda is compiled once for each type of shape. The constexpr test drops the push
        // for those that are not a Line, which then need no width or style; decay_t strips the
        // reference from the type before the comparison.
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Line>)
            out.push_back({&s == &b.de ? Colour{} : s.colour, s.width, s.style});
    });
    return out;
}

void pressAndRelease(Lesson& l, float x, float y)
{
    l.pointerPressed(Button::Left, x, y);
    l.pointerReleased();
}

// Needs F and G shown and DE at its starting height, since the two points are fixed. Neither press
// is followed by a move, so both copies stay on their sources.
void liftBothCopies(Lesson& l)
{
    pressAndRelease(l, 250, 500); // inside triangle DBF
    pressAndRelease(l, 150, 500); // inside triangle DBG
    // Guards the scenarios: without a real lift they would pass without testing a return with
    // copies on the board.
    EXPECT_TRUE(l.board.dbfCopy.sides[0].visible && l.board.dbgCopy.sides[0].visible);
}

struct Scenario {
    std::string name;
    std::function<void(Lesson&)> run;
};

// Everything the lesson can have on at once before it goes back.
void everythingOn(Lesson& l)
{
    // The order matters: the copies are lifted before Memo is clicked, because in memo mode a left
    // press starts a stroke instead.
    clicks(l, {"DE", "DF", "BG", "Hint1", "Hint2", "Hint3", "Length1", "Length2"});
    liftBothCopies(l);
    click(l, "Memo");
    // A click on a pen takes two calls here, one for the handler that sets the pen and one for the
    // option that shows as selected.
    l.onPenChosen(6);
    l.controls.selectPen(6);
    // The button is not released, so the return also has to end a stroke in progress.
    l.pointerPressed(Button::Left, 10, 10);
    l.pointerMoved(50, 60);
}

const std::vector<Scenario> kScenarios = {
    {"JustLoaded", [](Lesson&) {}},
    {"AfterOneReturn", [](Lesson& l) { l.showInitialScreen(); }},
    {"AfterDE", [](Lesson& l) { l.onSegment(); }},
    {"AfterDEDragged", [](Lesson& l) {
         l.onSegment();
         dragDE(l, -120);
     }},
    {"InTheMiddleOfADEDrag", [](Lesson& l) {
         // There is no release, so the return meets a DE that is still held.
         l.onSegment();
         l.pointerPressed(Button::Left, 400, 442);
         l.pointerMoved(400, 470);
     }},
    {"WithFAndGAndHints",
     [](Lesson& l) { clicks(l, {"DE", "DF", "BG", "Hint1", "Hint2", "Hint3"}); }},
    {"WithBothLengthsChecked", [](Lesson& l) { clicks(l, {"DE", "Length1", "Length2"}); }},
    {"WithBothCopiesLifted", [](Lesson& l) {
         clicks(l, {"DE", "DF", "BG"});
         liftBothCopies(l);
     }},
    {"InMemoModeWithAStroke", [](Lesson& l) {
         l.onMemo();
         l.pointerPressed(Button::Left, 10, 10);
         l.pointerMoved(50, 60);
     }},
    {"WithEverythingOn", everythingOn},
};

struct Return {
    std::string name;
    std::function<void(Lesson&)> run;
};

// The handlers are called directly, not through activate, so a drag or stroke still held has to be
// ended by the return itself. The right press brings a pointer position of its own, (321, 123),
// which the test looks for afterwards.
const std::vector<Return> kReturns = {
    {"showInitialScreen", [](Lesson& l) { l.showInitialScreen(); }},
    {"InitialScreenButton", [](Lesson& l) { l.onReset(); }},
    {"RightPress", [](Lesson& l) { l.pointerPressed(Button::Right, 321, 123); }},
};

class ReturnToInitialScreen
    : public LessonParamTest<std::tuple<Scenario, Return>> {};

TEST_P(ReturnToInitialScreen, LeavesTheInitialScreenAndKeepsThePen)
{
    const auto& [scenario, back] = GetParam();
    scenario.run(lesson);

    // Values noted after the scenario and before the return, so that they hold the pen and
    // positions the scenario left, not the defaults from loading.
    const LessonState before = lesson.state;
    const int option = lesson.controls.selectedPen();
    const int drawWidth = lesson.canvas.drawWidth;
    const auto design = lineDesign(lesson.board);
    // Loading has already cleared the picture once, and a scenario may clear it again, so the test
    // counts from here and expects exactly one more.
    const int clears = picture.clears;

    back.run(lesson);

    expectInitialScreen(lesson);
    EXPECT_EQ(picture.clears, clears + 1);
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_EQ(picture.back, colours::board);

    EXPECT_EQ(lesson.state.penColour, before.penColour);
    EXPECT_EQ(lesson.controls.selectedPen(), option);
    EXPECT_EQ(lesson.canvas.drawWidth, drawWidth);
    EXPECT_EQ(std::tuple(lesson.state.dStart.x, lesson.state.dStart.y, lesson.state.eStart.x, lesson.state.eStart.y),
              std::tuple(before.dStart.x, before.dStart.y, before.eStart.x, before.eStart.y));
    // A right press records where the pointer is, even though it resets the lesson; the other two
    // returns involve no pointer and must leave the last position alone.
    if (back.name == "RightPress") {
        EXPECT_EQ(lesson.state.lastX, 321);
        EXPECT_EQ(lesson.state.lastY, 123);
    } else {
        EXPECT_EQ(lesson.state.lastX, before.lastX);
        EXPECT_EQ(lesson.state.lastY, before.lastY);
    }
    EXPECT_EQ(lesson.caption, kTitle);
    EXPECT_EQ(lesson.canvas.fontSize, 20);
    EXPECT_EQ(lesson.canvas.fore, colours::white);

    // Catches a return that rebuilds the lines with default colours, widths or styles instead of
    // just placing and hiding them.
    EXPECT_TRUE(lineDesign(lesson.board) == design);
    EXPECT_EQ(lesson.board.lengthNumbers[Length::AB].text, "9");
    EXPECT_EQ(lesson.board.lengthNumbers[Length::AC].text, "6");
}

// The state is noted after the first return, so the position of a right press is already in it and
// a second press at the same point changes nothing. Whole boards are compared here, including DE's
// colour, which the design check leaves out.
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
        // Joins both names, as in "AfterDE_RightPress", which keeps each of the thirty
        // combinations unique.
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

// Uses plain TEST and builds its own lesson, because the one in the LessonTest fixture is already
// loaded when a test starts.
TEST(StartUp, BeforeLoadEveryControlIsEnabledAndTheFirstPaletteEntrySelected)
{
    RecordingPicture picture;
    Lesson l(picture);
    EXPECT_TRUE(l.caption.empty());
    for (std::string_view name : {"resetButton", "quitButton", "constructFButton", "eraseDbfCopyButton", "memoButton",
                                  "segmentButton", "hint2Button", "hint1Button", "constructGButton", "hint3Button",
                                  "eraseDbgCopyButton", "wholeLengthsBox", "partLengthsBox"})
        EXPECT_TRUE(l.controls.find(name, -1)->enabled) << name;
    EXPECT_EQ(l.controls.selectedPen(), 0);
    EXPECT_FALSE(l.controls.wholeLengthsBox.checked);
    EXPECT_FALSE(l.controls.partLengthsBox.checked);
}

// Does not call load itself: the fixture has done so, and the single clear counted below is the
// one from loading.
TEST_F(LessonTest, LoadSetsTheCanvasAndPenThenShowsTheInitialScreen)
{
    expectInitialScreen(lesson);
    EXPECT_EQ(lesson.caption, kTitle);
    EXPECT_EQ(lesson.canvas.fontSize, 20);
    EXPECT_TRUE(lesson.canvas.pixelUnits);
    EXPECT_EQ(lesson.canvas.fore, colours::white);
    EXPECT_EQ(lesson.canvas.drawWidth, 3);
    EXPECT_EQ(lesson.state.penColour, colours::red);
    EXPECT_EQ(lesson.controls.selectedPen(), 0);
    // The first pen is selected but cannot be clicked yet; the options become usable in memo mode.
    EXPECT_FALSE(lesson.controls.penOptions[0].enabled);
    EXPECT_EQ(picture.clears, 1);
    EXPECT_EQ(picture.back, colours::board);
}

// Loading and choosing entry 0 both set the pen's width and colour, so a change to one without the
// other fails here.
TEST_F(LessonTest, LoadLeavesThePenAsChoosingTheFirstPaletteEntryDoes)
{
    const int width = lesson.canvas.drawWidth;
    const auto colour = lesson.state.penColour;
    lesson.onPenChosen(0);
    EXPECT_EQ(lesson.canvas.drawWidth, width);
    EXPECT_EQ(lesson.state.penColour, colour);
}

// The pen is chosen before the return and used after it: entry 5 has to draw in yellow with a
// width of 6, not in red with the width of 3 set by loading.
TEST_F(LessonTest, MemoModeAfterAReturnDrawsWithThePenChosenBefore)
{
    lesson.onMemo();
    lesson.onPenChosen(5);
    lesson.controls.selectPen(5);
    lesson.showInitialScreen();

    lesson.onMemo();
    EXPECT_TRUE(lesson.controls.penOptions[5].enabled);
    EXPECT_EQ(lesson.controls.selectedPen(), 5);
    lesson.pointerPressed(Button::Left, 10, 20);
    lesson.pointerMoved(30, 40);
    // ASSERT, because reading segments[0] below would be out of bounds if nothing had been drawn.
    ASSERT_EQ(picture.segments.size(), 1u);
    EXPECT_EQ(picture.segments[0].colour, colours::yellow);
    EXPECT_EQ(picture.segments[0].width, 6);
}

TEST_F(LessonTest, AReturnDuringADEDragEndsTheDrag)
{
    lesson.onSegment();
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 450);
    // The right press comes while the left button still holds DE, and no release follows it.
    lesson.pointerPressed(Button::Right, 400, 450);
    EXPECT_EQ(lesson.state.drag, Drag::None);
    EXPECT_FALSE(lesson.board.de.visible);

    const Board board = lesson.board;
    // Without the end of the drag this move would still shift DE, which is hidden by now, so the
    // whole board is compared and not just what shows.
    lesson.pointerMoved(400, 500);
    EXPECT_TRUE(lesson.board == board);
}

} // namespace
