#include "board_views.h"
#include "lesson_fixture.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace lesson;

namespace {

// D and E slide from their start (283, 442) and (651, 442) parallel to AB and AC.
double xOfD(double y) { return 283 + (y - 442) * (124 - 600) / 413; }
double xOfE(double y) { return 651 + (y - 442) * (676 - 600) / 413; }
// F and G at D's height y, parallel to CA from D down to BC and from B up to DE.
double shiftAlongCA(double y) { return 76 * (580 - y) / 413; }

void expectDEAtHeight(const Lesson& l, double y, double tolerance = kTol)
{
    const auto& b = l.board;
    expectEnds(b.Line2[1], xOfD(y), y, xOfE(y), y, tolerance);
    EXPECT_EQ(b.Line2[1].Y1, b.Line2[1].Y2);
    // The marks and letters are placed from DE's current ends.
    const Line& de = b.Line2[1];
    const double m = (double(de.X1) + de.X2) / 2;
    expectEnds(b.Line3[2], m, de.Y1, m - 20, de.Y1 + 10, 0.001);
    expectEnds(b.Line3[3], m, de.Y1, m - 20, de.Y1 - 10, 0.001);
    expectPlace(b.Label3[1], de.X1 - 20, de.Y1 - 35, 0.001);
    expectPlace(b.Label3[2], de.X2 + 5, de.Y2 - 35, 0.001);
}

// Hint 1's AD and EA end at D and E after every DE step, shown or not.
void expectHint1OnDE(const Lesson& l)
{
    const auto& b = l.board;
    const Line& de = b.Line2[1];
    EXPECT_FALSE(b.Line2[0].Visible);
    EXPECT_EQ(std::pair(b.Line2[0].X2, b.Line2[0].Y2), std::pair(de.X1, de.Y1));
    EXPECT_EQ(std::pair(b.Line2[2].X1, b.Line2[2].Y1), std::pair(de.X2, de.Y2));
}

void expectFAndGFollowD(const Lesson& l)
{
    const auto& b = l.board;
    const Line& de = b.Line2[1];
    const double s = shiftAlongCA(de.Y1);
    expectEnds(b.Line4[0], de.X1, de.Y1, 124, 580);
    expectEnds(b.Line4[1], 124, 580, de.X1 + s, 580, kTol);
    expectEnds(b.Line4[2], de.X1 + s, 580, de.X1, de.Y1, kTol);
    expectPlace(b.Label4, de.X1 + s, 585, kTol);
    expectEnds(b.Line4[3], de.X1, de.Y1, 124 - s, de.Y1, kTol);
    expectEnds(b.Line4[4], 124 - s, de.Y1, 124, 580, kTol);
    expectEnds(b.Line2[3], b.Line4[3].X1, b.Line4[3].Y1, b.Line4[3].X2, b.Line4[3].Y2);
    expectPlace(b.Label7, 124 - s - 40, de.Y1 - 15, kTol);
}

class DragDE : public LessonTest {
protected:
    DragDE() { lesson.Command6_Click(); }
    const Board& b = lesson.board;
    const LessonState& s = lesson.state;
};

// ---- the grab band ----

struct Press {
    std::string name;
    float y;
    bool grabs;
};

class GrabBand : public LessonParamTest<Press> {};

TEST_P(GrabBand, GrabsOnlyWithinTwentyPixelsOfDE)
{
    lesson.Command6_Click();
    // With F and G shown a press in the copy band would lift a copy: 462..471 must do neither.
    lesson.Command3_Click();
    lesson.Command9_Click();
    const float x = 203.5f; // the middle of DB: a press here in the copy band lifts DBF
    lesson.gamen_MouseDown(kLeftButton, 0, x, GetParam().y);

    const auto& s = lesson.state;
    EXPECT_EQ(s.dragMode, GetParam().grabs ? 1 : 0);
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(GetParam().grabs ? 13 : 12));
    EXPECT_FALSE(lesson.board.Line6[0].Visible);
    EXPECT_FALSE(lesson.board.Line9[0].Visible);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(x, GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(AtTheStart, GrabBand,
                         ::testing::Values(Press{"JustAbove", 421.99f, false},
                                           Press{"TopEdge", 422, true},
                                           Press{"OnDE", 442, true},
                                           Press{"JustAboveBottomEdge", 461.99f, true},
                                           Press{"BottomEdge", 462, false},
                                           Press{"Gap465", 465, false},
                                           Press{"GapEnd", 471, false},
                                           Press{"GapEndFraction", 471.99f, false}),
                         [](const auto& info) { return info.param.name; });

// ---- the DE step ----

TEST_F(DragDE, HeldDEIsMagentaAndRedAgainAfterTheRelease)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    EXPECT_EQ(b.Line2[1].BorderColor, QBColor(13));
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 450);
    EXPECT_EQ(b.Line2[1].BorderColor, QBColor(13));
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 450);
    EXPECT_EQ(b.Line2[1].BorderColor, QBColor(12));
    EXPECT_EQ(s.dragMode, 0);
}

