#include "board_views.h"
#include "lesson_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lesson;

namespace {

// Two chevrons at P = (mx, my) and Q = P + (-2, -10), each opening down-left and down-right.
void expectDoubleMark(const Lesson& l, int k, double mx, double my)
{
    const auto& m = l.board.Line5;
    SCOPED_TRACE("double mark at Line5[" + std::to_string(k) + "]");
    expectEnds(m[k], mx, my, mx - 8, my + 20, kTol);
    expectEnds(m[k + 1], mx, my, mx + 15, my + 15, kTol);
    expectEnds(m[k + 2], mx - 2, my - 10, mx - 10, my + 10, kTol);
    expectEnds(m[k + 3], mx - 2, my - 10, mx + 13, my + 5, kTol);
}

void expectMarkOnCA(const Lesson& l)
{
    const auto& m = l.board.Line5;
    expectEnds(m[4], 638, 373.5, 630, 393.5);
    expectEnds(m[5], 638, 373.5, 653, 388.5);
    expectEnds(m[6], 636, 363.5, 628, 383.5);
    expectEnds(m[7], 636, 363.5, 651, 378.5);
}

class Constructions : public LessonTest {
protected:
    Constructions() { lesson.Command6_Click(); }
    const Board& b = lesson.board;
};

TEST_F(Constructions, DFAtTheStartConstructsF)
{
    lesson.Command3_Click();

    expectEnds(b.Line4[0], 283, 442, 124, 580);
    expectEnds(b.Line4[1], 124, 580, kFx, 580, kTol);
    expectEnds(b.Line4[2], kFx, 580, 283, 442, kTol);
    EXPECT_NEAR(b.Line4[1].X2, 308.39, 0.01);
    expectPlace(b.Label4, 308.39, 585, 0.01);
    expectDoubleMark(lesson, 0, (kFx + 283) / 2, 511);
    EXPECT_NEAR(b.Line5[0].X1, 295.70, 0.01);
    EXPECT_NEAR(b.Line5[2].X1, 293.70, 0.01);
    EXPECT_EQ(b.Line5[2].Y1, 501);
    expectMarkOnCA(lesson);

    EXPECT_EQ(visibleShapes(b), kTriangle + kSegmentDE + kConstructionF);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + kUsableWithDE + Names{"Command7"});
    EXPECT_EQ(lesson.state.dfShown, 1);
}

TEST_F(Constructions, BGAtTheStartConstructsG)
{
    lesson.Command9_Click();

    expectEnds(b.Line4[0], 283, 442, 124, 580);
    expectEnds(b.Line4[3], 283, 442, kGx, 442, kTol);
    expectEnds(b.Line4[4], kGx, 442, 124, 580, kTol);
    expectEnds(b.Line2[3], b.Line4[3].X1, b.Line4[3].Y1, b.Line4[3].X2, b.Line4[3].Y2);
    EXPECT_NEAR(b.Line4[3].X2, 98.61, 0.01);
    expectPlace(b.Label7, 58.61, 427, 0.01);
    expectDoubleMark(lesson, 8, (kGx + 124) / 2, 511);
    EXPECT_NEAR(b.Line5[8].X1, 111.30, 0.01);
    EXPECT_NEAR(b.Line5[10].X1, 109.30, 0.01);
    EXPECT_EQ(b.Line5[10].Y1, 501);
    expectMarkOnCA(lesson);

    EXPECT_EQ(visibleShapes(b), kTriangle + kSegmentDE + kConstructionG);
    EXPECT_EQ(enabledControls(lesson.controls),
              kAlwaysUsable + kUsableWithDE + Names{"Command10"});
    EXPECT_EQ(lesson.state.bgShown, 1);
}

// F = D + s and G = B - s along the horizontals, s = 76 (580 - D.y) / 413, at any height.
class ConstructionsAtHeight : public LessonParamTest<double> {
protected:
    ConstructionsAtHeight() { lesson.Command6_Click(); }
};

