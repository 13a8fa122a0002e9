/*
 * Drives one lesson through its pointer and button handlers, then checks the board's shapes and
 * the pointer state that the handlers leave behind. Expected places come from the triangle's own
 * geometry in a few helper functions, so a drag can be checked at whatever height it reaches. A
 * press stores the pointer position and may start a drag; a move adds its distance from the stored
 * position, and a release ends the drag. The later suites replay odd event orders, a right press
 * from many starting states, and seeded random streams, checking that these rules still hold.
 */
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
// AC runs from (600, 167) to (676, 580), so E moves 76 / 413 = 0.184 px right for each pixel down.
// At height 452 that gives 651 + 1.84 = 652.84.
double xOfE(double y) { return 651 + (y - 442) * (676 - 600) / 413; }
// F and G at D's height y, parallel to CA from D down to BC and from B up to DE.
double shiftAlongCA(double y) { return 76 * (580 - y) / 413; }

// Takes just a height, because both ends follow from it: DE must lie on the two side lines
// wherever it has been dragged. The lines go on past the triangle's corners, so heights above A or
// below BC are accepted too.
void expectDEAtHeight(const Lesson& l, double y, double tolerance = kTol)
{
    const auto& b = l.board;
    expectEnds(b.de, xOfD(y), y, xOfE(y), y, tolerance);
    EXPECT_EQ(b.de.y1, b.de.y2);
    // The marks and letters are placed from DE's current ends.
    const Line& de = b.de;
    // The casts make the sum run in double, so the halved value carries no extra float rounding
    // into the 0.001 tolerance below. At height 452 the ends are 271.47 and 652.84, the middle is
    // 462.16, and the lower arrow line ends near (442.16, 462).
    const double m = (double(de.x1) + de.x2) / 2;
    expectEnds(b.parallelArrows[Arrow::DeLower], m, de.y1, m - 20, de.y1 + 10, 0.001);
    expectEnds(b.parallelArrows[Arrow::DeUpper], m, de.y1, m - 20, de.y1 - 10, 0.001);
    expectPlace(b.deLetters[DeEnd::D], de.x1 - 20, de.y1 - 35, 0.001);
    expectPlace(b.deLetters[DeEnd::E], de.x2 + 5, de.y2 - 35, 0.001);
}

// Hint 1's AD and EA end at D and E after every DE step, shown or not.
void expectHint1OnDE(const Lesson& l)
{
    const auto& b = l.board;
    const Line& de = b.de;
    EXPECT_FALSE(b.hintAd.visible);
    // AD ends at D and EA starts at E, so the moving point is the second end of one line and the
    // first end of the other. The comparison is exact: the hint lines must hold the same
    // coordinates as DE.
    EXPECT_EQ(std::pair(b.hintAd.x2, b.hintAd.y2), std::pair(de.x1, de.y1));
    EXPECT_EQ(std::pair(b.hintEa.x1, b.hintEa.y1), std::pair(de.x2, de.y2));
}

// Checks both triangles built on D. DF and BG are parallel to CA, so a single shift s places F to
// the right of D's x and G to the left of B. At height 442, s is 76 * 138 / 413 = 25.4, which puts
// F near 308.4 and G near 98.6. Below BC s turns negative and the two swap sides: at height 640 it
// is -11.0.
void expectFAndGFollowD(const Lesson& l)
{
    const auto& b = l.board;
    const Line& de = b.de;
    const double s = shiftAlongCA(de.y1);
    expectEnds(b.dbfDbgSides[DbfDbgSide::DB], de.x1, de.y1, 124, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::BF], 124, 580, de.x1 + s, 580, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::FD], de.x1 + s, 580, de.x1, de.y1, kTol);
    expectPlace(b.letterF, de.x1 + s, 585, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::DG], de.x1, de.y1, 124 - s, de.y1, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::GB], 124 - s, de.y1, 124, 580, kTol);
    // The thick DG is compared with the thin DG itself and not with the formula, so the two must
    // agree whatever small rounding the thin one carries.
    expectEnds(b.thickDg, b.dbfDbgSides[DbfDbgSide::DG].x1, b.dbfDbgSides[DbfDbgSide::DG].y1, b.dbfDbgSides[DbfDbgSide::DG].x2, b.dbfDbgSides[DbfDbgSide::DG].y2);
    expectPlace(b.letterG, 124 - s - 40, de.y1 - 15, kTol);
}

