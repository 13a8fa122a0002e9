/*
 * Drives the segment button and drags of DE through the lesson fixture, then compares the board's
 * lines, letters, visible shapes and enabled controls with expected values. The first tests fix
 * where DE appears and what a second press removes. The parameterised ones drag DE to several
 * heights and check that its letters and marks follow, and that it starts afresh when shown again.
 * The last two call the mark's placement directly, without a lesson.
 */
#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

// D slides along AB and E along AC: per pixel down, 476 / 413 left and 76 / 413 right.
double dAfter(double dy) { return 283 - dy * 476 / 413; }
// The double dy comes first, so the division keeps its fraction: 10 * 76 / 413 gives 1.84, where
// 76 / 413 in integers would give 0.
double eAfter(double dy) { return 651 + dy * 76 / 413; }

void expectDEAtStart(const Lesson& l)
{
    const auto& b = l.board;
    struct Ends {
        std::string name;
        const Line& line;
        double x1, y1, x2, y2;
    };
    // The mark on DE has its tip at the middle of the segment, (283 + 651) / 2 = 467, and each
    // stroke runs 20 back and 10 down or up.
    const std::vector<Ends> lines = {
        {"DE", b.de, 283, 442, 651, 442},
        {"mark on BC, lower", b.parallelArrows[Arrow::BcLower], 500, 580, 480, 590},
        {"mark on BC, upper", b.parallelArrows[Arrow::BcUpper], 500, 580, 480, 570},
        {"mark on DE, lower", b.parallelArrows[Arrow::DeLower], 467, 442, 447, 452},
        {"mark on DE, upper", b.parallelArrows[Arrow::DeUpper], 467, 442, 447, 432},
    };
    for (const auto& e : lines) {
        SCOPED_TRACE(e.name);
        expectEnds(e.line, e.x1, e.y1, e.x2, e.y2);
    }
    expectPlace(b.deLetters[DeEnd::D], 263, 407);
    expectPlace(b.deLetters[DeEnd::E], 656, 407);
}

TEST_F(LessonTest, FirstDEShowsTheSegmentItsLettersAndBothMarks)
{
    lesson.onSegment();

    expectDEAtStart(lesson);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable + kUsableWithDE);
    const auto& s = lesson.state;
    EXPECT_EQ(std::tuple(s.dStart.x, s.dStart.y, s.eStart.x, s.eStart.y), std::tuple(283, 442, 651, 442));
    EXPECT_EQ(lesson.board.de.colour, colours::red);
    // Showing DE checks nothing and switches no construction on.
    EXPECT_FALSE(lesson.controls.wholeLengthsBox.checked);
    EXPECT_FALSE(lesson.controls.partLengthsBox.checked);
    EXPECT_FALSE(s.fShown);
    EXPECT_FALSE(s.gShown);
}

TEST_F(LessonTest, TheStartPlaceLiesOnTheSidesAtHeight442)
{
    lesson.onSegment();
    const auto& de = lesson.board.de;
    // The exact points of AB and AC at height 442 are 283.05 and 650.61.
    EXPECT_NEAR(de.x1, 600 + (442.0 - 167) * (124 - 600) / 413, 0.5);
    // Half a pixel is allowed because the start ends are whole numbers: 651 lies 0.39 from the
    // exact point.
    EXPECT_NEAR(de.x2, 600 + (442.0 - 167) * (676 - 600) / 413, 0.5);
}

TEST_F(LessonTest, DEPressedAgainReturnsToTheInitialScreen)
{
    lesson.onSegment();
    lesson.onSegment();

    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(picture.clears, 2);
}

struct MovedDE {
    std::string name;
    float dy;
};

class DEAfterAMove : public LessonParamTest<MovedDE> {};