TEST_F(DragDE, SidewaysMovesChangeNothing)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 445);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 450);
    const Board before = b;
    for (float x : {600.f, 50.f, 123.4f, -200.f, 1100.f}) {
        lesson.gamen_MouseMove(kLeftButton, 0, x, 450);
        EXPECT_TRUE(b == before) << "at x " << x;
        EXPECT_EQ(s.lastX, x);
    }
    expectDEAtHeight(lesson, 447);
}

TEST_F(DragDE, TenPixelsDownMovesDLeftAndERightAlongTheSides)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 430, 452);

    EXPECT_NEAR(b.Line2[1].X1, 283 - 11.53, kTol);
    EXPECT_NEAR(b.Line2[1].X2, 651 + 1.84, kTol);
    EXPECT_EQ(b.Line2[1].Y1, 452);
    EXPECT_NEAR(b.Line3[2].X1, 462.2, 0.05);
    EXPECT_EQ(b.Line3[2].Y1, 452);
    expectDEAtHeight(lesson, 452);
    expectHint1OnDE(lesson);
    expectPlace(b.Label3[1], 283 - 11.53 - 20, 417, kTol);
    expectPlace(b.Label3[2], 651 + 1.84 + 5, 417, kTol);

    // E = (652.84, 452) is 289.9 px from A: AE 4.1, so AD 6.2, DB 2.8 and EC 1.9.
    EXPECT_EQ(b.Label8[0].Caption, "6.2");
    EXPECT_EQ(b.Label8[1].Caption, "4.1");
    EXPECT_EQ(b.Label8[4].Caption, "2.8");
    EXPECT_EQ(b.Label8[5].Caption, "1.9");
    // The numbers are recomputed on every step, shown or not.
    for (const auto& label : b.Label8)
        EXPECT_FALSE(label.Visible);
    expectPlace(b.Label8[0], (600 + b.Line2[1].X1) / 2.0 - 58, (167 + 452) / 2.0 - 20, 0.001);
    expectPlace(b.Label8[5], (676 + b.Line2[1].X2) / 2.0 + 5, (580 + 452) / 2.0 - 20, 0.001);
}

TEST_F(DragDE, ADragPastAAndBelowBCGoesOnWithoutAStop)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    // Up past A (height 167), then down past BC (580).
    float y = 442;
    for (float step : {-60.f, -60.f, -60.f, -60.f, -60.f, -42.f, 110.f, 110.f, 110.f, 110.f,
                       110.f}) {
        y += step;
        lesson.gamen_MouseMove(kLeftButton, 0, 400, y);
        SCOPED_TRACE("at height " + std::to_string(y));
        expectDEAtHeight(lesson, y);
        expectHint1OnDE(lesson);
    }
    ASSERT_EQ(y, 650);
    // E = (688.88, 650): AE 7, AD 10.5; the remainders turn negative.
    EXPECT_EQ(b.Label8[1].Caption, "7");
    EXPECT_EQ(b.Label8[0].Caption, "10.5");
    EXPECT_EQ(b.Label8[4].Caption, "-1.5");
    EXPECT_EQ(b.Label8[5].Caption, "-1");
}