// Starts each test with DE shown at height 442. The two members are references to the live lesson,
// so b and s show the state after the latest event; a test that needs an earlier state must copy
// it into a Board or LessonState of its own.
class DragDE : public LessonTest {
protected:
    DragDE() { lesson.onSegment(); }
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

// Presses once at the given height and checks what was lifted. With DE at 442 the band takes in
// 422 and stops short of 462, so the top edge belongs to it and the bottom edge does not.
TEST_P(GrabBand, GrabsOnlyWithinTwentyPixelsOfDE)
{
    lesson.onSegment();
    // With F and G shown a press in the copy band would lift a copy: 462..471 must do neither.
    lesson.onConstructF();
    // F and G must both be constructed before the press, or the checks below that no copy appears
    // would prove nothing about the gap between the bands.
    lesson.onConstructG();
    const float x = 203.5f; // the middle of DB: a press here in the copy band lifts DBF
    lesson.pointerPressed(Button::Left, x, GetParam().y);

    const auto& s = lesson.state;
    EXPECT_EQ(s.drag, GetParam().grabs ? Drag::SegmentDE : Drag::None);
    EXPECT_EQ(lesson.board.de.colour, GetParam().grabs ? colours::segmentHeld : colours::segment);
    EXPECT_FALSE(lesson.board.dbfCopy.sides[0].visible);
    EXPECT_FALSE(lesson.board.dbgCopy.sides[0].visible);
    // The position is stored even when the press grabs nothing.
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(x, GetParam().y));
}

// The fractional heights pin down which side of each limit is included: 421.99 misses and 422
// grabs, 461.99 grabs and 462 misses. A test that rounded the pointer to whole pixels first would
// fail on 421.99.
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
    // Pressed exactly on DE, so the pointer height and DE's height stay equal during this drag.
    lesson.pointerPressed(Button::Left, 400, 442);
    EXPECT_EQ(b.de.colour, colours::magenta);
    lesson.pointerMoved(400, 450);
    EXPECT_EQ(b.de.colour, colours::magenta);
    lesson.pointerReleased();
    EXPECT_EQ(b.de.colour, colours::red);
    EXPECT_EQ(s.drag, Drag::None);
}

TEST_F(DragDE, SidewaysMovesChangeNothing)
{
    lesson.pointerPressed(Button::Left, 400, 445);
    lesson.pointerMoved(400, 450);
    // A real copy, since b itself changes with the lesson. It is taken after a vertical step, so
    // the sideways moves are compared with a DE that has already left its start.
    const Board before = b;
    // Two of these places lie outside the board on the left and right. The x is still stored while
    // the board stays equal, because the height does not change between moves.
    for (float x : {600.f, 50.f, 123.4f, -200.f, 1100.f}) {
        lesson.pointerMoved(x, 450);
        EXPECT_TRUE(b == before) << "at x " << x;
        EXPECT_EQ(s.lastX, x);
    }
    // The press was 3 px below DE and the pointer went down 5, so DE goes from 442 to 447 and does
    // not jump to the pointer's 450.
    expectDEAtHeight(lesson, 447);
}

