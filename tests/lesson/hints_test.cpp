/*
 * Checks the three hint buttons: which segments each shows or hides, when each can be used, and
 * where the segments lie for the current position of DE. The sequences click through one lesson
 * from the state with DE shown and compare the visible hint segments and usable buttons after
 * every click. Hint2 and Hint3 share segment DB, so what one click does depends on the clicks
 * before it.
 */
#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

const Names kHintShapes = {"dbfDbgSides[DbfDbgSide::DB]", "dbfDbgSides[DbfDbgSide::BF]", "dbfDbgSides[DbfDbgSide::DG]", "hintAd", "hintEa"};
const Names kDB = {"dbfDbgSides[DbfDbgSide::DB]"}, kBF = {"dbfDbgSides[DbfDbgSide::BF]"}, kDG = {"dbfDbgSides[DbfDbgSide::DG]"};
const Names kHint1 = {"hintAd", "hintEa"};
const Names kNone;

// Keeps just the five hint segments, so the triangle, DE and the letters need not be listed in the
// tables.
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
        if (n == "hint1Button" || n == "hint2Button" || n == "hint3Button")
            out.insert(n);
    return out;
}

struct Step {
    std::string action;
    Names shown;  // of DB, BF, DG, AD, EA
    // Compared as a whole set, so a button that is wrongly enabled fails just like one that is
    // wrongly disabled.
    Names usable; // of Hint1, Hint2, Hint3
};

struct Sequence {
    std::string name;
    std::vector<Step> steps; // after "ＤＥ"
};

const Names kAll3 = {"hint1Button", "hint2Button", "hint3Button"};
const Names kHint1And2 = {"hint1Button", "hint2Button"};
const Names kHint1And3 = {"hint1Button", "hint3Button"};
const Names kOnlyHint1 = {"hint1Button"};

// The steps build on each other. DB stays while the other hint still needs it, but taking away F
// or G hides DB even if the other hint is on. After Hint3 and then DF, DG is left alone; the next
// Hint3 hides it, and the one after that shows DB and DG together.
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
    HintSequence() { lesson.onSegment(); }
};

TEST_P(HintSequence, ShowsAndEnablesExactlyWhatEachStepShould)
{
    for (const auto& step : GetParam().steps) {
        // Adds the action to the message of any check that fails inside this pass of the loop.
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
    Hints() { lesson.onSegment(); }
    const Board& b = lesson.board;
};

TEST_F(Hints, Hint1OutlinesADEAtTheStart)
{
    lesson.onHint1();
    // Direction counts: AD is drawn from A to D, but EA from E to A.
    expectEnds(b.hintAd, 600, 167, 283, 442);
    expectEnds(b.hintEa, 651, 442, 600, 167);
}

// The hint is first shown after the drag, so its ends must come from where DE is now, 442 - 75.5 =
// 366.5 high, and not from its start.
TEST_F(Hints, Hint1AfterADragEndsAtTheCurrentDAndE)
{
    dragDE(lesson, -75.5f);
    lesson.onHint1();
    const Line& de = b.de;
    expectEnds(b.hintAd, 600, 167, de.x1, de.y1);
    expectEnds(b.hintEa, de.x2, de.y2, 600, 167);
}

// Here the order is reversed: the hint is already on when DE moves, so the drag itself has to
// carry its ends along.
TEST_F(Hints, Hint1FollowsADragWhileShown)
{
    lesson.onHint1();
    dragDE(lesson, 33);
    const Line& de = b.de;
    expectEnds(b.hintAd, 600, 167, de.x1, de.y1);
    expectEnds(b.hintEa, de.x2, de.y2, 600, 167);
}

TEST_F(Hints, Hint2AndHint3PlaceTheirSegmentsForTheCurrentD)
{
    lesson.onConstructF();
    lesson.onConstructG();
    setDEHeight(lesson, 320);
    // AC runs 76 sideways over a height of 413, and DF and BG are parallel to it. With DE at 320
    // the height above BC is 260, so s = 76 * 260 / 413 = 47.85: F lies that far right of D on BC,
    // G that far left of B at the height of D. The 320.0 keeps the division out of integers, which
    // would give 47.
    const double dx = b.de.x1, s = 76 * (580 - 320.0) / 413;

    lesson.onHint2();
    expectEnds(b.dbfDbgSides[DbfDbgSide::DB], dx, 320, 124, 580);
    expectEnds(b.dbfDbgSides[DbfDbgSide::BF], 124, 580, dx + s, 580, 0.01);

    lesson.onHint3();
    expectEnds(b.dbfDbgSides[DbfDbgSide::DG], dx, 320, 124 - s, 320, 0.01);
}

} // namespace
