/*
 * Checks the movable copies of triangles DBF and DBG: which press lifts which copy, where its ends
 * and letters stand, and what moves, keeps or erases it. The tests show DE, then F and G as
 * needed, press in the band under DE, and read the drag mode and the visible shapes to tell what
 * happened. A lifted copy starts on the ends of its source, shifts with the pointer until the
 * release, then stays put, even when DE moves or its construction is removed. Lifting it again
 * starts from the source, not from where the copy rests.
 */
#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

const Names kCopyDBF = range("dbfCopy.sides", 0, 2) + range("dbfCopy.letters", 0, 2);
const Names kCopyDBG = range("dbgCopy.sides", 0, 2) + range("dbgCopy.letters", 0, 2);

enum class Lifted { None, DBF, DBG };

// Intersection made from two differences: a - b is what a alone has, and taking that from a leaves
// what both have. With a = {p, q} and b = {q, r}, a - b is {p} and the result is {q}.
Names common(const Names& a, const Names& b) { return a - (a - b); }

// What a press lifted, by the drag mode; the copy must then show and its button be usable.
Lifted liftedBy(const Lesson& l, const Names& before)
{
    // The checks below are EXPECT, since an ASSERT macro returns without a value and would not
    // compile in a function that returns one. The expected set is a union, so lifting a copy that
    // already showed before the press passes too.
    const Names shown = visibleShapes(l.board);
    switch (l.state.drag) {
    case Drag::DbfCopy:
        EXPECT_EQ(shown, before + kCopyDBF);
        EXPECT_TRUE(l.controls.eraseDbfCopyButton.enabled);
        return Lifted::DBF;
    case Drag::DbgCopy:
        EXPECT_EQ(shown, before + kCopyDBG);
        EXPECT_TRUE(l.controls.eraseDbgCopyButton.enabled);
        return Lifted::DBG;
    default:
        // A drag mode that is neither copy, such as a drag of DE, ends up here: this check fails,
        // while the caller still gets None.
        EXPECT_EQ(l.state.drag, Drag::None);
        EXPECT_EQ(shown, before);
        return Lifted::None;
    }
}

// Compares end by end in order, so a copied side that runs the other way fails even though it
// would look the same on the board.
void expectSameEnds(const Line& copy, const Line& source)
{
    expectEnds(copy, source.x1, source.y1, source.x2, source.y2);
}

// The places are worked out from the copy's own sides, so the check holds wherever the copy has
// gone. Side 0 runs from D to B and side 1 from B to F: with D at (283, 442) the first letter
// belongs at (243, 427), and B's letter, with B at (124, 580), at (64, 565).
void expectLettersOfDBF(const Lesson& l)
{
    const auto& c = l.board.dbfCopy.sides;
    const auto& t = l.board.dbfCopy.letters;
    expectPlace(t[0], c[0].x1 - 40, c[0].y1 - 15, 0.001);
    expectPlace(t[1], c[1].x1 - 60, c[1].y1 - 15, 0.001);
    expectPlace(t[2], c[1].x2, c[1].y2 + 5, 0.001);
}

// The DBG copy's "Ｂ" stands 15 above B when lifted and 30 above once the copy moves.
void expectLettersOfDBG(const Lesson& l, double bAbove)
{
    // Side 0 runs from D to B and side 1 from D to G, so B and G are both read from second ends,
    // unlike in the DBF copy. With G at (98.61, 442) its letter belongs at (58.61, 427).
    const auto& c = l.board.dbgCopy.sides;
    const auto& t = l.board.dbgCopy.letters;
    expectPlace(t[0], c[0].x1 - 20, c[0].y1 - 35, 0.001);
    expectPlace(t[1], c[0].x2 - 60, c[0].y2 - bAbove, 0.001);
    expectPlace(t[2], c[1].x2 - 40, c[1].y2 - 15, 0.001);
}

