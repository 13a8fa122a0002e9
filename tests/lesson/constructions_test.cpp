/*
 * Checks where the constructed points F and G and their lines, letters and double marks are
 * placed, and what shows and is usable as the constructions are switched on and off. The fixtures
 * first show DE, then the tests click, drag or set DE's height and read the live board. Expected
 * positions come from one offset, s = 76 (580 - D.y) / 413, added to D.x for F and subtracted from
 * B.x = 124 for G. A table of click sequences covers the shapes that both constructions use, such
 * as DB and the mark on CA.
 */
#include "board_views.h"
#include "lesson_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lesson;

namespace {

// Two chevrons at P = (mx, my) and Q = P + (-2, -10), each opening down-left and down-right.
void expectDoubleMark(const Lesson& l, DoubleArrow which, double mx, double my)
{
    // Strokes 0 and 1 start at P, strokes 2 and 3 at Q, and the second pair repeats the first
    // shifted by (-2, -10).
    const auto& m = l.board.doubleArrows[which];
    // The helper runs for several marks, and a failure inside expectEnds would not tell which one
    // it was.
    SCOPED_TRACE("double mark " + std::to_string(int(which)));
    expectEnds(m[0], mx, my, mx - 8, my + 20, kTol);
    expectEnds(m[1], mx, my, mx + 15, my + 15, kTol);
    expectEnds(m[2], mx - 2, my - 10, mx - 10, my + 10, kTol);
    expectEnds(m[3], mx - 2, my - 10, mx + 13, my + 5, kTol);
}

// The mark on CA is expected at P = (638, 373.5) whatever the height of DE, so its numbers are
// fixed and compared without tolerance. The first stroke, for example, ends at (638 - 8, 373.5 +
// 20) = (630, 393.5).
void expectMarkOnCA(const Lesson& l)
{
    const auto& m = l.board.doubleArrows[DoubleArrow::OnCa];
    expectEnds(m[0], 638, 373.5, 630, 393.5);
    expectEnds(m[1], 638, 373.5, 653, 388.5);
    expectEnds(m[2], 636, 363.5, 628, 383.5);
    expectEnds(m[3], 636, 363.5, 651, 378.5);
}

class Constructions : public LessonTest {
protected:
    Constructions() { lesson.onSegment(); }
    // A reference, so it shows the board as it is after each later call. A test that needs an
    // earlier state has to copy the shape first.
    const Board& b = lesson.board;
};

TEST_F(Constructions, DFAtTheStartConstructsF)
{
    lesson.onConstructF();

    // DB and BF are checked here although they are not in kConstructionF: they are placed while
    // still hidden, and Hint2 later shows them.
    expectEnds(b.dbfDbgSides[DbfDbgSide::DB], 283, 442, 124, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::BF], 124, 580, kFx, 580, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::FD], kFx, 580, 283, 442, kTol);
    // Worked out by hand: D is at (283, 442), so s = 76 * 138 / 413 = 25.39 and F.x = 308.39. The
    // literals here check the result independently of kFx.
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::BF].x2, 308.39, 0.01);
    expectPlace(b.letterF, 308.39, 585, 0.01);
    // The mark sits at the midpoint of DF: x is (308.39 + 283) / 2 = 295.70 and y is (580 + 442) /
    // 2 = 511.
    expectDoubleMark(lesson, DoubleArrow::OnDf, (kFx + 283) / 2, 511);
    EXPECT_NEAR(b.doubleArrows[DoubleArrow::OnDf][0].x1, 295.70, 0.01);
    EXPECT_NEAR(b.doubleArrows[DoubleArrow::OnDf][2].x1, 293.70, 0.01);
    EXPECT_EQ(b.doubleArrows[DoubleArrow::OnDf][2].y1, 501);
    expectMarkOnCA(lesson);

    EXPECT_EQ(visibleShapes(b), kTriangle + kSegmentDE + kConstructionF);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + kUsableWithDE + Names{"hint2Button"});
    EXPECT_TRUE(lesson.state.fShown);
}