// One step of 10 px with its results written out as numbers, so that a mistake in the helper
// formulas cannot hide a mistake in the lesson. The pointer also moves 30 px sideways, which must
// not count.
TEST_F(DragDE, TenPixelsDownMovesDLeftAndERightAlongTheSides)
{
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(430, 452);

    EXPECT_NEAR(b.de.x1, 283 - 11.53, kTol);
    EXPECT_NEAR(b.de.x2, 651 + 1.84, kTol);
    EXPECT_EQ(b.de.y1, 452);
    EXPECT_NEAR(b.parallelArrows[Arrow::DeLower].x1, 462.2, 0.05);
    EXPECT_EQ(b.parallelArrows[Arrow::DeLower].y1, 452);
    expectDEAtHeight(lesson, 452);
    expectHint1OnDE(lesson);
    expectPlace(b.deLetters[DeEnd::D], 283 - 11.53 - 20, 417, kTol);
    expectPlace(b.deLetters[DeEnd::E], 651 + 1.84 + 5, 417, kTol);

    // E = (652.84, 452) is 289.9 px from A: AE 4.1, so AD 6.2, DB 2.8 and EC 1.9.
    EXPECT_EQ(b.lengthNumbers[Length::AD].text, "6.2");
    // AC is 419.9 px long and stands for 6, so 289.9 px gives 6 * 289.9 / 419.9 = 4.14, shown as
    // 4.1. AB is 9, so DB is 9 - 6.2 = 2.8 and EC is 6 - 4.1 = 1.9.
    EXPECT_EQ(b.lengthNumbers[Length::AE].text, "4.1");
    EXPECT_EQ(b.lengthNumbers[Length::DB].text, "2.8");
    EXPECT_EQ(b.lengthNumbers[Length::EC].text, "1.9");
    // The numbers are recomputed on every step, shown or not.
    for (const auto& label : b.lengthNumbers)
        EXPECT_FALSE(label.visible);
    // Each number hangs from the middle of its segment: AD's label is moved 58 left and 20 up,
    // EC's 5 right and 20 up. A is at (600, 167) and C at (676, 580).
    expectPlace(b.lengthNumbers[Length::AD], (600 + b.de.x1) / 2.0 - 58, (167 + 452) / 2.0 - 20, 0.001);
    expectPlace(b.lengthNumbers[Length::EC], (676 + b.de.x2) / 2.0 + 5, (580 + 452) / 2.0 - 20, 0.001);
}

TEST_F(DragDE, ADragPastAAndBelowBCGoesOnWithoutAStop)
{
    lesson.pointerPressed(Button::Left, 400, 442);
    // Up past A (height 167), then down past BC (580).
    float y = 442;
    // The first six steps take the pointer from 442 to 100, above A, and the five steps of 110
    // bring it down to 650. Going there in several moves also checks that the steps add up.
    for (float step : {-60.f, -60.f, -60.f, -60.f, -60.f, -42.f, 110.f, 110.f, 110.f, 110.f,
                       110.f}) {
        y += step;
        lesson.pointerMoved(400, y);
        SCOPED_TRACE("at height " + std::to_string(y));
        expectDEAtHeight(lesson, y);
        expectHint1OnDE(lesson);
    }
    // Whole numbers of this size are exact in a float, so the sum can be compared exactly. It
    // guards the fixed texts below, which hold at height 650 alone.
    ASSERT_EQ(y, 650);
    // E = (688.88, 650): AE 7, AD 10.5; the remainders turn negative.
    EXPECT_EQ(b.lengthNumbers[Length::AE].text, "7");
    EXPECT_EQ(b.lengthNumbers[Length::AD].text, "10.5");
    // The remainders are plain differences with no lower limit: 9 - 10.5 = -1.5 and 6 - 7 = -1. A
    // whole number is written without a decimal part.
    EXPECT_EQ(b.lengthNumbers[Length::DB].text, "-1.5");
    EXPECT_EQ(b.lengthNumbers[Length::EC].text, "-1");
}

TEST_F(DragDE, AboveAEIsLeftOfD)
{
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 100);
    expectDEAtHeight(lesson, 100);
    // The side lines cross at A, so the ends change places above it. At height 100 D is near x 677
    // and E near 588, and the ends are not swapped back.
    EXPECT_GT(b.de.x1, b.de.x2);
}

