#include "board_views.h"
#include "lesson_fixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace lesson;

namespace {

const double kAC = std::sqrt(76.0 * 76 + 413.0 * 413); // about 419.9 pixels

// Puts DE at the height where E lies on AC at the given distance from A.
void placeEAt(Lesson& l, double distance)
{
    setDEHeight(l, 167 + distance * 413 / kAC);
}

void check(Lesson& l, Control& box, void (Lesson::*click)(), int value)
{
    box.Value = value; // as the toolkit sets it before raising Click
    (l.*click)();
}

void check1(Lesson& l, int value) { check(l, l.controls.Check1, &Lesson::Check1_Click, value); }
void check2(Lesson& l, int value) { check(l, l.controls.Check2, &Lesson::Check2_Click, value); }

class Lengths : public LessonTest {
protected:
    Lengths() { lesson.Command6_Click(); }
    const ShapeArray<Label, 0, 6>& n = lesson.board.Label8;
};

TEST_F(Lengths, AtTheStartAE4AD6DB3EC2)
{
    check1(lesson, 1);
    check2(lesson, 1);
    struct Expected {
        int index;
        const char* text;
        float left, top;
    };
    for (const auto& e : {Expected{0, "6", 408.5, 284.5}, Expected{1, "4", 630.5, 284.5},
                          Expected{4, "3", 170.5, 491}, Expected{5, "2", 668.5, 491},
                          Expected{2, "9", 270, 300}, Expected{3, "6", 710, 300}}) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(n[e.index].Caption, e.text);
        expectPlace(n[e.index], e.left, e.top);
    }
}

struct Readout {
    double distance; // from A to E, pixels
    const char *ae, *ad, *db, *ec;
};

bool whole(const char* text) { return std::string(text).find('.') == std::string::npos; }

class LengthsAtDistance : public LessonParamTest<Readout> {
protected:
    LengthsAtDistance() { lesson.Command6_Click(); }
};

TEST_P(LengthsAtDistance, NumbersAndPlacesFollowE)
{
    const Readout& r = GetParam();
    placeEAt(lesson, r.distance);
    const auto& n = lesson.board.Label8;
    const Line& de = lesson.board.Line2[1];
    const double dx = de.X1, dy = de.Y1, ex = de.X2, ey = de.Y2;

    check1(lesson, 1);
    EXPECT_EQ(n[1].Caption, r.ae);
    EXPECT_EQ(n[0].Caption, r.ad);
    const Label ad = n[0], ae = n[1];

    check2(lesson, 1);
    EXPECT_EQ(n[1].Caption, r.ae);
    EXPECT_EQ(n[0].Caption, r.ad);
    EXPECT_EQ(n[4].Caption, r.db);
    EXPECT_EQ(n[5].Caption, r.ec);
    // Both routines place AD and AE alike, so the second leaves them where the first put them.
    EXPECT_TRUE(n[0] == ad);
    EXPECT_TRUE(n[1] == ae);

    // Whole numbers on the left of a side stand 25 pixels further right; those on the right never.
    const double t = 0.01;
    expectPlace(n[0], (600 + dx) / 2 - (whole(r.ad) ? 33 : 58), (167 + dy) / 2 - 20, t);
    expectPlace(n[1], (600 + ex) / 2 + 5, (167 + ey) / 2 - 20, t);
    expectPlace(n[4], (124 + dx) / 2 - (whole(r.db) ? 33 : 58), (580 + dy) / 2 - 20, t);
    expectPlace(n[5], (676 + ex) / 2 + 5, (580 + ey) / 2 - 20, t);
}