class Copies : public LessonTest {
protected:
    // The construct handlers are toggles: a test that calls onConstructF or onConstructG again
    // takes that construction away.
    Copies()
    {
        lesson.onSegment();
        lesson.onConstructF();
        lesson.onConstructG();
    }
    Lifted press(float x, float y)
    {
        // Must be read before the press, because liftedBy judges the press by what it adds to
        // these shapes.
        const Names before = visibleShapes(b);
        lesson.pointerPressed(Button::Left, x, y);
        return liftedBy(lesson, before);
    }
    void move(float x, float y) { lesson.pointerMoved(x, y); }
    void release() { lesson.pointerReleased(); }
    // A reference, so it shows the live board after every call. A test that needs an earlier state
    // has to take a value, as in "const Board before = b".
    const Board& b = lesson.board;
};

// ---- the copy tests ----

struct CopyPress {
    std::string name;
    bool f, g; // which constructions are shown
    float x, y;
    Lifted lifted;
};

// Built on the bare lesson and not on Copies, because each case decides for itself whether F and G
// are shown.
class CopyBand : public LessonParamTest<CopyPress> {};

TEST_P(CopyBand, LiftsTheTriangleWhoseRangeHoldsThePress)
{
    const auto& c = GetParam();
    lesson.onSegment();
    if (c.f)
        lesson.onConstructF();
    if (c.g)
        lesson.onConstructG();
    // Taken after the constructions are shown, so that any difference comes from the press alone.
    const Names before = visibleShapes(lesson.board);
    lesson.pointerPressed(Button::Left, c.x, c.y);
    EXPECT_EQ(liftedBy(lesson, before), c.lifted);
    // A press in the copy band never grabs DE.
    EXPECT_EQ(lesson.board.de.colour, colours::red);
}

// The band is 472 <= Y < 550; the DBF range m <= X < F's x, the DBG range G's x <= X < m,
// with m = 203.5, the middle of DB.
const CopyPress kCopyPresses[] = {
    {"AtTheMiddleOfDB", true, true, 203.5f, 500, Lifted::DBF},
    {"JustLeftOfTheMiddle", true, true, 203.4f, 500, Lifted::DBG},
    {"AtF", true, true, 308.4f, 500, Lifted::None},
    {"JustLeftOfF", true, true, 308.38f, 500, Lifted::DBF},
    {"AtG", true, true, 98.61f, 500, Lifted::DBG},
    {"JustLeftOfG", true, true, 98.6f, 500, Lifted::None},
    {"TopOfTheBand", true, true, 203.5f, 472, Lifted::DBF},
    {"JustAboveTheBand", true, true, 203.5f, 471.99f, Lifted::None},
    {"JustAboveTheBandDBG", true, true, 150, 471.99f, Lifted::None},
    {"BottomOfTheBandInside", true, true, 150, 549.99f, Lifted::DBG},
    {"BottomOfTheBand", true, true, 203.5f, 550, Lifted::None},
    {"BottomOfTheBandDBG", true, true, 150, 550, Lifted::None},
    {"MiddleWithoutF", false, true, 203.5f, 500, Lifted::None},
    {"LeftOfTheMiddleWithoutF", false, true, 203.4f, 500, Lifted::DBG},
    {"MiddleWithoutG", true, false, 203.5f, 500, Lifted::DBF},
    {"LeftOfTheMiddleWithoutG", true, false, 203.4f, 500, Lifted::None},
    {"NeitherShown", false, false, 203.5f, 500, Lifted::None},
};

// The case name becomes part of the test name, so it must be unique in the table and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AtTheStart, CopyBand, ::testing::ValuesIn(kCopyPresses),
                         [](const auto& info) { return info.param.name; });

TEST_F(Copies, LiftingDBFCopiesItsSegmentsAndPlacesItsLetters)
{
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    // The first three values of DbfDbgSide are DB, BF and FD, the order of the sides in this copy,
    // so one index serves both.
    for (int i = 0; i <= 2; ++i)
        expectSameEnds(b.dbfCopy.sides[std::size_t(i)], b.dbfDbgSides[DbfDbgSide(i)]);
    // F lies right of D by the sideways run of AC over DE's height above BC: 76 * (580 - 442) /
    // 413 = 25.39, and 283 + 25.39 = 308.39.
    EXPECT_NEAR(b.dbfCopy.sides[1].x2, kFx, kTol);
    expectPlace(b.dbfCopy.letters[0], 243, 427);
    expectPlace(b.dbfCopy.letters[1], 64, 565);
    expectPlace(b.dbfCopy.letters[2], 308.39, 585, kTol);
    // The copy keeps its own colour.
    EXPECT_EQ(b.dbfCopy.sides[0].colour, fromBgr(0x0080FF));
    EXPECT_EQ(b.dbfCopy.sides[0].width, 2);
}