TEST_F(DragDE, APressBelowDEKeepsItsOffsetThroughoutTheDrag)
{
    // The press is 15 px below DE, inside the band, and that distance must last for the whole
    // drag. The heights jump up and down, and the last one, 12.75, takes DE to -2.25, above the
    // board's top edge.
    lesson.pointerPressed(Button::Left, 400, 457);
    for (float y : {460.f, 470.5f, 300.25f, 299.f, 600.f, 457.f, 12.75f}) {
        lesson.pointerMoved(400, y);
        EXPECT_NEAR(b.de.y1, y - 15, 0.001) << "pointer at " << y;
    }
}

TEST_F(DragDE, FractionalPositionsAreKept)
{
    lesson.pointerPressed(Button::Left, 400.25f, 442.5f);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(400.25f, 442.5f));
    lesson.pointerMoved(400.75f, 443.25f);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(400.75f, 443.25f));
    // The pointer goes down 0.75, so DE goes from 442 to 442.75. Rounding either stored position
    // to whole pixels would lose this.
    EXPECT_NEAR(b.de.y1, 442.75, 0.0001);
}

TEST_F(DragDE, FAndGFollowEveryStep)
{
    lesson.onConstructF();
    lesson.onConstructG();
    lesson.pointerPressed(Button::Left, 400, 442);
    // The heights include 580, where D lies on BC and the shift is zero, so F falls on D and G on
    // B, and 640, where the shift is negative. The last two go back up to near and above A.
    for (float y : {452.f, 500.f, 580.f, 640.f, 300.f, 120.f}) {
        lesson.pointerMoved(400, y);
        SCOPED_TRACE("at height " + std::to_string(y));
        expectFAndGFollowD(lesson);
    }
}

// A release carries no button, so the first one ends the drag whichever button was let go. The
// second release, for the left button, must then find nothing to do.
TEST_F(DragDE, AMiddleButtonReleaseEndsTheDrag)
{
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 450);
    lesson.pointerPressed(Button::Other, 410, 455);
    // A middle press only stores the position; the drag goes on.
    EXPECT_EQ(s.drag, Drag::SegmentDE);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(410.f, 455.f));
    lesson.pointerReleased();
    EXPECT_EQ(s.drag, Drag::None);
    EXPECT_EQ(b.de.colour, colours::red);

    // The left button is still held, but further moves change nothing.
    const Board board = b;
    // Both copies are taken after the drag has ended. They must match to the last field, the
    // stored position included, so a late move may not even record where it went.
    const LessonState state = s;
    lesson.pointerMoved(400, 500);
    lesson.pointerMoved(420, 380);
    EXPECT_TRUE(b == board);
    EXPECT_TRUE(s == state);
    lesson.pointerReleased();
    EXPECT_TRUE(s == state);
}

TEST_F(DragDE, MovesWithoutADragStoreNothing)
{
    // This point is far from DE and from the copy band, so no drag starts, but its position is
    // stored. The moves that follow cross DE's height without a press and must leave the stored
    // 10, 20 alone.
    lesson.pointerPressed(Button::Left, 10, 20);
    lesson.pointerReleased();
    const Board board = b;
    for (float y : {442.f, 300.f, 700.f}) {
        lesson.pointerMoved(300, y);
        lesson.pointerMoved(301, y);
    }
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(10.f, 20.f));
    EXPECT_TRUE(b == board);
}

TEST_F(DragDE, RightPressMidDragReturnsToTheInitialScreenAndDEComesBackRed)
{
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 470);
    lesson.pointerPressed(Button::Right, 405, 475);

    EXPECT_EQ(s.drag, Drag::None);
    EXPECT_EQ(visibleShapes(b), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(405.f, 475.f));
    // Two releases, one for each button that was down. Neither may disturb the state that the
    // right press has set.
    lesson.pointerReleased();
    lesson.pointerReleased();

    lesson.onSegment();
    EXPECT_EQ(b.de.colour, colours::red);
    // DE had been dragged to 470 before the right press. Showing it again puts it back at its
    // start height.
    expectDEAtHeight(lesson, 442);
}