// AD is 1.5 AE with exact halves rounded up; DB = 9 - AD, EC = 6 - AE.
INSTANTIATE_TEST_SUITE_P(
    Readouts, LengthsAtDistance,
    ::testing::Values(Readout{0, "0", "0", "9", "6"}, Readout{3.49, "0", "0", "9", "6"},
                      Readout{3.51, "0.1", "0.2", "8.8", "5.9"},
                      Readout{7 * 7, "0.7", "1.1", "7.9", "5.3"},
                      Readout{7 * 19, "1.9", "2.9", "6.1", "4.1"},
                      Readout{7 * 33, "3.3", "5", "4", "2.7"},
                      Readout{7 * 40, "4", "6", "3", "2"},
                      Readout{7 * 41, "4.1", "6.2", "2.8", "1.9"},
                      Readout{7 * 43, "4.3", "6.5", "2.5", "1.7"},
                      Readout{7 * 59, "5.9", "8.9", "0.1", "0.1"},
                      Readout{7 * 60, "6", "9", "0", "0"},
                      Readout{7 * 61, "6.1", "9.2", "-0.2", "-0.1"},
                      Readout{7 * 65, "6.5", "9.8", "-0.8", "-0.5"},
                      Readout{7 * 80, "8", "12", "-3", "-2"},
                      Readout{7 * 87, "8.7", "13.1", "-4.1", "-2.7"},
                      Readout{7 * 150, "15", "22.5", "-13.5", "-9"}),
    [](const auto& info) {
        std::string name = std::string("AE") + info.param.ae;
        for (char& c : name)
            if (c == '.' || c == '-')
                c = '_';
        return name + "_" + std::to_string(info.index);
    });

TEST_F(Lengths, AnExactHalfOfATenthRoundsAEUp)
{
    auto& de = lesson.board.Line2[1];
    struct Case {
        float distance;
        const char* ae;
    };
    // E straight below A keeps the distance exact.
    for (const auto [distance, ae] : {Case{24.5f, "0.4"}, Case{24.49f, "0.3"}, Case{3.5f, "0.1"}}) {
        de.X2 = 600;
        de.Y2 = 167 + distance;
        lesson.UpdateLengths1();
        EXPECT_EQ(n[1].Caption, ae) << distance;
    }
}

TEST_F(Lengths, BracesAndTheSideNumbersStandWhereTheyBelong)
{
    check1(lesson, 1);
    struct Brace {
        int index;
        float x1, y1, x2, y2;
    };
    const std::vector<Brace> braces = {
        {0, 600, 167, 518, 162}, {8, 518, 162, 365, 246},  {1, 365, 246, 290, 305},
        {2, 263, 330, 227, 365}, {9, 227, 365, 154, 475},  {3, 154, 475, 124, 580},
        {4, 600, 167, 648, 177}, {10, 648, 177, 700, 256}, {5, 700, 256, 715, 295},
        {6, 723, 338, 723, 394}, {11, 723, 394, 700, 500}, {7, 700, 500, 676, 580},
    };
    for (const auto& e : braces) {
        SCOPED_TRACE("Line7[" + std::to_string(e.index) + "]");
        expectEnds(lesson.board.Line7[e.index], e.x1, e.y1, e.x2, e.y2);
    }
    expectPlace(n[2], 270, 300);
    expectPlace(n[3], 710, 300);
    EXPECT_EQ(n[2].Caption, "9");
    EXPECT_EQ(n[3].Caption, "6");

    // The triangle is fixed, so they never move with DE.
    const Board before = lesson.board;
    dragDE(lesson, -200);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(lesson.board.Line7[i] == before.Line7[i]) << i;
    EXPECT_TRUE(n[2] == before.Label8[2]);
    EXPECT_TRUE(n[3] == before.Label8[3]);
}

TEST_F(Lengths, HiddenNumbersFollowADragAndShowCurrentValues)
{
    dragDE(lesson, 60);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    // 60 pixels down E lies about 340.7 pixels from A: AE 4.9, AD 7.4.
    EXPECT_EQ(n[1].Caption, "4.9");
    EXPECT_EQ(n[0].Caption, "7.4");
    EXPECT_EQ(n[4].Caption, "1.6");
    EXPECT_EQ(n[5].Caption, "1.1");
    Label db = n[4];

    check2(lesson, 1);
    db.Visible = true;
    EXPECT_TRUE(n[4] == db);
}