TEST_F(DragDE, AboveAEIsLeftOfD)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 100);
    expectDEAtHeight(lesson, 100);
    EXPECT_GT(b.Line2[1].X1, b.Line2[1].X2);
}

TEST_F(DragDE, APressBelowDEKeepsItsOffsetThroughoutTheDrag)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 457);
    for (float y : {460.f, 470.5f, 300.25f, 299.f, 600.f, 457.f, 12.75f}) {
        lesson.gamen_MouseMove(kLeftButton, 0, 400, y);
        EXPECT_NEAR(b.Line2[1].Y1, y - 15, 0.001) << "pointer at " << y;
    }
}

TEST_F(DragDE, FractionalPositionsAreKept)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400.25f, 442.5f);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(400.25f, 442.5f));
    lesson.gamen_MouseMove(kLeftButton, 0, 400.75f, 443.25f);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(400.75f, 443.25f));
    EXPECT_NEAR(b.Line2[1].Y1, 442.75, 0.0001);
}

TEST_F(DragDE, FAndGFollowEveryStep)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    for (float y : {452.f, 500.f, 580.f, 640.f, 300.f, 120.f}) {
        lesson.gamen_MouseMove(kLeftButton, 0, 400, y);
        SCOPED_TRACE("at height " + std::to_string(y));
        expectFAndGFollowD(lesson);
    }
}

TEST_F(DragDE, AMiddleButtonReleaseEndsTheDrag)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 450);
    lesson.gamen_MouseDown(kMiddleButton, 0, 410, 455);
    // A middle press only stores the position; the drag goes on.
    EXPECT_EQ(s.dragMode, 1);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(410.f, 455.f));
    lesson.gamen_MouseUp(kMiddleButton, 0, 410, 455);
    EXPECT_EQ(s.dragMode, 0);
    EXPECT_EQ(b.Line2[1].BorderColor, QBColor(12));

    // The left button is still held, but further moves change nothing.
    const Board board = b;
    const LessonState state = s;
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 500);
    lesson.gamen_MouseMove(kLeftButton, 0, 420, 380);
    EXPECT_TRUE(b == board);
    EXPECT_TRUE(s == state);
    lesson.gamen_MouseUp(kLeftButton, 0, 420, 380);
    EXPECT_TRUE(s == state);
}

TEST_F(DragDE, MovesWithoutADragStoreNothing)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 10, 20);
    lesson.gamen_MouseUp(kLeftButton, 0, 10, 20);
    const Board board = b;
    for (float y : {442.f, 300.f, 700.f}) {
        lesson.gamen_MouseMove(kLeftButton, 0, 300, y);
        lesson.gamen_MouseMove(0, 0, 301, y);
    }
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(10.f, 20.f));
    EXPECT_TRUE(b == board);
}

TEST_F(DragDE, RightPressMidDragReturnsToTheInitialScreenAndDEComesBackRed)
{
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 470);
    lesson.gamen_MouseDown(kRightButton, 0, 405, 475);

    EXPECT_EQ(s.dragMode, 0);
    EXPECT_EQ(visibleShapes(b), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(405.f, 475.f));
    lesson.gamen_MouseUp(kLeftButton, 0, 405, 475);
    lesson.gamen_MouseUp(kRightButton, 0, 405, 475);

    lesson.Command6_Click();
    EXPECT_EQ(b.Line2[1].BorderColor, QBColor(12));
    expectDEAtHeight(lesson, 442);
}

// ---- the hidden DE ----

TEST_F(LessonTest, HiddenDEIsGrabbedAtItsLastHeightOnTheInitialScreen)
{
    // Before any "ＤＥ", DE rests hidden at its start height.
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 430);
    EXPECT_EQ(lesson.state.dragMode, 1);
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(13));
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 330);
    // Only hidden shapes move.
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    expectDEAtHeight(lesson, 342);
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 330);
    EXPECT_EQ(lesson.state.dragMode, 0);
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(12));

    // The grab follows the stored height, not the start place.
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    EXPECT_EQ(lesson.state.dragMode, 0);
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 323);
    EXPECT_EQ(lesson.state.dragMode, 1);
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 323);

    lesson.Command6_Click();
    expectEnds(lesson.board.Line2[1], 283, 442, 651, 442);
}