// ---- the hidden DE ----

TEST_F(LessonTest, HiddenDEIsGrabbedAtItsLastHeightOnTheInitialScreen)
{
    // Before any "ＤＥ", DE rests hidden at its start height.
    lesson.pointerPressed(Button::Left, 400, 430);
    EXPECT_EQ(lesson.state.drag, Drag::SegmentDE);
    EXPECT_EQ(lesson.board.de.colour, colours::magenta);
    lesson.pointerMoved(400, 330);
    // Only hidden shapes move.
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    // The press at 430 is 12 px above DE and the move is 100 px up, so the hidden DE goes from 442
    // to 342. All the parts that hang on it must move along although none is visible.
    expectDEAtHeight(lesson, 342);
    lesson.pointerReleased();
    EXPECT_EQ(lesson.state.drag, Drag::None);
    EXPECT_EQ(lesson.board.de.colour, colours::red);

    // The grab follows the stored height, not the start place.
    lesson.pointerPressed(Button::Left, 400, 442);
    EXPECT_EQ(lesson.state.drag, Drag::None);
    // With DE at 342 the band runs from 322 up to but not including 362, so 323 grabs it while 442
    // above did not.
    lesson.pointerPressed(Button::Left, 400, 323);
    EXPECT_EQ(lesson.state.drag, Drag::SegmentDE);
    lesson.pointerReleased();

    lesson.onSegment();
    expectEnds(lesson.board.de, 283, 442, 651, 442);
}

TEST_F(LessonTest, DEDraggedThenHiddenIsGrabbedWhereItWasLeft)
{
    lesson.onSegment();
    dragDE(lesson, -142);
    // A reset hides DE but leaves its height. The drag of -142 took it from 442 to 300, and 319 is
    // 19 px below that, just inside the band.
    lesson.onReset();
    lesson.pointerPressed(Button::Left, 400, 319);
    EXPECT_EQ(lesson.state.drag, Drag::SegmentDE);
    lesson.pointerReleased();
    lesson.pointerPressed(Button::Left, 400, 442);
    EXPECT_EQ(lesson.state.drag, Drag::None);
}

// ---- other buttons ----

TEST_F(LessonTest, AnotherButtonsPressOnlyStoresThePosition)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    const Board board = lesson.board;
    // A copy of the state in which the loop changes just the stored position. Comparing whole
    // states shows that nothing else moved, the drag included.
    LessonState expected = lesson.state;
    for (auto [x, y] : {std::pair(400.f, 442.f), std::pair(203.5f, 500.f), std::pair(150.f, 500.f)}) {
        lesson.pointerPressed(Button::Other, x, y);
        expected.lastX = x;
        expected.lastY = y;
        EXPECT_TRUE(lesson.state == expected);
        EXPECT_TRUE(lesson.board == board);
        lesson.pointerReleased();
    }
    lesson.onMemo();
    lesson.pointerPressed(Button::Other, 10, 10);
    // In memo mode a left press would put the pen down. Another button must not, so the move that
    // follows draws no segment.
    EXPECT_FALSE(lesson.state.penDown);
    lesson.pointerMoved(50, 50);
    EXPECT_TRUE(picture.segments.empty());
}


// ---- odd event orders ----

TEST_F(LessonTest, AReleaseOrAMoveBeforeAnyPressChangesNothing)
{
    // Runs once with DE hidden and once with it shown. The call at the end of the first round
    // makes the difference.
    for (int shown = 0; shown < 2; ++shown) {
        const Board board = lesson.board;
        const LessonState state = lesson.state;
        lesson.pointerMoved(400, 442);
        lesson.pointerReleased();
        EXPECT_TRUE(lesson.board == board);
        EXPECT_TRUE(lesson.state == state);
        lesson.onSegment();
    }
}