// The ASSERT proves that the drag took effect. Without it, a drag that did nothing would let the
// return to the start place pass unnoticed.
TEST_P(DEAfterAMove, ComesBackAtItsStartPlace)
{
    lesson.onSegment();
    dragDE(lesson, GetParam().dy);
    ASSERT_NEAR(lesson.board.de.y1, 442 + GetParam().dy, 0.01);

    lesson.onSegment();
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    lesson.onSegment();

    expectDEAtStart(lesson);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable + kUsableWithDE);
}

TEST_P(DEAfterAMove, LettersAndMarkFollowAndTheMarkOnBCStays)
{
    lesson.onSegment();
    const float dy = GetParam().dy;
    dragDE(lesson, dy);

    const auto& b = lesson.board;
    const double y = 442 + dy, dx = dAfter(dy), ex = eAfter(dy);
    expectEnds(b.de, dx, y, ex, y, 0.01);
    // The letters are measured from the board's own DE, so the drag's rounding drops out and the
    // tolerance can be ten times tighter than for DE itself.
    expectPlace(b.deLetters[DeEnd::D], b.de.x1 - 20, b.de.y1 - 35, 0.001);
    expectPlace(b.deLetters[DeEnd::E], b.de.x2 + 5, b.de.y2 - 35, 0.001);

    const double m = (dx + ex) / 2;
    expectEnds(b.parallelArrows[Arrow::DeLower], m, y, m - 20, y + 10, 0.01);
    expectEnds(b.parallelArrows[Arrow::DeUpper], m, y, m - 20, y - 10, 0.01);
    expectEnds(b.parallelArrows[Arrow::BcLower], 500, 580, 480, 590);
    expectEnds(b.parallelArrows[Arrow::BcUpper], 500, 580, 480, 570);
    // The start place is only where DE begins; moving it leaves the fields alone.
    EXPECT_EQ(std::tuple(lesson.state.dStart.x, lesson.state.dStart.y, lesson.state.eStart.x, lesson.state.eStart.y),
              std::tuple(283, 442, 651, 442));
}

// DE starts at height 442, so -320 puts it at 122, above A at 167, where D and E have changed
// sides: D is near 651.8 and E near 592.1. A move of 138 lands exactly on BC at 580, and 200 goes
// past it.
INSTANTIATE_TEST_SUITE_P(Heights, DEAfterAMove,
                         ::testing::Values(MovedDE{"TenDown", 10}, MovedDE{"Up", -150},
                                           MovedDE{"AboveA", -320}, MovedDE{"ToBC", 138},
                                           MovedDE{"BelowBC", 200}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LessonTest, TenPixelsDownPutsTheMarkOnDEAtItsNewMiddle)
{
    lesson.onSegment();
    dragDE(lesson, 10);
    // D about 11.53 left, E about 1.84 right: the mark's tip about (462.2, 452).
    EXPECT_NEAR(lesson.board.de.x1, 283 - 11.53, 0.01);
    EXPECT_NEAR(lesson.board.de.x2, 651 + 1.84, 0.01);
    EXPECT_NEAR(lesson.board.parallelArrows[Arrow::DeLower].x1, 462.2, 0.05);
    EXPECT_EQ(lesson.board.parallelArrows[Arrow::DeLower].y1, 452);
}

TEST(SingleMark, PointsRightFromItsTip)
{
    struct Case {
        float tx, ty;
    };
    for (const auto [tx, ty] : {Case{500, 580}, Case{467, 442}, Case{462.25f, 451.5f}, Case{0, 0}}) {
        Line lower, upper;
        Lesson::placeSingleMark(tx, ty, lower, upper);
        expectEnds(lower, tx, ty, tx - 20, ty + 10);
        expectEnds(upper, tx, ty, tx - 20, ty - 10);
    }
}

// One line is hidden and the other keeps its default, so a placement that forced either value on
// both would fail.
TEST(SingleMark, LeavesVisibilityAlone)
{
    Line lower, upper;
    lower.visible = false;
    Lesson::placeSingleMark(1, 2, lower, upper);
    EXPECT_FALSE(lower.visible);
    EXPECT_TRUE(upper.visible);
}

} // namespace
