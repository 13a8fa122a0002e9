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

void check(Lesson& l, Control& box, void (Lesson::*click)(), bool value)
{
    box.checked = value; // as the toolkit sets it before raising Click
    (l.*click)();
}

void check1(Lesson& l, bool value) { check(l, l.controls.wholeLengthsBox, &Lesson::onWholeLengths, value); }
void check2(Lesson& l, bool value) { check(l, l.controls.partLengthsBox, &Lesson::onPartLengths, value); }

class Lengths : public LessonTest {
protected:
    Lengths() { lesson.onSegment(); }
    const Indexed<Label, Length, 6>& n = lesson.board.lengthNumbers;
};

TEST_F(Lengths, AtTheStartAE4AD6DB3EC2)
{
    check1(lesson, true);
    check2(lesson, true);
    struct Expected {
        Length index;
        const char* text;
        float left, top;
    };
    for (const auto& e : {Expected{Length::AD, "6", 408.5, 284.5}, Expected{Length::AE, "4", 630.5, 284.5},
                          Expected{Length::DB, "3", 170.5, 491}, Expected{Length::EC, "2", 668.5, 491},
                          Expected{Length::AB, "9", 270, 300}, Expected{Length::AC, "6", 710, 300}}) {
        SCOPED_TRACE(int(e.index));
        EXPECT_EQ(n[e.index].text, e.text);
        expectPlace(n[e.index], e.left, e.top);
    }
}

struct Readout {
    double distance; // from A to E, pixels
    const char *ae, *ad, *db, *ec;
};

void PrintTo(const Readout& r, std::ostream* os) { *os << "E " << r.distance << " px from A"; }

bool whole(const char* text) { return std::string(text).find('.') == std::string::npos; }

class LengthsAtDistance : public LessonParamTest<Readout> {
protected:
    LengthsAtDistance() { lesson.onSegment(); }
};

TEST_P(LengthsAtDistance, NumbersAndPlacesFollowE)
{
    const Readout& r = GetParam();
    placeEAt(lesson, r.distance);
    const auto& n = lesson.board.lengthNumbers;
    const Line& de = lesson.board.de;
    const double dx = de.x1, dy = de.y1, ex = de.x2, ey = de.y2;

    check1(lesson, true);
    EXPECT_EQ(n[Length::AE].text, r.ae);
    EXPECT_EQ(n[Length::AD].text, r.ad);
    const Label ad = n[Length::AD], ae = n[Length::AE];

    check2(lesson, true);
    EXPECT_EQ(n[Length::AE].text, r.ae);
    EXPECT_EQ(n[Length::AD].text, r.ad);
    EXPECT_EQ(n[Length::DB].text, r.db);
    EXPECT_EQ(n[Length::EC].text, r.ec);
    // Both routines place AD and AE alike, so the second leaves them where the first put them.
    EXPECT_TRUE(n[Length::AD] == ad);
    EXPECT_TRUE(n[Length::AE] == ae);

    // Whole numbers on the left of a side stand 25 pixels further right; those on the right never.
    const double t = 0.01;
    expectPlace(n[Length::AD], (600 + dx) / 2 - (whole(r.ad) ? 33 : 58), (167 + dy) / 2 - 20, t);
    expectPlace(n[Length::AE], (600 + ex) / 2 + 5, (167 + ey) / 2 - 20, t);
    expectPlace(n[Length::DB], (124 + dx) / 2 - (whole(r.db) ? 33 : 58), (580 + dy) / 2 - 20, t);
    expectPlace(n[Length::EC], (676 + ex) / 2 + 5, (580 + ey) / 2 - 20, t);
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

// Above A, as everywhere, DB and EC are the sides less AD and AE: the lesson states the
// identities for every height. Placed by the same rules either way.
TEST_F(Lengths, AboveADbAndEcStayTheSidesLessAdAndAe)
{
    struct Case {
        double height; // of DE
        const char *ae, *ad, *db, *ec;
    };
    check2(lesson, true);
    const Line& de = lesson.board.de;
    for (const Case& c : {Case{167, "0", "0", "9", "6"},           // E at A's height
                          Case{166, "0", "0", "9", "6"},           // a pixel above: AE still 0
                          Case{159, "0.1", "0.2", "8.8", "5.9"},   // the first tenth above A
                          Case{175, "0.1", "0.2", "8.8", "5.9"},   // its mirror below A, the same
                          Case{100, "1", "1.5", "7.5", "5"},       // well above
                          Case{-400, "8.2", "12.3", "-3.3", "-2.2"}}) {
        SCOPED_TRACE(c.height);
        setDEHeight(lesson, c.height);
        lesson.updateAdAeDbEc();
        EXPECT_EQ(n[Length::AE].text, c.ae);
        EXPECT_EQ(n[Length::AD].text, c.ad);
        EXPECT_EQ(n[Length::DB].text, c.db);
        EXPECT_EQ(n[Length::EC].text, c.ec);
        expectPlace(n[Length::DB], (124.0 + de.x1) / 2 - (whole(c.db) ? 33 : 58), (580.0 + de.y1) / 2 - 20, 0.01);
        expectPlace(n[Length::EC], (676.0 + de.x2) / 2 + 5, (580.0 + de.y2) / 2 - 20, 0.01);
    }
}

// The remainders follow the shown AD and AE alone, never E's height: with E off line AC, as no
// drag leaves it, AE 0.5 gives the same DB and EC at A's height and a pixel higher.
TEST_F(Lengths, RemaindersDoNotTurnOnTheHeightOfE)
{
    check2(lesson, true);
    auto& de = lesson.board.de;
    de.x2 = 635;
    for (const float ey : {167.0f, 166.0f}) {
        de.y2 = ey;
        lesson.updateAdAeDbEc();
        EXPECT_EQ(n[Length::AE].text, "0.5") << ey;
        EXPECT_EQ(n[Length::DB].text, "8.2") << ey;
        EXPECT_EQ(n[Length::EC].text, "5.5") << ey;
    }
}

TEST_F(Lengths, AnExactHalfOfATenthRoundsAEUp)
{
    auto& de = lesson.board.de;
    struct Case {
        float distance;
        const char* ae;
    };
    // E straight below A keeps the distance exact.
    for (const auto [distance, ae] : {Case{24.5f, "0.4"}, Case{24.49f, "0.3"}, Case{3.5f, "0.1"}}) {
        de.x2 = 600;
        de.y2 = 167 + distance;
        lesson.updateAdAe();
        EXPECT_EQ(n[Length::AE].text, ae) << distance;
    }
}

TEST_F(Lengths, BracesAndTheSideNumbersStandWhereTheyBelong)
{
    check1(lesson, true);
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
        SCOPED_TRACE("braces[" + std::to_string(e.index) + "]");
        expectEnds(lesson.board.braces[e.index], e.x1, e.y1, e.x2, e.y2);
    }
    expectPlace(n[Length::AB], 270, 300);
    expectPlace(n[Length::AC], 710, 300);
    EXPECT_EQ(n[Length::AB].text, "9");
    EXPECT_EQ(n[Length::AC].text, "6");

    // The triangle is fixed, so they never move with DE.
    const Board before = lesson.board;
    dragDE(lesson, -200);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(lesson.board.braces[i] == before.braces[i]) << i;
    EXPECT_TRUE(n[Length::AB] == before.lengthNumbers[Length::AB]);
    EXPECT_TRUE(n[Length::AC] == before.lengthNumbers[Length::AC]);
}