// For a move or a release the button just describes the story to the reader: the handlers for
// these two take no button, so the test does not pass it on.
struct Event {
    enum Kind { Down, Move, Up } kind;
    Button button;
    float x, y;
};

struct Order {
    std::string name;
    std::vector<Event> events;
    float deHeight; // where DE ends
};

class OddOrder : public LessonParamTest<Order> {};

// Replays one list of events on a shown DE. Whatever the order, each release must leave no drag,
// and at the end DE must be red, level and at the stated height.
TEST_P(OddOrder, LeavesTheLessonConsistent)
{
    lesson.onSegment();
    for (const auto& e : GetParam().events) {
        switch (e.kind) {
        case Event::Down: lesson.pointerPressed(e.button, e.x, e.y); break;
        case Event::Move: lesson.pointerMoved(e.x, e.y); break;
        case Event::Up:
            lesson.pointerReleased();
            EXPECT_EQ(lesson.state.drag, Drag::None);
            break;
        }
    }
    EXPECT_EQ(lesson.state.drag, Drag::None);
    EXPECT_EQ(lesson.board.de.colour, colours::red);
    expectDEAtHeight(lesson, GetParam().deHeight);
}

// Each height is the start, 442, plus the moves made while a drag was on. In the third case the
// drag goes to 452, the second press at 460 lies within the band around it and stores a new
// position, and the move to 470 adds 10, giving 462. In the last case the first right press ends
// the drag before any move, so DE stays at 442.
const Order kOrders[] = {
    {"LeftThenMiddleHeldReleasedInOrder",
     {{Event::Down, Button::Left, 400, 442}, {Event::Move, Button::Left, 400, 452}, {Event::Down, Button::Other, 400, 452},
      {Event::Move, Button::Other, 400, 462}, {Event::Up, Button::Left, 400, 462}, {Event::Move, Button::Other, 400, 500},
      {Event::Up, Button::Other, 400, 500}},
     462},
    {"TwoReleasesForOnePress",
     {{Event::Down, Button::Left, 400, 442}, {Event::Move, Button::Left, 400, 432}, {Event::Up, Button::Left, 400, 432},
      {Event::Up, Button::Left, 400, 432}, {Event::Move, Button::Left, 400, 300}},
     432},
    {"TwoLeftPressesWithoutARelease",
     {{Event::Down, Button::Left, 400, 442}, {Event::Move, Button::Left, 400, 452}, {Event::Down, Button::Left, 400, 460},
      {Event::Move, Button::Left, 400, 470}, {Event::Up, Button::Left, 400, 470}},
     462},
    {"ReleaseOfAButtonNeverPressed",
     {{Event::Down, Button::Left, 400, 442}, {Event::Move, Button::Left, 400, 447}, {Event::Up, Button::Right, 400, 447},
      {Event::Move, Button::Left, 400, 500}},
     447},
    {"MoveBeforeThePressThenDrag",
     {{Event::Move, Button::Left, 400, 100}, {Event::Move, Button::Other, 400, 300}, {Event::Down, Button::Left, 400, 440},
      {Event::Move, Button::Left, 400, 450}, {Event::Up, Button::Left, 400, 450}},
     452},
    {"RightPressedTwiceWhileLeftHeld",
     {{Event::Down, Button::Left, 400, 442}, {Event::Down, Button::Right, 400, 442}, {Event::Down, Button::Right, 400, 442},
      {Event::Move, Button::Left, 400, 500}, {Event::Up, Button::Left, 400, 500}, {Event::Up, Button::Right, 400, 500}},
     442},
};

INSTANTIATE_TEST_SUITE_P(Events, OddOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return info.param.name; });

// A right press from every state the pointer can be in.
struct StateBefore {
    std::string name;
    // A plain function pointer is enough because none of the lambdas captures anything; each gets
    // the lesson to act on as its argument.
    void (*reach)(Lesson&);
};