TEST_F(LessonTest, DEDraggedThenHiddenIsGrabbedWhereItWasLeft)
{
    lesson.Command6_Click();
    dragDE(lesson, -142);
    lesson.Command1_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 319);
    EXPECT_EQ(lesson.state.dragMode, 1);
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 319);
    lesson.gamen_MouseDown(kLeftButton, 0, 400, 442);
    EXPECT_EQ(lesson.state.dragMode, 0);
}

// ---- other buttons ----

class OtherButton : public LessonParamTest<std::int16_t> {};

TEST_P(OtherButton, PressOnlyStoresThePosition)
{
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    const Board board = lesson.board;
    LessonState expected = lesson.state;
    for (auto [x, y] : {std::pair(400.f, 442.f), std::pair(203.5f, 500.f), std::pair(150.f, 500.f)}) {
        lesson.gamen_MouseDown(GetParam(), 0, x, y);
        expected.lastX = x;
        expected.lastY = y;
        EXPECT_TRUE(lesson.state == expected);
        EXPECT_TRUE(lesson.board == board);
        lesson.gamen_MouseUp(GetParam(), 0, x, y);
    }
    lesson.Command5_Click();
    lesson.gamen_MouseDown(GetParam(), 0, 10, 10);
    EXPECT_EQ(lesson.state.penDown, 0);
    lesson.gamen_MouseMove(GetParam(), 0, 50, 50);
    EXPECT_TRUE(picture.segments.empty());
}

// 3, 5 and 7 are what a combined button mask would read; none of them is the left or right one.
INSTANTIATE_TEST_SUITE_P(Buttons, OtherButton, ::testing::Values(0, 3, 4, 5, 6, 7, 8, 16, -1));

// ---- odd event orders ----

TEST_F(LessonTest, AReleaseOrAMoveBeforeAnyPressChangesNothing)
{
    for (int shown = 0; shown < 2; ++shown) {
        const Board board = lesson.board;
        const LessonState state = lesson.state;
        for (std::int16_t button : {0, 1, 2, 3, 4}) {
            lesson.gamen_MouseMove(button, 0, 400, 442);
            lesson.gamen_MouseUp(button, 0, 400, 442);
        }
        EXPECT_TRUE(lesson.board == board);
        EXPECT_TRUE(lesson.state == state);
        lesson.Command6_Click();
    }
}

struct Event {
    enum Kind { Down, Move, Up } kind;
    std::int16_t button;
    float x, y;
};

struct Order {
    std::string name;
    std::vector<Event> events;
    float deHeight; // where DE ends
};

class OddOrder : public LessonParamTest<Order> {};

TEST_P(OddOrder, LeavesTheLessonConsistent)
{
    lesson.Command6_Click();
    for (const auto& e : GetParam().events) {
        switch (e.kind) {
        case Event::Down: lesson.gamen_MouseDown(e.button, 0, e.x, e.y); break;
        case Event::Move: lesson.gamen_MouseMove(e.button, 0, e.x, e.y); break;
        case Event::Up:
            lesson.gamen_MouseUp(e.button, 0, e.x, e.y);
            EXPECT_EQ(lesson.state.dragMode, 0);
            break;
        }
    }
    EXPECT_EQ(lesson.state.dragMode, 0);
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(12));
    expectDEAtHeight(lesson, GetParam().deHeight);
}