TEST_F(Copies, LiftingDBGCopiesItsSegmentsAndPlacesItsLetters)
{
    ASSERT_EQ(press(150, 500), Lifted::DBG);
    // The sources are named one by one here, since the sides of DBG do not stand at indices 0 to 2
    // of dbfDbgSides as those of DBF do.
    expectSameEnds(b.dbgCopy.sides[0], b.dbfDbgSides[DbfDbgSide::DB]);
    expectSameEnds(b.dbgCopy.sides[1], b.dbfDbgSides[DbfDbgSide::DG]);
    expectSameEnds(b.dbgCopy.sides[2], b.dbfDbgSides[DbfDbgSide::GB]);
    // G lies left of B by the same 25.39 that F lies right of D: 124 - 25.39 = 98.61.
    EXPECT_NEAR(b.dbgCopy.sides[1].x2, kGx, kTol);
    expectPlace(b.dbgCopy.letters[0], 263, 407);
    expectPlace(b.dbgCopy.letters[1], 64, 565);
    expectPlace(b.dbgCopy.letters[2], 58.61, 427, kTol);
    EXPECT_EQ(b.dbgCopy.sides[0].colour, fromBgr(0x80C0FF));
}

TEST_F(Copies, TheDBGLetterBRisesAtTheFirstMove)
{
    ASSERT_EQ(press(150, 500), Lifted::DBG);
    // The pointer goes by (50, -100), so the copy's B goes from (124, 580) to (174, 480) and its
    // letter to (114, 450). The second move below shows that the distance stays 30 and does not
    // grow with each move.
    move(200, 400);
    EXPECT_EQ(b.dbgCopy.sides[0].y2, 480);
    expectPlace(b.dbgCopy.letters[1], 124 + 50 - 60, 480 - 30);
    expectLettersOfDBG(lesson, 30);
    move(210, 410);
    expectLettersOfDBG(lesson, 30);
}

// ---- the copy step ----

struct CopyDrag {
    std::string name;
    float x, y; // the press
    Drag drag;
};

class CopyStep : public LessonParamTest<CopyDrag> {};

TEST_P(CopyStep, MovesEveryEndByThePointerMovement)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    const auto& p = GetParam();
    lesson.pointerPressed(Button::Left, p.x, p.y);
    ASSERT_EQ(lesson.state.drag, p.drag);
    // A reference to the live sides, so the loop sees each move without fetching them again.
    auto& copy = p.drag == Drag::DbfCopy ? lesson.board.dbfCopy.sides : lesson.board.dbgCopy.sides;

    struct Step {
        float x, y;
    };
    float lastX = p.x, lastY = p.y;
    // The first step has no movement at all, yet the DBG letter B must already stand 30 above. The
    // points (-50, 900) and (800, -100) show that the ends are not clamped, and the last point
    // fixes the total shift at (300, -260).
    for (const auto [x, y] : {Step{p.x, p.y}, Step{p.x + 37.5f, p.y - 12.25f}, Step{-50, 900},
                              Step{800, -100}, Step{p.x + 300, p.y - 260}}) {
        // Plain auto drops the reference and takes a value; with auto& the expected ends would
        // move along with the copy.
        const auto before = copy;
        lesson.pointerMoved(x, y);
        const float dx = x - lastX, dy = y - lastY;
        for (int i = 0; i <= 2; ++i)
            expectEnds(copy[i], before[i].x1 + dx, before[i].y1 + dy, before[i].x2 + dx,
                       before[i].y2 + dy, 0.001);
        if (p.drag == Drag::DbfCopy)
            expectLettersOfDBF(lesson);
        else
            expectLettersOfDBG(lesson, 30);
        lastX = x;
        lastY = y;
    }
    lesson.pointerReleased();
    EXPECT_EQ(lesson.state.drag, Drag::None);
    // At rest the copy stays where it was left, a rigid shift of its source.
    const auto& src = lesson.board.dbfDbgSides;
    const bool dbf = p.drag == Drag::DbfCopy;
    // Listed in the order of the copy's sides, since the two triangles share only DB. The moves in
    // between cancel out, so D, for one, ends at (283 + 300, 442 - 260) = (583, 182).
    const Line* sources[] = {&src[DbfDbgSide::DB], &src[dbf ? DbfDbgSide::BF : DbfDbgSide::DG],
                             &src[dbf ? DbfDbgSide::FD : DbfDbgSide::GB]};
    for (int i = 0; i <= 2; ++i)
        expectEnds(copy[i], sources[i]->x1 + 300, sources[i]->y1 - 260, sources[i]->x2 + 300,
                   sources[i]->y2 - 260, 0.001);
    // DE stays where it was.
    expectEnds(lesson.board.de, 283, 442, 651, 442);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyStep,
                         ::testing::Values(CopyDrag{"DBF", 250, 500, Drag::DbfCopy},
                                           CopyDrag{"DBG", 150, 520, Drag::DbgCopy}),
                         [](const auto& info) { return info.param.name; });