void showFAndG(Lesson& l)
{
    l.onSegment();
    l.onConstructF();
    l.onConstructG();
}

// The copies are lifted at height 500, below the band around DE. An x of 250 is right of DB's
// middle at 203.5 and picks DBF; 150 is left of it and picks DBG. F and G have to be shown first.
const StateBefore kStates[] = {
    {"InitialScreen", [](Lesson&) {}},
    {"HiddenDEHeld", [](Lesson& l) { l.pointerPressed(Button::Left, 400, 442); }},
    {"DEShown", [](Lesson& l) { l.onSegment(); }},
    {"DEHeld",
     [](Lesson& l) {
         l.onSegment();
         l.pointerPressed(Button::Left, 400, 442);
         l.pointerMoved(400, 400);
     }},
    {"DBFCopyHeld",
     [](Lesson& l) {
         showFAndG(l);
         l.pointerPressed(Button::Left, 250, 500);
         l.pointerMoved(350, 300);
     }},
    {"DBGCopyHeld",
     [](Lesson& l) {
         showFAndG(l);
         l.pointerPressed(Button::Left, 150, 500);
         l.pointerMoved(350, 300);
     }},
    {"BothCopiesResting",
     [](Lesson& l) {
         showFAndG(l);
         l.pointerPressed(Button::Left, 250, 500);
         l.pointerReleased();
         l.pointerPressed(Button::Left, 150, 500);
         l.pointerReleased();
     }},
    {"LengthsAndHintsShown",
     [](Lesson& l) {
         showFAndG(l);
         // The tick is set by hand before the handler is called, because the handler takes no
         // argument that says whether the box is on.
         l.controls.wholeLengthsBox.checked = 1;
         l.onWholeLengths();
         l.controls.partLengthsBox.checked = 1;
         l.onPartLengths();
         l.onHint1();
         l.onHint2();
         l.onHint3();
     }},
    {"MemoPenUp",
     [](Lesson& l) {
         l.onSegment();
         l.onMemo();
     }},
    {"MemoPenDown",
     [](Lesson& l) {
         l.onMemo();
         l.pointerPressed(Button::Left, 100, 100);
         l.pointerMoved(120, 110);
     }},
};

class RightPress : public LessonParamTest<StateBefore> {};

TEST_P(RightPress, ReturnsToTheInitialScreenFromEveryState)
{
    GetParam().reach(lesson);
    lesson.pointerPressed(Button::Right, 321.5f, 123.25f);

    const auto& s = lesson.state;
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(std::tuple(s.drag, s.memoOn, s.penDown, s.fShown, s.gShown),
              std::tuple(Drag::None, false, false, false, false));
    EXPECT_EQ(std::pair(s.lastX, s.lastY), std::pair(321.5f, 123.25f));
    EXPECT_TRUE(picture.segments.empty());
    EXPECT_EQ(lesson.board.de.colour, colours::red);
    // The height is not compared with 442: a reset keeps the height DE had, and one of the states
    // has dragged it to 400 by then.
    EXPECT_EQ(lesson.board.de.y1, lesson.board.de.y2);

    // The buttons still held change nothing on their moves and releases.
    const Board board = lesson.board;
    lesson.pointerMoved(400, 600);
    lesson.pointerReleased();
    lesson.pointerReleased();
    EXPECT_TRUE(lesson.board == board);
    EXPECT_EQ(s.drag, Drag::None);
    EXPECT_TRUE(picture.segments.empty());
}

INSTANTIATE_TEST_SUITE_P(States, RightPress, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return info.param.name; });

// Long mixed event streams on the canvas: the lesson never loses its shape.
class EventStream : public LessonParamTest<unsigned> {};

