#include "board_views.h"
#include "lesson_fixture.h"

#include <string>
#include <vector>

using namespace lesson;

namespace {

// D slides along AB and E along AC: per pixel down, 476 / 413 left and 76 / 413 right.
double dAfter(double dy) { return 283 - dy * 476 / 413; }
double eAfter(double dy) { return 651 + dy * 76 / 413; }

void expectDEAtStart(const Lesson& l)
{
    const auto& b = l.board;
    struct Ends {
        std::string name;
        const Line& line;
        double x1, y1, x2, y2;
    };
    const std::vector<Ends> lines = {
        {"DE", b.Line2[1], 283, 442, 651, 442},
        {"mark on BC, lower", b.Line3[0], 500, 580, 480, 590},
        {"mark on BC, upper", b.Line3[1], 500, 580, 480, 570},
        {"mark on DE, lower", b.Line3[2], 467, 442, 447, 452},
        {"mark on DE, upper", b.Line3[3], 467, 442, 447, 432},
    };
    for (const auto& e : lines) {
        SCOPED_TRACE(e.name);
        expectEnds(e.line, e.x1, e.y1, e.x2, e.y2);
    }
    expectPlace(b.Label3[1], 263, 407);
    expectPlace(b.Label3[2], 656, 407);
}

TEST_F(LessonTest, FirstDEShowsTheSegmentItsLettersAndBothMarks)
{
    lesson.Command6_Click();

    expectDEAtStart(lesson);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable + kUsableWithDE);
    const auto& s = lesson.state;
    EXPECT_EQ(std::tuple(s.Dx, s.Dy, s.Ex, s.Ey), std::tuple(283, 442, 651, 442));
    EXPECT_EQ(lesson.board.Line2[1].BorderColor, QBColor(12));
    // Showing DE checks nothing and switches no construction on.
    EXPECT_EQ(lesson.controls.Check1.Value, 0);
    EXPECT_EQ(lesson.controls.Check2.Value, 0);
    EXPECT_EQ(s.dfShown, 0);
    EXPECT_EQ(s.bgShown, 0);
}

TEST_F(LessonTest, TheStartPlaceLiesOnTheSidesAtHeight442)
{
    lesson.Command6_Click();
    const auto& de = lesson.board.Line2[1];
    // The exact points of AB and AC at height 442 are 283.05 and 650.61.
    EXPECT_NEAR(de.X1, 600 + (442.0 - 167) * (124 - 600) / 413, 0.5);
    EXPECT_NEAR(de.X2, 600 + (442.0 - 167) * (676 - 600) / 413, 0.5);
}

TEST_F(LessonTest, DEPressedAgainReturnsToTheInitialScreen)
{
    lesson.Command6_Click();
    lesson.Command6_Click();

    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable);
    EXPECT_EQ(picture.clears, 2);
}

struct MovedDE {
    std::string name;
    float dy;
};

class DEAfterAMove : public LessonParamTest<MovedDE> {};

TEST_P(DEAfterAMove, ComesBackAtItsStartPlace)
{
    lesson.Command6_Click();
    dragDE(lesson, GetParam().dy);
    ASSERT_NEAR(lesson.board.Line2[1].Y1, 442 + GetParam().dy, 0.01);

    lesson.Command6_Click();
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle);
    lesson.Command6_Click();

    expectDEAtStart(lesson);
    EXPECT_EQ(visibleShapes(lesson.board), kTriangle + kSegmentDE);
    EXPECT_EQ(enabledControls(lesson.controls), kAlwaysUsable + kUsableWithDE);
}

TEST_P(DEAfterAMove, LettersAndMarkFollowAndTheMarkOnBCStays)
{
    lesson.Command6_Click();
    const float dy = GetParam().dy;
    dragDE(lesson, dy);

    const auto& b = lesson.board;
    const double y = 442 + dy, dx = dAfter(dy), ex = eAfter(dy);
    expectEnds(b.Line2[1], dx, y, ex, y, 0.01);
    expectPlace(b.Label3[1], b.Line2[1].X1 - 20, b.Line2[1].Y1 - 35, 0.001);
    expectPlace(b.Label3[2], b.Line2[1].X2 + 5, b.Line2[1].Y2 - 35, 0.001);

    const double m = (dx + ex) / 2;
    expectEnds(b.Line3[2], m, y, m - 20, y + 10, 0.01);
    expectEnds(b.Line3[3], m, y, m - 20, y - 10, 0.01);
    expectEnds(b.Line3[0], 500, 580, 480, 590);
    expectEnds(b.Line3[1], 500, 580, 480, 570);
    // The start place is only where DE begins; moving it leaves the fields alone.
    EXPECT_EQ(std::tuple(lesson.state.Dx, lesson.state.Dy, lesson.state.Ex, lesson.state.Ey),
              std::tuple(283, 442, 651, 442));
}

INSTANTIATE_TEST_SUITE_P(Heights, DEAfterAMove,
                         ::testing::Values(MovedDE{"TenDown", 10}, MovedDE{"Up", -150},
                                           MovedDE{"AboveA", -320}, MovedDE{"ToBC", 138},
                                           MovedDE{"BelowBC", 200}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LessonTest, TenPixelsDownPutsTheMarkOnDEAtItsNewMiddle)
{
    lesson.Command6_Click();
    dragDE(lesson, 10);
    // D about 11.53 left, E about 1.84 right: the mark's tip about (462.2, 452).
    EXPECT_NEAR(lesson.board.Line2[1].X1, 283 - 11.53, 0.01);
    EXPECT_NEAR(lesson.board.Line2[1].X2, 651 + 1.84, 0.01);
    EXPECT_NEAR(lesson.board.Line3[2].X1, 462.2, 0.05);
    EXPECT_EQ(lesson.board.Line3[2].Y1, 452);
}

TEST(SingleMark, PointsRightFromItsTip)
{
    struct Case {
        float tx, ty;
    };
    for (const auto [tx, ty] : {Case{500, 580}, Case{467, 442}, Case{462.25f, 451.5f}, Case{0, 0}}) {
        Line lower, upper;
        Lesson::PlaceSingleMark(tx, ty, lower, upper);
        expectEnds(lower, tx, ty, tx - 20, ty + 10);
        expectEnds(upper, tx, ty, tx - 20, ty - 10);
    }
}

TEST(SingleMark, LeavesVisibilityAlone)
{
    Line lower, upper;
    lower.Visible = false;
    Lesson::PlaceSingleMark(1, 2, lower, upper);
    EXPECT_FALSE(lower.Visible);
    EXPECT_TRUE(upper.Visible);
}

} // namespace