TEST_F(Constructions, BGAtTheStartConstructsG)
{
    lesson.onConstructG();

    expectEnds(b.dbfDbgSides[DbfDbgSide::DB], 283, 442, 124, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::DG], 283, 442, kGx, 442, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::GB], kGx, 442, 124, 580, kTol);
    // Both lines are read from the board and compared without tolerance, so the thick line must
    // lie exactly on DG, which itself stays hidden at this point.
    expectEnds(b.thickDg, b.dbfDbgSides[DbfDbgSide::DG].x1, b.dbfDbgSides[DbfDbgSide::DG].y1, b.dbfDbgSides[DbfDbgSide::DG].x2, b.dbfDbgSides[DbfDbgSide::DG].y2);
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::DG].x2, 98.61, 0.01);
    // The same s is subtracted on this side: G.x = 124 - 25.39 = 98.61, and the letter's left edge
    // is 40 less, 58.61.
    expectPlace(b.letterG, 58.61, 427, 0.01);
    expectDoubleMark(lesson, DoubleArrow::OnBg, (kGx + 124) / 2, 511);
    EXPECT_NEAR(b.doubleArrows[DoubleArrow::OnBg][0].x1, 111.30, 0.01);
    EXPECT_NEAR(b.doubleArrows[DoubleArrow::OnBg][2].x1, 109.30, 0.01);
    EXPECT_EQ(b.doubleArrows[DoubleArrow::OnBg][2].y1, 501);
    expectMarkOnCA(lesson);

    EXPECT_EQ(visibleShapes(b), kTriangle + kSegmentDE + kConstructionG);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + kUsableWithDE + Names{"hint3Button"});
    EXPECT_TRUE(lesson.state.gShown);
}

// F = D + s and G = B - s along the horizontals, s = 76 (580 - D.y) / 413, at any height.
class ConstructionsAtHeight : public LessonParamTest<double> {
protected:
    ConstructionsAtHeight() { lesson.onSegment(); }
};

TEST_P(ConstructionsAtHeight, FAndGFollowD)
{
    // The height is set before the two clicks, so each construction is switched on with D already
    // moved.
    setDEHeight(lesson, GetParam());
    lesson.onConstructF();
    lesson.onConstructG();

    const auto& b = lesson.board;
    // D is read back from the board, so the test checks F and G relative to it and does not check
    // D's own x.
    const double dx = b.de.x1, dy = b.de.y1;
    const double s = 76 * (580 - dy) / 413;
    const double fx = dx + s, gx = 124 - s;
    expectEnds(b.dbfDbgSides[DbfDbgSide::DB], dx, dy, 124, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::BF], 124, 580, fx, 580, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::FD], fx, 580, dx, dy, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::DG], dx, dy, gx, dy, kTol);
    expectEnds(b.dbfDbgSides[DbfDbgSide::GB], gx, dy, 124, 580, kTol);
    expectEnds(b.thickDg, dx, dy, gx, dy, kTol);
    expectPlace(b.letterF, fx, 585, kTol);
    expectPlace(b.letterG, gx - 40, dy - 15, kTol);
    expectDoubleMark(lesson, DoubleArrow::OnDf, (fx + dx) / 2, (580 + dy) / 2);
    expectDoubleMark(lesson, DoubleArrow::OnBg, (gx + 124) / 2, (dy + 580) / 2);
    expectMarkOnCA(lesson);
}

// The values include both sides of the interesting heights. At 167 s is exactly 76, at 580 it is
// 0, and at 650 it is 76 * -70 / 413 = -12.88, which puts F left of D and G right of B.
INSTANTIATE_TEST_SUITE_P(Heights, ConstructionsAtHeight,
                         ::testing::Values(442.0, 300.0, 167.0, 100.0, 500.5, 580.0, 650.0));

TEST_F(Constructions, AtBCsHeightFIsDAndGIsB)
{
    lesson.onConstructF();
    lesson.onConstructG();
    // The starting height is 442, and 442 + 138 = 580, where s is 0.
    dragDE(lesson, 138);
    // The exact comparisons below hold only at this height, so the test stops if the drag ended
    // elsewhere.
    ASSERT_EQ(b.de.y1, 580);

    const float dx = b.de.x1;
    // FD and GB shrink to single points, and their marks sit on those points.
    expectEnds(b.dbfDbgSides[DbfDbgSide::FD], dx, 580, dx, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::GB], 124, 580, 124, 580);
    expectDoubleMark(lesson, DoubleArrow::OnDf, dx, 580);
    expectDoubleMark(lesson, DoubleArrow::OnBg, 124, 580);
    expectPlace(b.letterF, dx, 585);
    expectPlace(b.letterG, 84, 565);
}