// Feeds 3000 rounds of button clicks, a press, up to three moves and usually a release, and checks
// the lesson's rules after each round. ASSERT stops at the first broken rule and names the round,
// since later failures would just follow from it.
TEST_P(EventStream, KeepsTheLessonConsistent)
{
    std::mt19937 random(GetParam());
    // The remainder is used in place of a standard distribution, whose results may differ between
    // libraries. The generator's own sequence is fixed by the standard, so a failing seed can be
    // run again anywhere.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The repeats set the odds: four in eight for the left button, three for another one and a
    // single one for the right, which would otherwise reset the lesson too often for long drags.
    const Button buttons[] = {Button::Left, Button::Left, Button::Left, Button::Left,
                              Button::Right, Button::Other, Button::Other, Button::Other};
    for (int i = 0; i < 3000; ++i) {
        // Buttons are clicked only while nothing on the canvas is held, as with one pointer.
        const bool held = lesson.state.drag != Drag::None || lesson.state.penDown != 0;
        // While something is held, -1 leads to the default branch. Otherwise three of the ten
        // values click a button and the other seven click nothing.
        switch (held ? -1 : pick(10)) {
        case 0: lesson.onSegment(); break;
        case 1:
            if (lesson.controls.constructFButton.enabled)
                lesson.onConstructF();
            if (lesson.controls.constructGButton.enabled)
                lesson.onConstructG();
            break;
        case 2: lesson.onMemo(); break;
        default: break;
        }
        // Stay near DE or the copy band most of the time, so drags really happen.
        const float x = float(pick(700));
        // Two times in three the press lands from 30 px above DE to 89 px below it, which covers
        // the grab band, the gap and part of the area below.
        const float y =
            pick(3) == 0 ? float(pick(700)) : lesson.board.de.y1 + float(pick(120) - 30);
        const Button button = buttons[pick(8)];
        lesson.pointerPressed(button, x, y);
        for (int k = pick(4); k > 0; --k) {
            // A move that says it changed nothing leaves the board and the picture as they were.
            const Board before = lesson.board;
            const std::size_t drawn = picture.segments.size();
            if (!lesson.pointerMoved(float(pick(700)), y + float(pick(61) - 30))) {
                ASSERT_TRUE(lesson.board == before) << "event " << i;
                ASSERT_EQ(picture.segments.size(), drawn) << "event " << i;
            }
        }
        // About one round in four skips the release, so the next round presses again during a
        // hold. That round then has to release, because held was read at its start.
        if (pick(4) != 0 || held) {
            lesson.pointerReleased();
            ASSERT_EQ(lesson.state.drag, Drag::None) << "event " << i;
            ASSERT_FALSE(lesson.state.penDown) << "event " << i;
        }

        const auto& s = lesson.state;
        const Line& de = lesson.board.de;
        ASSERT_EQ(de.y1, de.y2) << "event " << i;
        // D and E must stay on their lines after any number of steps. The 0.05 px leaves room for
        // float rounding that builds up over many small moves.
        ASSERT_NEAR(de.x1, xOfD(de.y1), 0.05) << "event " << i;
        ASSERT_NEAR(de.x2, xOfE(de.y1), 0.05) << "event " << i;
                ASSERT_TRUE(!s.memoOn || s.drag == Drag::None);
        ASSERT_TRUE(!s.penDown || s.memoOn);
        if (s.drag == Drag::SegmentDE) {
            ASSERT_EQ(de.colour, colours::magenta);
        }
        // A copy's erase button is usable exactly while that copy is visible. One side stands for
        // the whole copy here.
        ASSERT_EQ(lesson.board.dbfCopy.sides[0].visible, lesson.controls.eraseDbfCopyButton.enabled);
        ASSERT_EQ(lesson.board.dbgCopy.sides[0].visible, lesson.controls.eraseDbgCopyButton.enabled);
        if (s.fShown && s.gShown)
            expectFAndGFollowD(lesson);
        // The helper uses EXPECT, which records a failure and goes on. This check turns such a
        // failure into a stop and names the round.
        if (::testing::Test::HasFailure())
            FAIL() << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStream, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
