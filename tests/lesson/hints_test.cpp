#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

const Names kHintShapes = {"Line4[0]", "Line4[1]", "Line4[3]", "Line2[0]", "Line2[2]"};
const Names kDB = {"Line4[0]"}, kBF = {"Line4[1]"}, kDG = {"Line4[3]"};
const Names kHint1 = {"Line2[0]", "Line2[2]"};
const Names kNone;

Names shownHintShapes(const Lesson& l)
{
    Names out;
    for (const auto& n : visibleShapes(l.board))
        if (kHintShapes.count(n))
            out.insert(n);
    return out;
}

Names usableHints(Lesson& l)
{
    Names out;
    for (const auto& n : enabledControls(l.controls))
        if (n == "Command8" || n == "Command7" || n == "Command10")
            out.insert(n);
    return out;
}

struct Step {
    std::string action;
    Names shown;  // of DB, BF, DG, AD, EA
    Names usable; // of Hint1, Hint2, Hint3
};

struct Sequence {
    std::string name;
    std::vector<Step> steps; // after "ＤＥ"
};

const Names kAll3 = {"Command8", "Command7", "Command10"};
const Names kHint1And2 = {"Command8", "Command7"};
const Names kHint1And3 = {"Command8", "Command10"};
const Names kOnlyHint1 = {"Command8"};

const std::vector<Sequence> kSequences = {
    {"Hint1TwiceShowsThenHidesADAndEA",
     {{"Hint1", kHint1, kOnlyHint1}, {"Hint1", kNone, kOnlyHint1}}},
    {"Hint2TwiceShowsThenHidesDBAndBF",
     {{"DF", kNone, kHint1And2}, {"Hint2", kDB + kBF, kHint1And2}, {"Hint2", kNone, kHint1And2}}},
    {"Hint3TwiceShowsThenHidesDBAndDG",
     {{"BG", kNone, kHint1And3}, {"Hint3", kDB + kDG, kHint1And3}, {"Hint3", kNone, kHint1And3}}},
    {"SharedDBStaysWhileTheOtherHintShows",
     {{"DF", kNone, kHint1And2},
      {"BG", kNone, kAll3},
      {"Hint2", kDB + kBF, kAll3},
      {"Hint3", kDB + kBF + kDG, kAll3},
      {"Hint2", kDB + kDG, kAll3},
      {"Hint3", kNone, kAll3}}},
    {"Hint3ThenDFOffLeavesDGWithoutDB",
     {{"DF", kNone, kHint1And2},
      {"BG", kNone, kAll3},
      {"Hint3", kDB + kDG, kAll3},
      {"DF", kDG, kHint1And3},
      {"Hint3", kNone, kHint1And3},
      {"Hint3", kDB + kDG, kHint1And3}}},
    {"Hint2ThenBGOffLeavesBFWithoutDB",
     {{"DF", kNone, kHint1And2},
      {"BG", kNone, kAll3},
      {"Hint2", kDB + kBF, kAll3},
      {"BG", kBF, kHint1And2},
      {"Hint2", kNone, kHint1And2},
      {"Hint2", kDB + kBF, kHint1And2}}},
    {"Hint2ThenDFOffAndOnStartsOff",
     {{"DF", kNone, kHint1And2},
      {"Hint2", kDB + kBF, kHint1And2},
      {"DF", kNone, kOnlyHint1},
      {"DF", kNone, kHint1And2},
      {"Hint2", kDB + kBF, kHint1And2}}},
    {"Hint3ThenBGOffAndOnStartsOff",
     {{"BG", kNone, kHint1And3},
      {"Hint3", kDB + kDG, kHint1And3},
      {"BG", kNone, kOnlyHint1},
      {"BG", kNone, kHint1And3},
      {"Hint3", kDB + kDG, kHint1And3}}},
    {"EveryHintEndsOnTheInitialScreen",
     {{"DF", kNone, kHint1And2},
      {"BG", kNone, kAll3},
      {"Hint1", kHint1, kAll3},
      {"Hint2", kHint1 + kDB + kBF, kAll3},
      {"Hint3", kHint1 + kDB + kBF + kDG, kAll3},
      {"Home", kNone, kNone},
      {"DE", kNone, kOnlyHint1},
      {"Hint1", kHint1, kOnlyHint1},
      {"DF", kHint1, kHint1And2},
      {"Hint2", kHint1 + kDB + kBF, kHint1And2}}},
};

class HintSequence : public LessonParamTest<Sequence> {
protected:
    HintSequence() { lesson.Command6_Click(); }
};

TEST_P(HintSequence, ShowsAndEnablesExactlyWhatEachStepShould)
{
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("after " + step.action);
        click(lesson, step.action);
        EXPECT_EQ(shownHintShapes(lesson), step.shown);
        EXPECT_EQ(usableHints(lesson), step.usable);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, HintSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return info.param.name; });

class Hints : public LessonTest {
protected:
    Hints() { lesson.Command6_Click(); }
    const Board& b = lesson.board;
};

TEST_F(Hints, Hint1OutlinesADEAtTheStart)
{
    lesson.Command8_Click();
    expectEnds(b.Line2[0], 600, 167, 283, 442);
    expectEnds(b.Line2[2], 651, 442, 600, 167);
}

TEST_F(Hints, Hint1AfterADragEndsAtTheCurrentDAndE)
{
    dragDE(lesson, -75.5f);
    lesson.Command8_Click();
    const Line& de = b.Line2[1];
    expectEnds(b.Line2[0], 600, 167, de.X1, de.Y1);
    expectEnds(b.Line2[2], de.X2, de.Y2, 600, 167);
}

TEST_F(Hints, Hint1FollowsADragWhileShown)
{
    lesson.Command8_Click();
    dragDE(lesson, 33);
    const Line& de = b.Line2[1];
    expectEnds(b.Line2[0], 600, 167, de.X1, de.Y1);
    expectEnds(b.Line2[2], de.X2, de.Y2, 600, 167);
}

TEST_F(Hints, Hint2AndHint3PlaceTheirSegmentsForTheCurrentD)
{
    lesson.Command3_Click();
    lesson.Command9_Click();
    setDEHeight(lesson, 320);
    const double dx = b.Line2[1].X1, s = 76 * (580 - 320.0) / 413;

    lesson.Command7_Click();
    expectEnds(b.Line4[0], dx, 320, 124, 580);
    expectEnds(b.Line4[1], 124, 580, dx + s, 580, 0.01);

    lesson.Command10_Click();
    expectEnds(b.Line4[3], dx, 320, 124 - s, 320, 0.01);
}

} // namespace