TEST_F(Lengths, TheRoutinesLeaveVisibilityAlone)
{
    const Names before = visibleShapes(lesson.board);
    lesson.UpdateLengths1();
    lesson.UpdateLengths2();
    EXPECT_EQ(visibleShapes(lesson.board), before);
    check1(lesson, 1);
    check2(lesson, 1);
    const Names shown = visibleShapes(lesson.board);
    lesson.UpdateLengths1();
    lesson.UpdateLengths2();
    EXPECT_EQ(visibleShapes(lesson.board), shown);
}

// Check-box sequences: which numbers and braces show after each toggle.
const Names kBraces = range("Line7", 0, 11);
const Names kAD_AE = range("Label8", 0, 1);
const Names kSides = range("Label8", 2, 3);
const Names kRemainders = range("Label8", 4, 5);
const Names kReadout1 = kAD_AE + kSides + kBraces;
const Names kReadout2 = kAD_AE + kRemainders;

struct Toggle {
    int box; // 1 or 2; 0 returns to the initial screen, 6 presses "ＤＥ"
    int value;
    Names shown;
};

struct BoxSequence {
    std::string name;
    std::vector<Toggle> toggles;
};

const std::vector<BoxSequence> kBoxSequences = {
    {"OneOnOff", {{1, 1, kReadout1}, {1, 0, {}}}},
    {"TwoOnOff", {{2, 1, kReadout2}, {2, 0, {}}}},
    {"OneOffWhileTwoOn", {{1, 1, kReadout1}, {2, 1, kReadout1 + kReadout2},
                          {1, 0, kReadout2}, {2, 0, {}}}},
    {"TwoOffWhileOneOn", {{1, 1, kReadout1}, {2, 1, kReadout1 + kReadout2},
                          {2, 0, kReadout1}, {1, 0, {}}}},
    {"TwoFirstThenOneOffAndOn", {{2, 1, kReadout2}, {1, 1, kReadout1 + kReadout2},
                                 {1, 0, kReadout2}, {1, 1, kReadout1 + kReadout2},
                                 {2, 0, kReadout1}, {2, 1, kReadout1 + kReadout2}}},
    {"BackToTheInitialScreenWithBothOn", {{1, 1, kReadout1}, {2, 1, kReadout1 + kReadout2},
                                          {0, 0, {}}, {6, 0, {}}, {2, 1, kReadout2}}},
};

class BoxSequences : public LessonParamTest<BoxSequence> {
protected:
    BoxSequences() { lesson.Command6_Click(); }
};

Names shownReadouts(const Lesson& l)
{
    Names out;
    for (const auto& name : visibleShapes(l.board))
        if (name.rfind("Label8", 0) == 0 || name.rfind("Line7", 0) == 0)
            out.insert(name);
    return out;
}

TEST_P(BoxSequences, ShowExactlyTheirReadouts)
{
    int step = 0;
    for (const auto& t : GetParam().toggles) {
        SCOPED_TRACE("step " + std::to_string(++step));
        if (t.box == 1)
            check1(lesson, t.value);
        else if (t.box == 2)
            check2(lesson, t.value);
        else if (t.box == 0)
            lesson.Command1_Click();
        else
            lesson.Command6_Click();
        EXPECT_EQ(shownReadouts(lesson), t.shown);
        EXPECT_EQ(lesson.controls.Check1.Value, t.shown.count("Line7[0]") ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, BoxSequences, ::testing::ValuesIn(kBoxSequences),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lengths, ClicksRaisedByTheInitialScreenChangeNothing)
{
    check1(lesson, 1);
    check2(lesson, 1);
    lesson.ShowInitialScreen();
    const Board board = lesson.board;
    lesson.Check1_Click();
    lesson.Check2_Click();
    EXPECT_TRUE(lesson.board == board);
}

} // namespace
