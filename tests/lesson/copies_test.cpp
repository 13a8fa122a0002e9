#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

const Names kCopyDBF = range("Line6", 0, 2) + range("Label5", 0, 2);
const Names kCopyDBG = range("Line9", 0, 2) + range("Label9", 0, 2);

enum class Lifted { None, DBF, DBG };

Names common(const Names& a, const Names& b) { return a - (a - b); }

// What a press lifted, by the drag mode; the copy must then show and its button be usable.
Lifted liftedBy(const Lesson& l, const Names& before)
{
    const Names shown = visibleShapes(l.board);
    switch (l.state.dragMode) {
    case 2:
        EXPECT_EQ(shown, before + kCopyDBF);
        EXPECT_TRUE(l.controls.Command4.Enabled);
        return Lifted::DBF;
    case 3:
        EXPECT_EQ(shown, before + kCopyDBG);
        EXPECT_TRUE(l.controls.Command11.Enabled);
        return Lifted::DBG;
    default:
        EXPECT_EQ(l.state.dragMode, 0);
        EXPECT_EQ(shown, before);
        return Lifted::None;
    }
}

void expectSameEnds(const Line& copy, const Line& source)
{
    expectEnds(copy, source.X1, source.Y1, source.X2, source.Y2);
}

void expectLettersOfDBF(const Lesson& l)
{
    const auto& c = l.board.Line6;
    const auto& t = l.board.Label5;
    expectPlace(t[0], c[0].X1 - 40, c[0].Y1 - 15, 0.001);
    expectPlace(t[1], c[1].X1 - 60, c[1].Y1 - 15, 0.001);
    expectPlace(t[2], c[1].X2, c[1].Y2 + 5, 0.001);
}

// The DBG copy's "Ｂ" stands 15 above B when lifted and 30 above once the copy moves.
void expectLettersOfDBG(const Lesson& l, double bAbove)
{
    const auto& c = l.board.Line9;
    const auto& t = l.board.Label9;
    expectPlace(t[0], c[0].X1 - 20, c[0].Y1 - 35, 0.001);
    expectPlace(t[1], c[0].X2 - 60, c[0].Y2 - bAbove, 0.001);
    expectPlace(t[2], c[1].X2 - 40, c[1].Y2 - 15, 0.001);
}

class Copies : public LessonTest {
protected:
    Copies()
    {
        lesson.Command6_Click();
        lesson.Command3_Click();
        lesson.Command9_Click();
    }
    Lifted press(float x, float y)
    {
        const Names before = visibleShapes(b);
        lesson.gamen_MouseDown(kLeftButton, 0, x, y);
        return liftedBy(lesson, before);
    }
    void move(float x, float y) { lesson.gamen_MouseMove(kLeftButton, 0, x, y); }
    void release(float x, float y) { lesson.gamen_MouseUp(kLeftButton, 0, x, y); }
    const Board& b = lesson.board;
};

// ---- the copy tests ----

struct CopyPress {
    std::string name;
    bool f, g; // which constructions are shown
    float x, y;
    Lifted lifted;
};

class CopyBand : public LessonParamTest<CopyPress> {};

TEST_P(CopyBand, LiftsTheTriangleWhoseRangeHoldsThePress)
{
    const auto& c = GetParam();
    lesson.Command6_Click();
    if (c.f)
        lesson.Command3_Click();
    if (c.g)
        lesson.Command9_Click();
    const Names before = visibleShapes(lesson.board);
    lesson.gamen_MouseDown(kLeftButton, 0, c.x, c.y);
    EXPECT_EQ(liftedBy(lesson, before), c.lifted);
    // A press in the copy band never grabs DE.
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(12));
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

INSTANTIATE_TEST_SUITE_P(AtTheStart, CopyBand, ::testing::ValuesIn(kCopyPresses),
                         [](const auto& info) { return info.param.name; });

TEST_F(Copies, LiftingDBFCopiesItsSegmentsAndPlacesItsLetters)
{
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    for (int i = 0; i <= 2; ++i)
        expectSameEnds(b.Line6[i], b.Line4[i]);
    EXPECT_NEAR(b.Line6[1].X2, kFx, kTol);
    expectPlace(b.Label5[0], 243, 427);
    expectPlace(b.Label5[1], 64, 565);
    expectPlace(b.Label5[2], 308.39, 585, kTol);
    // The copy keeps its own colour.
    EXPECT_EQ(b.Line6[0].BorderColor, fromBgr(0x0080FF));
    EXPECT_EQ(b.Line6[0].BorderWidth, 2);
}