TEST_P(ConstructionsAtHeight, FAndGFollowD)
{
    setDEHeight(lesson, GetParam());
    lesson.Command3_Click();
    lesson.Command9_Click();

    const auto& b = lesson.board;
    const double dx = b.Line2[1].X1, dy = b.Line2[1].Y1;
    const double s = 76 * (580 - dy) / 413;
    const double fx = dx + s, gx = 124 - s;
    expectEnds(b.Line4[0], dx, dy, 124, 580);
    expectEnds(b.Line4[1], 124, 580, fx, 580, kTol);
    expectEnds(b.Line4[2], fx, 580, dx, dy, kTol);
    expectEnds(b.Line4[3], dx, dy, gx, dy, kTol);
    expectEnds(b.Line4[4], gx, dy, 124, 580, kTol);
    expectEnds(b.Line2[3], dx, dy, gx, dy, kTol);
    expectPlace(b.Label4, fx, 585, kTol);
    expectPlace(b.Label7, gx - 40, dy - 15, kTol);
    expectDoubleMark(lesson, 0, (fx + dx) / 2, (580 + dy) / 2);
    expectDoubleMark(lesson, 8, (gx + 124) / 2, (dy + 580) / 2);
    expectMarkOnCA(lesson);
}

INSTANTIATE_TEST_SUITE_P(Heights, ConstructionsAtHeight,
                         ::testing::Values(442.0, 300.0, 167.0, 100.0, 500.5, 580.0, 650.0));

TEST_F(Constructions, AtBCsHeightFIsDAndGIsB)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    dragDE(lesson, 138);
    ASSERT_EQ(b.Line2[1].Y1, 580);

    const float dx = b.Line2[1].X1;
    expectEnds(b.Line4[2], dx, 580, dx, 580);
    expectEnds(b.Line4[4], 124, 580, 124, 580);
    expectDoubleMark(lesson, 0, dx, 580);
    expectDoubleMark(lesson, 8, 124, 580);
    expectPlace(b.Label4, dx, 585);
    expectPlace(b.Label7, 84, 565);
}

TEST_F(Constructions, BothFollowADrag)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    dragDE(lesson, -100);

    const double dx = b.Line2[1].X1, s = 76 * (580 - b.Line2[1].Y1) / 413;
    EXPECT_NEAR(b.Line4[1].X2, dx + s, kTol);
    EXPECT_NEAR(b.Line4[3].X2, 124 - s, kTol);
    EXPECT_EQ(b.Line4[3].Y2, b.Line2[1].Y1);
    expectEnds(b.Line2[3], b.Line4[3].X1, b.Line4[3].Y1, b.Line4[3].X2, b.Line4[3].Y2);
}

TEST_F(Constructions, EitherUpdateLeavesDBAndTheMarkOnCAAlike)
{
    setDEHeight(lesson, 377.25);
    lesson.UpdatePointF();
    const Line db = b.Line4[0];
    const auto mark = b.Line5;
    setDEHeight(lesson, 100);
    lesson.UpdatePointG();
    setDEHeight(lesson, 377.25);
    lesson.UpdatePointG();
    EXPECT_TRUE(b.Line4[0] == db);
    EXPECT_TRUE(std::equal(&mark[4], &mark[4] + 4, &b.Line5[4]));
}

// Each step of a sequence: a click and what must show and be usable after it.
struct Step {
    std::string action;
    Names visible;
    Names usable;
};

const Names kBase = kTriangle + kSegmentDE;
const Names kBaseUsable = kAlwaysUsable + kUsableWithDE;
const Names kMarkOnCA = range("Line5", 4, 7);
const Names kBF = {"Line4[1]"}, kDB = {"Line4[0]"}, kDG = {"Line4[3]"};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
};

const std::vector<Sequence> kSharedShapes = {
    {"BothOnThenDFOff",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"Command7"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"Command7", "Command10"}},
      {"DF", kBase + kConstructionG - kMarkOnCA, kBaseUsable + Names{"Command10"}}}},
    {"BothOnWithHint2ThenDFOffHidesDB",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"Command7"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"Command7", "Command10"}},
      {"Hint2", kBase + kConstructionF + kConstructionG + kDB + kBF,
       kBaseUsable + Names{"Command7", "Command10"}},
      {"DF", kBase + kConstructionG - kMarkOnCA, kBaseUsable + Names{"Command10"}}}},
    {"BothOnThenBGOffAndOn",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"Command7"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"Command7", "Command10"}},
      {"BG", kBase + kConstructionF - kMarkOnCA, kBaseUsable + Names{"Command7"}},
      {"BG", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"Command7", "Command10"}}}},
    {"BothOnWithHint3ThenBGOffHidesDBAndDG",
     {{"BG", kBase + kConstructionG, kBaseUsable + Names{"Command10"}},
      {"DF", kBase + kConstructionF + kConstructionG, kBaseUsable + Names{"Command7", "Command10"}},
      {"Hint3", kBase + kConstructionF + kConstructionG + kDB + kDG,
       kBaseUsable + Names{"Command7", "Command10"}},
      {"BG", kBase + kConstructionF - kMarkOnCA, kBaseUsable + Names{"Command7"}}}},
    {"DFOnOffOn",
     {{"DF", kBase + kConstructionF, kBaseUsable + Names{"Command7"}},
      {"DF", kBase, kBaseUsable},
      {"DF", kBase + kConstructionF, kBaseUsable + Names{"Command7"}}}},
};