const Order kOrders[] = {
    {"LeftThenMiddleHeldReleasedInOrder",
     {{Event::Down, 1, 400, 442}, {Event::Move, 1, 400, 452}, {Event::Down, 4, 400, 452},
      {Event::Move, 5, 400, 462}, {Event::Up, 1, 400, 462}, {Event::Move, 4, 400, 500},
      {Event::Up, 4, 400, 500}},
     462},
    {"TwoReleasesForOnePress",
     {{Event::Down, 1, 400, 442}, {Event::Move, 1, 400, 432}, {Event::Up, 1, 400, 432},
      {Event::Up, 1, 400, 432}, {Event::Move, 1, 400, 300}},
     432},
    {"TwoLeftPressesWithoutARelease",
     {{Event::Down, 1, 400, 442}, {Event::Move, 1, 400, 452}, {Event::Down, 1, 400, 460},
      {Event::Move, 1, 400, 470}, {Event::Up, 1, 400, 470}},
     462},
    {"ReleaseOfAButtonNeverPressed",
     {{Event::Down, 1, 400, 442}, {Event::Move, 1, 400, 447}, {Event::Up, 2, 400, 447},
      {Event::Move, 1, 400, 500}},
     447},
    {"MoveBeforeThePressThenDrag",
     {{Event::Move, 1, 400, 100}, {Event::Move, 0, 400, 300}, {Event::Down, 1, 400, 440},
      {Event::Move, 1, 400, 450}, {Event::Up, 1, 400, 450}},
     452},
    {"RightPressedTwiceWhileLeftHeld",
     {{Event::Down, 1, 400, 442}, {Event::Down, 2, 400, 442}, {Event::Down, 2, 400, 442},
      {Event::Move, 1, 400, 500}, {Event::Up, 1, 400, 500}, {Event::Up, 2, 400, 500}},
     442},
};

INSTANTIATE_TEST_SUITE_P(Events, OddOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return info.param.name; });

// A right press from every state the pointer can be in.
struct StateBefore {
    std::string name;
    void (*reach)(Lesson&);
};

void showFAndG(Lesson& l)
{
    l.Command6_Click();
    l.Command3_Click();
    l.Command9_Click();
}

const StateBefore kStates[] = {
    {"InitialScreen", [](Lesson&) {}},
    {"HiddenDEHeld", [](Lesson& l) { l.gamen_MouseDown(kLeftButton, 0, 400, 442); }},
    {"DEShown", [](Lesson& l) { l.Command6_Click(); }},
    {"DEHeld",
     [](Lesson& l) {
         l.Command6_Click();
         l.gamen_MouseDown(kLeftButton, 0, 400, 442);
         l.gamen_MouseMove(kLeftButton, 0, 400, 400);
     }},
    {"DBFCopyHeld",
     [](Lesson& l) {
         showFAndG(l);
         l.gamen_MouseDown(kLeftButton, 0, 250, 500);
         l.gamen_MouseMove(kLeftButton, 0, 350, 300);
     }},
    {"DBGCopyHeld",
     [](Lesson& l) {
         showFAndG(l);
         l.gamen_MouseDown(kLeftButton, 0, 150, 500);
         l.gamen_MouseMove(kLeftButton, 0, 350, 300);
     }},
    {"BothCopiesResting",
     [](Lesson& l) {
         showFAndG(l);
         l.gamen_MouseDown(kLeftButton, 0, 250, 500);
         l.gamen_MouseUp(kLeftButton, 0, 250, 500);
         l.gamen_MouseDown(kLeftButton, 0, 150, 500);
         l.gamen_MouseUp(kLeftButton, 0, 150, 500);
     }},
    {"LengthsAndHintsShown",
     [](Lesson& l) {
         showFAndG(l);
         l.controls.Check1.Value = 1;
         l.Check1_Click();
         l.controls.Check2.Value = 1;
         l.Check2_Click();
         l.Command8_Click();
         l.Command7_Click();
         l.Command10_Click();
     }},
    {"MemoPenUp",
     [](Lesson& l) {
         l.Command6_Click();
         l.Command5_Click();
     }},
    {"MemoPenDown",
     [](Lesson& l) {
         l.Command5_Click();
         l.gamen_MouseDown(kLeftButton, 0, 100, 100);
         l.gamen_MouseMove(kLeftButton, 0, 120, 110);
     }},
};

class RightPress : public LessonParamTest<StateBefore> {};