TEST_F(Copies, LiftingDBGCopiesItsSegmentsAndPlacesItsLetters)
{
    ASSERT_EQ(press(150, 500), Lifted::DBG);
    expectSameEnds(b.Line9[0], b.Line4[0]);
    expectSameEnds(b.Line9[1], b.Line4[3]);
    expectSameEnds(b.Line9[2], b.Line4[4]);
    EXPECT_NEAR(b.Line9[1].X2, kGx, kTol);
    expectPlace(b.Label9[0], 263, 407);
    expectPlace(b.Label9[1], 64, 565);
    expectPlace(b.Label9[2], 58.61, 427, kTol);
    EXPECT_EQ(b.Line9[0].BorderColor, fromBgr(0x80C0FF));
}

TEST_F(Copies, TheDBGLetterBRisesAtTheFirstMove)
{
    ASSERT_EQ(press(150, 500), Lifted::DBG);
    move(200, 400);
    EXPECT_EQ(b.Line9[0].Y2, 480);
    expectPlace(b.Label9[1], 124 + 50 - 60, 480 - 30);
    expectLettersOfDBG(lesson, 30);
    move(210, 410);
    expectLettersOfDBG(lesson, 30);
}

// ---- the copy step ----

struct CopyDrag {
    std::string name;
    float x, y; // the press
    int dragMode;
};

class CopyStep : public LessonParamTest<CopyDrag> {};

TEST_P(CopyStep, MovesEveryEndByThePointerMovement)
{
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    const auto& p = GetParam();
    lesson.gamen_MouseDown(kLeftButton, 0, p.x, p.y);
    ASSERT_EQ(lesson.state.dragMode, p.dragMode);
    auto& copy = p.dragMode == 2 ? lesson.board.Line6 : lesson.board.Line9;

    struct Step {
        float x, y;
    };
    float lastX = p.x, lastY = p.y;
    for (const auto [x, y] : {Step{p.x, p.y}, Step{p.x + 37.5f, p.y - 12.25f}, Step{-50, 900},
                              Step{800, -100}, Step{p.x + 300, p.y - 260}}) {
        const auto before = copy;
        lesson.gamen_MouseMove(kLeftButton, 0, x, y);
        const float dx = x - lastX, dy = y - lastY;
        for (int i = 0; i <= 2; ++i)
            expectEnds(copy[i], before[i].X1 + dx, before[i].Y1 + dy, before[i].X2 + dx,
                       before[i].Y2 + dy, 0.001);
        if (p.dragMode == 2)
            expectLettersOfDBF(lesson);
        else
            expectLettersOfDBG(lesson, 30);
        lastX = x;
        lastY = y;
    }
    lesson.gamen_MouseUp(kLeftButton, 0, lastX, lastY);
    EXPECT_EQ(lesson.state.dragMode, 0);
    // At rest the copy stays where it was left, a rigid shift of its source.
    const auto& src = lesson.board.Line4;
    const Line* sources[] = {&src[0], p.dragMode == 2 ? &src[1] : &src[3],
                             p.dragMode == 2 ? &src[2] : &src[4]};
    for (int i = 0; i <= 2; ++i)
        expectEnds(copy[i], sources[i]->X1 + 300, sources[i]->Y1 - 260, sources[i]->X2 + 300,
                   sources[i]->Y2 - 260, 0.001);
    // DE stays where it was.
    expectEnds(lesson.board.Line2[1], 283, 442, 651, 442);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyStep,
                         ::testing::Values(CopyDrag{"DBF", 250, 500, 2},
                                           CopyDrag{"DBG", 150, 520, 3}),
                         [](const auto& info) { return info.param.name; });

// ---- resting copies ----

TEST_F(Copies, ARestingCopyIsLiftedAgainOnlyFromItsSourceAndGoesBackThere)
{
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    move(550, 240);
    release(550, 240);
    const auto rest = b.Line6;
    // Presses on the copy where it rests reach no test.
    for (auto [x, y] : {std::pair(500.f, 300.f), std::pair(550.f, 250.f), std::pair(450.f, 370.f)}) {
        press(x, y);
        release(x, y);
        EXPECT_TRUE(b.Line6 == rest);
    }
    ASSERT_EQ(press(250, 500), Lifted::DBF);
    for (int i = 0; i <= 2; ++i)
        expectSameEnds(b.Line6[i], b.Line4[i]);
    expectPlace(b.Label5[0], 243, 427);
}