TEST_F(Constructions, BothFollowADrag)
{
    lesson.onConstructF();
    lesson.onConstructG();
    dragDE(lesson, -100);

    // The offset uses the height the drag really reached, not an assumed 342.
    const double dx = b.de.x1, s = 76 * (580 - b.de.y1) / 413;
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::BF].x2, dx + s, kTol);
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::DG].x2, 124 - s, kTol);
    EXPECT_EQ(b.dbfDbgSides[DbfDbgSide::DG].y2, b.de.y1);
    expectEnds(b.thickDg, b.dbfDbgSides[DbfDbgSide::DG].x1, b.dbfDbgSides[DbfDbgSide::DG].y1, b.dbfDbgSides[DbfDbgSide::DG].x2, b.dbfDbgSides[DbfDbgSide::DG].y2);
}

TEST_F(Constructions, EitherUpdateLeavesDBAndTheMarkOnCAAlike)
{
    setDEHeight(lesson, 377.25);
    lesson.updatePointF();
    // Copied by value, because b refers to the board that the following updates overwrite.
    const Line db = b.dbfDbgSides[DbfDbgSide::DB];
    const auto mark = b.doubleArrows[DoubleArrow::OnCa];
    // Placing G at another height in between means that the comparison also covers a return to
    // 377.25, and it has to match exactly, without tolerance.
    setDEHeight(lesson, 100);
    lesson.updatePointG();
    setDEHeight(lesson, 377.25);
    lesson.updatePointG();
    EXPECT_TRUE(b.dbfDbgSides[DbfDbgSide::DB] == db);
    EXPECT_TRUE(mark == b.doubleArrows[DoubleArrow::OnCa]);
}

// Each step of a sequence: a click and what must show and be usable after it.
struct Step {
    std::string action;
    // The complete set expected after the click, not just what the click changed.
    Names visible;
    Names usable;
};

// Built from sets in the included header, which are defined earlier in this translation unit and
// therefore initialised first.
const Names kBase = kTriangle + kSegmentDE;
const Names kBaseUsable = kAlwaysUsable + kUsableWithDE;
// Taken away in the steps that switch one construction off while the other stays on: the mark on
// CA is expected to go with either of them, and to return when that construction is clicked on
// again.
const Names kMarkOnCA = doubleArrows({"OnCa"});
const Names kBF = {"dbfDbgSides[DbfDbgSide::BF]"}, kDB = {"dbfDbgSides[DbfDbgSide::DB]"}, kDG = {"dbfDbgSides[DbfDbgSide::DG]"};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
};

// Each sequence runs on one lesson, so a step builds on those before it. After DF, BG and Hint2, a
// second DF hides DB and BF together with F, although G is still on. The + and - apply from left
// to right, so the mark on CA is removed from the finished union.
const std::vector<Sequence> kSharedShapes = {
    {"BothOnThenDFOff",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"hint2Button"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"DF", kBase + kConstructionG - kMarkOnCA, kBaseUsable + Names{"hint3Button"}}}},
    {"BothOnWithHint2ThenDFOffHidesDB",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"hint2Button"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"Hint2", kBase + kConstructionF + kConstructionG + kDB + kBF,
       kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"DF", kBase + kConstructionG - kMarkOnCA, kBaseUsable + Names{"hint3Button"}}}},
    {"BothOnThenBGOffAndOn",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"hint2Button"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"BG", kBase + kConstructionF - kMarkOnCA, kBaseUsable + Names{"hint2Button"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"hint2Button", "hint3Button"}}}},
    {"BothOnWithHint3ThenBGOffHidesDBAndDG",
     {{"BG", kBase + kConstructionG, kBaseUsable + Names{"hint3Button"}},
      {"DF", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"Hint3", kBase + kConstructionF + kConstructionG + kDB + kDG,
       kBaseUsable + Names{"hint2Button", "hint3Button"}},
      {"BG", kBase + kConstructionF - kMarkOnCA, kBaseUsable + Names{"hint2Button"}}}},
    {"DFOnOffOn",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"hint2Button"}},
      {"DF", kBase, kBaseUsable},
      {"DF", kBase + kConstructionF, kBaseUsable + Names{"hint2Button"}}}},
};

class SharedShapes : public LessonParamTest<Sequence> {
protected:
    SharedShapes() { lesson.onSegment(); }
};

TEST_P(SharedShapes, EachClickShowsAndEnablesExactlyWhatItShould)
{
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("after " + step.action);
        click(lesson, step.action);
        EXPECT_EQ(visibleShapes(lesson.board), step.visible);
        EXPECT_EQ(enabledControls(lesson.controls), step.usable);
        // The state flag must agree with the letter on the board after every click, whether it
        // switched something on or off.
        EXPECT_EQ(lesson.state.fShown, lesson.board.letterF.visible ? 1 : 0);
        EXPECT_EQ(lesson.state.gShown, lesson.board.letterG.visible ? 1 : 0);
    }
}