TEST_F(Lengths, HiddenNumbersFollowADragAndShowCurrentValues)
{
    dragDE(lesson, 60);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    // 60 pixels down E lies about 340.7 pixels from A: AE 4.9, AD 7.4.
    EXPECT_EQ(n[Length::AE].text, "4.9");
    EXPECT_EQ(n[Length::AD].text, "7.4");
    EXPECT_EQ(n[Length::DB].text, "1.6");
    EXPECT_EQ(n[Length::EC].text, "1.1");
    Label db = n[Length::DB];

    check2(lesson, true);
    db.visible = true;
    EXPECT_TRUE(n[Length::DB] == db);
}

TEST_F(Lengths, TheRoutinesLeaveVisibilityAlone)
{
    const Names before = visibleShapes(lesson.board);
    lesson.updateAdAe();
    lesson.updateAdAeDbEc();
    EXPECT_EQ(visibleShapes(lesson.board), before);
    check1(lesson, true);
    check2(lesson, true);
    const Names shown = visibleShapes(lesson.board);
    lesson.updateAdAe();
    lesson.updateAdAeDbEc();
    EXPECT_EQ(visibleShapes(lesson.board), shown);
}

// Check-box sequences: which numbers and braces show after each toggle.
const Names kBraces = range("braces", 0, 11);
const Names kAD_AE = named("lengthNumbers", "Length", {"AD", "AE"});
const Names kSides = named("lengthNumbers", "Length", {"AB", "AC"});
const Names kRemainders = named("lengthNumbers", "Length", {"DB", "EC"});
const Names kReadout1 = kAD_AE + kSides + kBraces;
const Names kReadout2 = kAD_AE + kRemainders;

struct Toggle {
    int box; // 1 "長さ１" or 2 "長さ２"; 0 returns to the initial screen, 6 presses "ＤＥ"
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
    BoxSequences() { lesson.onSegment(); }
};

Names shownReadouts(const Lesson& l)
{
    Names out;
    for (const auto& name : visibleShapes(l.board))
        if (name.rfind("lengthNumbers", 0) == 0 || name.rfind("braces", 0) == 0)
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
            lesson.onReset();
        else
            lesson.onSegment();
        EXPECT_EQ(shownReadouts(lesson), t.shown);
        EXPECT_EQ(lesson.controls.wholeLengthsBox.checked, t.shown.count("braces[0]") ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, BoxSequences, ::testing::ValuesIn(kBoxSequences),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lengths, ClicksRaisedByTheInitialScreenChangeNothing)
{
    check1(lesson, true);
    check2(lesson, true);
    lesson.showInitialScreen();
    const Board board = lesson.board;
    lesson.onWholeLengths();
    lesson.onPartLengths();
    EXPECT_TRUE(lesson.board == board);
}

} // namespace