TEST_F(Copies, CopiesStayWhenDEMovesAndFollowNothing)
{
    press(250, 500);
    move(300, 450);
    release(300, 450);
    press(150, 500);
    move(100, 300);
    release(100, 300);
    const Board before = b;

    dragDE(lesson, 40);
    dragDE(lesson, -200);
    EXPECT_TRUE(b.Line6 == before.Line6);
    EXPECT_TRUE(b.Line9 == before.Line9);
    EXPECT_TRUE(b.Label5 == before.Label5);
    EXPECT_TRUE(b.Label9 == before.Label9);
    EXPECT_EQ(visibleShapes(b), visibleShapes(before));
}

TEST_F(Copies, RemovingFLeavesItsCopyWhichCannotBeLiftedUntilFIsBack)
{
    press(250, 500);
    move(400, 300);
    release(400, 300);
    const auto copy = b.Line6;

    lesson.Command3_Click();
    EXPECT_TRUE(b.Line6 == copy);
    EXPECT_EQ(common(visibleShapes(b), kCopyDBF), kCopyDBF);
    EXPECT_TRUE(lesson.controls.Command4.Enabled);
    EXPECT_EQ(press(250, 500), Lifted::None);
    release(250, 500);
    EXPECT_TRUE(b.Line6 == copy);

    lesson.Command3_Click();
    EXPECT_EQ(press(250, 500), Lifted::DBF);
    expectSameEnds(b.Line6[0], b.Line4[0]);
}

TEST_F(Copies, EraseWorksAfterTheConstructionIsRemoved)
{
    press(150, 500);
    release(150, 500);
    lesson.Command9_Click();
    lesson.Command11_Click();
    EXPECT_EQ(common(visibleShapes(b), kCopyDBG), Names{});
    EXPECT_FALSE(lesson.controls.Command11.Enabled);
}

// ---- erasing ----

struct Erase {
    std::string name;
    void (Lesson::*click)();
    Names erased, kept;
    Control Controls::*button;
};

class EraseButton : public LessonParamTest<Erase> {};

TEST_P(EraseButton, RemovesOnlyItsOwnCopy)
{
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 250, 500);
    lesson.gamen_MouseUp(kLeftButton, 0, 250, 500);
    lesson.gamen_MouseDown(kLeftButton, 0, 150, 500);
    lesson.gamen_MouseMove(kLeftButton, 0, 160, 480);
    // Erasing during a drag leaves the drag mode and every position alone.
    const Board before = lesson.board;
    const LessonState state = lesson.state;
    (lesson.*GetParam().click)();

    const Names shown = visibleShapes(lesson.board);
    EXPECT_EQ(common(shown, GetParam().erased), Names{});
    EXPECT_EQ(common(shown, GetParam().kept), GetParam().kept);
    EXPECT_EQ(shown, visibleShapes(before) - GetParam().erased);
    EXPECT_FALSE((lesson.controls.*GetParam().button).Enabled);
    EXPECT_TRUE(lesson.state == state);
    forEachShapePair(before, lesson.board, [](const auto& was, const auto& is) {
        auto moved = is;
        moved.Visible = was.Visible;
        EXPECT_TRUE(moved == was);
    });

    // Pressed again it changes nothing.
    const Board erased = lesson.board;
    (lesson.*GetParam().click)();
    EXPECT_TRUE(lesson.board == erased);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EraseButton,
                         ::testing::Values(Erase{"Command4", &Lesson::Command4_Click, kCopyDBF,
                                                 kCopyDBG, &Controls::Command4},
                                           Erase{"Command11", &Lesson::Command11_Click, kCopyDBG,
                                                 kCopyDBF, &Controls::Command11}),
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
    lesson.Command6_Click();
    lesson.Command3_Click();
    lesson.Command9_Click();
    dragDE(lesson, GetParam().dy);
    const float h = lesson.board.Line2[1].Y1;
    const Line& db = lesson.board.Line4[0];
    const float m = float((double(db.X1) + db.X2) / 2);

    int lifts = 0;
    for (float y = h + 20; y < 700; y += 0.5f)
        for (float x : {m, m - 0.5f, float(lesson.board.Line4[3].X2), m + 1}) {
            lesson.gamen_MouseDown(kLeftButton, 0, x, y);
            lifts += lesson.state.dragMode >= 2;
            lesson.gamen_MouseUp(kLeftButton, 0, x, y);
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