// ---- resting copies ----

TEST_F(Copies, ARestingCopyIsLiftedAgainOnlyFromItsSourceAndGoesBackThere)
{
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    move(550, 240);
    release();
    const auto rest = b.dbfCopy.sides;
    // Presses on the copy where it rests reach no test.
    for (auto [x, y] : {std::pair(500.f, 300.f), std::pair(550.f, 250.f), std::pair(450.f, 370.f)}) {
        // These points have Y from 250 to 370, above the band that starts at 472. A wrong lift
        // would also show in the comparison with rest, as it would put the copy back on its
        // source.
        press(x, y);
        release();
        EXPECT_TRUE(b.dbfCopy.sides == rest);
    }
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    for (int i = 0; i <= 2; ++i)
        expectSameEnds(b.dbfCopy.sides[std::size_t(i)], b.dbfDbgSides[DbfDbgSide(i)]);
    expectPlace(b.dbfCopy.letters[0], 243, 427);
}

TEST_F(Copies, CopiesStayWhenDEMovesAndFollowNothing)
{
    press(250, 500);
    move(300, 450);
    release();
    press(150, 500);
    move(100, 300);
    release();
    // A value, not a reference: b goes on changing during the drags below.
    const Board before = b;

    dragDE(lesson, 40);
    dragDE(lesson, -200);
    EXPECT_TRUE(b.dbfCopy.sides == before.dbfCopy.sides);
    EXPECT_TRUE(b.dbgCopy.sides == before.dbgCopy.sides);
    EXPECT_TRUE(b.dbfCopy.letters == before.dbfCopy.letters);
    EXPECT_TRUE(b.dbgCopy.letters == before.dbgCopy.letters);
    EXPECT_EQ(visibleShapes(b), visibleShapes(before));
}

TEST_F(Copies, RemovingFLeavesItsCopyWhichCannotBeLiftedUntilFIsBack)
{
    press(250, 500);
    move(400, 300);
    release();
    const auto copy = b.dbfCopy.sides;

    lesson.onConstructF();
    EXPECT_TRUE(b.dbfCopy.sides == copy);
    // Equality with the whole set means that all parts of the copy still show, not just some of
    // them.
    EXPECT_EQ(common(visibleShapes(b), kCopyDBF), kCopyDBF);
    EXPECT_TRUE(lesson.controls.eraseDbfCopyButton.enabled);
    // The same point lifted the copy while F was shown. The press helper also checks that it
    // leaves the visible shapes, the old copy among them, as they were.
    EXPECT_EQ(press(250, 500), Lifted::None);
    release();
    EXPECT_TRUE(b.dbfCopy.sides == copy);

    lesson.onConstructF();
    EXPECT_EQ(press(250, 500), Lifted::DBF);
    expectSameEnds(b.dbfCopy.sides[0], b.dbfDbgSides[DbfDbgSide::DB]);
}

TEST_F(Copies, EraseWorksAfterTheConstructionIsRemoved)
{
    press(150, 500);
    // Released without a move, so the copy lies exactly on its source and still has to outlast the
    // removal of G.
    release();
    lesson.onConstructG();
    lesson.onEraseDbgCopy();
    EXPECT_EQ(common(visibleShapes(b), kCopyDBG), Names{});
    EXPECT_FALSE(lesson.controls.eraseDbgCopyButton.enabled);
}