TEST_P(RightPress, ReturnsToTheInitialScreenFromEveryState)
{
    GetParam().reach(lesson);
    lesson.gamen_MouseDown(kRightButton, 0, 321.5f, 123.25f);

    const auto& s = lesson.state;
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(std::tuple(s.dragMode, s.memoMode, s.penDown, s.dfShown, s.bgShown),
              std::tuple(0, 0, 0, 0, 0));
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(321.5f, 123.25f));
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(12));
    EXPECT_EQ(lesson.board.Line2[1].Y1, lesson.board.Line2[1].Y2);

    // The buttons still held change nothing on their moves and releases.
    const Board board = lesson.board;
    lesson.gamen_MouseMove(kLeftButton, 0, 400, 600);
    lesson.gamen_MouseUp(kLeftButton, 0, 400, 600);
    lesson.gamen_MouseUp(kRightButton, 0, 400, 600);
    EXPECT_TRUE(lesson.board == board);
    EXPECT_EQ(s.dragMode, 0);
    EXPECT_TRUE(picture.segments.empty());
}

INSTANTIATE_TEST_SUITE_P(States, RightPress, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return info.param.name; });

// Long mixed event streams on the canvas: the lesson never loses its shape.
class EventStream : public LessonParamTest<unsigned> {};

TEST_P(EventStream, KeepsTheLessonConsistent)
{
    std::mt19937 random(GetParam());
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const std::int16_t buttons[] = {1, 1, 1, 1, 2, 4, 0, 3};
    for (int i = 0; i < 3000; ++i) {
        // Buttons are clicked only while nothing on the canvas is held, as with one pointer.
        const bool held = lesson.state.dragMode != 0 || lesson.state.penDown != 0;
        switch (held ? -1 : pick(10)) {
        case 0: lesson.Command6_Click(); break;
        case 1:
            if (lesson.controls.Command3.Enabled)
                lesson.Command3_Click();
            if (lesson.controls.Command9.Enabled)
                lesson.Command9_Click();
            break;
        case 2: lesson.Command5_Click(); break;
        default: break;
        }
        // Stay near DE or the copy band most of the time, so drags really happen.
        const float x = float(pick(700));
        const float y =
            pick(3) == 0 ? float(pick(700)) : lesson.board.Line2[1].Y1 + float(pick(120) - 30);
        const std::int16_t button = buttons[pick(8)];
        lesson.gamen_MouseDown(button, 0, x, y);
        for (int k = pick(4); k > 0; --k)
            lesson.gamen_MouseMove(button, 0, float(pick(700)), y + float(pick(61) - 30));
        if (pick(4) != 0 || held) {
            lesson.gamen_MouseUp(button, 0, x, y);
            ASSERT_EQ(lesson.state.dragMode, 0) << "event " << i;
            ASSERT_EQ(lesson.state.penDown, 0) << "event " << i;
        }

        const auto& s = lesson.state;
        const Line& de = lesson.board.Line2[1];
        ASSERT_EQ(de.Y1, de.Y2) << "event " << i;
        ASSERT_NEAR(de.X1, xOfD(de.Y1), 0.05) << "event " << i;
        ASSERT_NEAR(de.X2, xOfE(de.Y1), 0.05) << "event " << i;
        ASSERT_TRUE(s.dragMode >= 0 && s.dragMode <= 3);
        ASSERT_TRUE(s.memoMode == 0 || s.dragMode == 0);
        ASSERT_TRUE(s.penDown == 0 || s.memoMode == 1);
        if (s.dragMode == 1) {
            ASSERT_EQ(de.BorderColor, QBColor(13));
        }
        ASSERT_EQ(lesson.board.Line6[0].Visible, lesson.controls.Command4.Enabled);
        ASSERT_EQ(lesson.board.Line9[0].Visible, lesson.controls.Command11.Enabled);
        if (s.dfShown == 1 && s.bgShown == 1)
            expectFAndGFollowD(lesson);
        if (::testing::Test::HasFailure())
            FAIL() << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStream, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