// The sequence names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, SharedShapes, ::testing::ValuesIn(kSharedShapes),
                         [](const auto& info) { return info.param.name; });

TEST_F(Constructions, DFSwitchedOnAgainIsPlacedForTheCurrentD)
{
    // The second click switches F off again, so the drag happens while it is hidden.
    lesson.onConstructF();
    lesson.onConstructF();
    dragDE(lesson, -90);
    const Line staleFD = b.dbfDbgSides[DbfDbgSide::FD];

    lesson.onConstructF();
    const double dx = b.de.x1, dy = b.de.y1;
    // For D at height 352, for example, F would lie 76 * 228 / 413 = 41.96 right of D.
    const double fx = dx + 76 * (580 - dy) / 413;
    EXPECT_FALSE(b.dbfDbgSides[DbfDbgSide::FD] == staleFD);
    expectEnds(b.dbfDbgSides[DbfDbgSide::FD], fx, 580, dx, dy, kTol);
    expectPlace(b.letterF, fx, 585, kTol);
    expectDoubleMark(lesson, DoubleArrow::OnDf, (fx + dx) / 2, (580 + dy) / 2);
}

TEST_F(Constructions, ThickDGStaysWhileOffAndIsPlacedWhenBGComesBack)
{
    lesson.onConstructG();
    lesson.onConstructG();
    const Line left = b.thickDg;
    dragDE(lesson, 60);
    // Called directly while G is off: the thick line must keep its old place, and only the next
    // click on BG moves it to the current D.
    lesson.updatePointG();
    EXPECT_TRUE(b.thickDg == left);

    lesson.onConstructG();
    const double dx = b.de.x1, dy = b.de.y1;
    expectEnds(b.thickDg, dx, dy, 124 - 76 * (580 - dy) / 413, dy, kTol);
    EXPECT_TRUE(b.thickDg.visible);
}

TEST_F(Constructions, SwitchingOffStillPlacesTheHiddenShapes)
{
    lesson.onConstructF();
    lesson.onConstructG();
    setDEHeight(lesson, 250);
    // These clicks switch both off after the height has changed. BF and DG must still end at the
    // points for 250, where s = 76 * 330 / 413 = 60.73.
    lesson.onConstructF();
    lesson.onConstructG();
    const double s = 76 * (580 - 250.0) / 413;
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::BF].x2, b.de.x1 + s, kTol);
    EXPECT_NEAR(b.dbfDbgSides[DbfDbgSide::DG].x2, 124 - s, kTol);
}

TEST_F(Constructions, SwitchingOffLeavesTheCopiesAlone)
{
    lesson.onConstructF();
    lesson.onConstructG();
    // At y = 500 triangle DBF spans x from about 216 to 294 and triangle DBG from about 109 to
    // 216, so 250 falls in the first and 150 in the second. Each press is released without a move.
    lesson.pointerPressed(Button::Left, 250, 500);
    lesson.pointerReleased();
    lesson.pointerPressed(Button::Left, 150, 500);
    lesson.pointerReleased();
    const Names copies = range("dbfCopy.sides", 0, 2) + range("dbfCopy.letters", 0, 2) +
                         range("dbgCopy.sides", 0, 2) + range("dbgCopy.letters", 0, 2);
    const Names shown = visibleShapes(b);
    // std::includes needs both ranges sorted alike, which sets of the same type guarantee. The
    // check makes sure that the copies show before the constructions are switched off.
    ASSERT_TRUE(std::includes(shown.begin(), shown.end(), copies.begin(), copies.end()));

    lesson.onConstructF();
    lesson.onConstructG();
    EXPECT_EQ(visibleShapes(b), kBase + copies);
    EXPECT_TRUE(lesson.controls.eraseDbfCopyButton.enabled);
    EXPECT_TRUE(lesson.controls.eraseDbgCopyButton.enabled);
}

TEST(DoubleMark, StrokesFollowTheirMidpoint)
{
    RecordingPicture picture;
    Lesson l(picture);
    for (const DoubleArrow which : {DoubleArrow::OnDf, DoubleArrow::OnCa, DoubleArrow::OnBg}) {
        // Both coordinates are exact in binary, so the float arguments equal the double values
        // expected below. The first stroke, for example, runs from (10.5, -3.25) to (2.5, 16.75).
        l.placeDoubleMark(10.5f, -3.25f, which);
        expectDoubleMark(l, which, 10.5, -3.25);
    }
}

} // namespace