// ---- erasing ----

struct Erase {
    std::string name;
    void (Lesson::*click)();
    // Both sets must be visible before the click; otherwise the check on the kept copy fails.
    Names erased, kept;
    Control Controls::*button;
};

class EraseButton : public LessonParamTest<Erase> {};

// The DBF copy is at rest and the DBG copy still held when the handler runs, so the two cases
// cover erasing a resting copy and a held one. The handler is called directly, not through
// activate, which would end the drag first.
TEST_P(EraseButton, RemovesOnlyItsOwnCopy)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    lesson.pointerPressed(Button::Left, 250, 500);
    lesson.pointerReleased();
    lesson.pointerPressed(Button::Left, 150, 500);
    lesson.pointerMoved(160, 480);
    // Erasing during a drag leaves the drag mode and every position alone.
    const Board before = lesson.board;
    const LessonState state = lesson.state;
    (lesson.*GetParam().click)();

    const Names shown = visibleShapes(lesson.board);
    EXPECT_EQ(common(shown, GetParam().erased), Names{});
    EXPECT_EQ(common(shown, GetParam().kept), GetParam().kept);
    EXPECT_EQ(shown, visibleShapes(before) - GetParam().erased);
    EXPECT_FALSE((lesson.controls.*GetParam().button).enabled);
    EXPECT_TRUE(lesson.state == state);
    // Visibility is set back to its old value in a duplicate before comparing, so any other change
    // to a shape, in position or colour for instance, fails.
    forEachShapePair(before, lesson.board, [](const auto& was, const auto& is) {
        auto moved = is;
        moved.visible = was.visible;
        EXPECT_TRUE(moved == was);
    });

    // Pressed again it changes nothing.
    const Board erased = lesson.board;
    (lesson.*GetParam().click)();
    EXPECT_TRUE(lesson.board == erased);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EraseButton,
                         ::testing::Values(Erase{"eraseDbfCopyButton", &Lesson::onEraseDbfCopy, kCopyDBF,
                                                 kCopyDBG, &Controls::eraseDbfCopyButton},
                                           Erase{"eraseDbgCopyButton", &Lesson::onEraseDbgCopy, kCopyDBG,
                                                 kCopyDBF, &Controls::eraseDbgCopyButton}),
                         [](const auto& info) { return info.param.name; });

// ---- DE near BC ----

struct Height {
    std::string name;
    float dy; // DE's move from its start
    bool bandEmpty;
};

class BandNearBC : public LessonParamTest<Height> {};

TEST_P(BandNearBC, IsEmptyWithDEWithinSixtyPixelsOfBC)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.onConstructG();
    dragDE(lesson, GetParam().dy);
    const float h = lesson.board.de.y1;
    const Line& db = lesson.board.dbfDbgSides[DbfDbgSide::DB];
    // The sum is made in double and narrowed once at the end, so that m is the float nearest to
    // the middle of the two stored ends.
    const float m = float((double(db.x1) + db.x2) / 2);

    int lifts = 0;
    // Starts 10 above the band and steps by half a pixel, fine enough for a band one pixel high:
    // with DE at 519 it runs from 549 up to 550, and the rows 549 and 549.5 hit it.
    for (float y = h + 20; y < 700; y += 0.5f)
        for (float x : {m, m - 0.5f, float(lesson.board.dbfDbgSides[DbfDbgSide::DG].x2), m + 1}) {
            lesson.pointerPressed(Button::Left, x, y);
            // Only the two copy modes count as lifts; the bool adds 0 or 1. The release that
            // follows keeps one press from affecting the next.
            lifts += lesson.state.drag == Drag::DbfCopy || lesson.state.drag == Drag::DbgCopy;
            lesson.pointerReleased();
        }
    if (GetParam().bandEmpty)
        EXPECT_EQ(lifts, 0);
    else
        EXPECT_GT(lifts, 0);
}

// BC is at 580, so the band h + 30 <= Y < 550 is empty from h = 520 on.
INSTANTIATE_TEST_SUITE_P(Heights, BandNearBC,
                         ::testing::Values(Height{"At519", 77, false}, Height{"At520", 78, true},
                                           Height{"OnBC", 138, true},
                                           Height{"BelowBC", 200, true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