class SharedShapes : public LessonParamTest<Sequence> {
protected:
    SharedShapes() { lesson.Command6_Click(); }
};

TEST_P(SharedShapes, EachClickShowsAndEnablesExactlyWhatItShould)
{
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("after " + step.action);
        click(lesson, step.action);
        EXPECT_EQ(visibleShapes(lesson.board), step.visible);
        EXPECT_EQ(enabledControls(lesson.controls), step.usable);
        EXPECT_EQ(lesson.state.dfShown, lesson.board.Label4.Visible ? 1 : 0);
        EXPECT_EQ(lesson.state.bgShown, lesson.board.Label7.Visible ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, SharedShapes, ::testing::ValuesIn(kSharedShapes),
                         [](const auto& info) { return info.param.name; });

TEST_F(Constructions, DFSwitchedOnAgainIsPlacedForTheCurrentD)
{
    lesson.Command3_Click();
    lesson.Command3_Click();
    dragDE(lesson, -90);
    const Line staleFD = b.Line4[2];

    lesson.Command3_Click();
    const double dx = b.Line2[1].X1, dy = b.Line2[1].Y1;
    const double fx = dx + 76 * (580 - dy) / 413;
    EXPECT_FALSE(b.Line4[2] == staleFD);
    expectEnds(b.Line4[2], fx, 580, dx, dy, kTol);
    expectPlace(b.Label4, fx, 585, kTol);
    expectDoubleMark(lesson, 0, (fx + dx) / 2, (580 + dy) / 2);
}

TEST_F(Constructions, ThickDGStaysWhileOffAndIsPlacedWhenBGComesBack)
{
    lesson.Command9_Click();
    lesson.Command9_Click();
    const Line left = b.Line2[3];
    dragDE(lesson, 60);
    lesson.UpdatePointG();
    EXPECT_TRUE(b.Line2[3] == left);

    lesson.Command9_Click();
    const double dx = b.Line2[1].X1, dy = b.Line2[1].Y1;
    expectEnds(b.Line2[3], dx, dy, 124 - 76 * (580 - dy) / 413, dy, kTol);
    EXPECT_TRUE(b.Line2[3].Visible);
}

TEST_F(Constructions, SwitchingOffStillPlacesTheHiddenShapes)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    setDEHeight(lesson, 250);
    lesson.Command3_Click();
    lesson.Command9_Click();
    const double s = 76 * (580 - 250.0) / 413;
    EXPECT_NEAR(b.Line4[1].X2, b.Line2[1].X1 + s, kTol);
    EXPECT_NEAR(b.Line4[3].X2, 124 - s, kTol);
}

TEST_F(Constructions, SwitchingOffLeavesTheCopiesAlone)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    lesson.gamen_MouseDown(kLeftButton, 0, 250, 500);
    lesson.gamen_MouseUp(kLeftButton, 0, 250, 500);
    lesson.gamen_MouseDown(kLeftButton, 0, 150, 500);
    lesson.gamen_MouseUp(kLeftButton, 0, 150, 500);
    const Names copies = range("Line6", 0, 2) + range("Label5", 0, 2) + range("Line9", 0, 2) +
                         range("Label9", 0, 2);
    const Names shown = visibleShapes(b);
    ASSERT_TRUE(std::includes(shown.begin(), shown.end(), copies.begin(), copies.end()));

    lesson.Command3_Click();
    lesson.Command9_Click();
    EXPECT_EQ(visibleShapes(b), kBase + copies);
    EXPECT_TRUE(lesson.controls.Command4.Enabled);
    EXPECT_TRUE(lesson.controls.Command11.Enabled);
}

TEST(DoubleMark, StrokesFollowTheirMidpoint)
{
    RecordingPicture picture;
    Lesson l(picture);
    for (const int k : {0, 4, 8}) {
        l.PlaceDoubleMark(10.5f, -3.25f, k);
        expectDoubleMark(l, k, 10.5, -3.25);
    }
}

} // namespace
