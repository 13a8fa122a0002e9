// Which stretch of a segment lies in a box: the desktop strokes a line only over its stretches
// in the repainted rectangles and the browser repaints a line where it meets a changed box, so
// a stretch cut short leaves part of a line unpainted.

#include "param_names.h"
#include "scene/clip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Clip {
    std::string name;
    double x, y, dx, dy;
    bool inside;
    double t0, t1; // when inside
};

// The box from (10, 20) to (30, 40), its edges inside.
constexpr double kLeft = 10, kTop = 20, kRight = 30, kBottom = 40;

const Clip kClips[] = {
    {"WhollyInside", 15, 25, 10, 10, true, 0, 1},
    {"APointInside", 20, 30, 0, 0, true, 0, 1},
    {"AlongTheTopEdge", 10, 20, 20, 0, true, 0, 1},
    {"EntersOnTheLeft", 0, 30, 20, 0, true, 0.5, 1},
    {"LeavesOnTheRight", 20, 30, 20, 0, true, 0, 0.5},
    {"AcrossLeftToRight", 0, 30, 40, 0, true, 0.25, 0.75},
    {"AcrossRightToLeft", 40, 30, -40, 0, true, 0.25, 0.75},
    {"DownAcrossTopAndBottom", 20, 0, 0, 60, true, 1.0 / 3, 2.0 / 3},
    {"DiagonalCornerToCorner", 0, 10, 40, 40, true, 0.25, 0.75},
    {"ParallelAboveTheBox", 0, 10, 40, 0, false, 0, 0},
    {"APointOutside", 0, 0, 0, 0, false, 0, 0},
    {"StopsShortOfTheLeft", 0, 30, 5, 0, false, 0, 0},
    {"StartsPastTheRight", 40, 30, 10, 0, false, 0, 0},
    {"PassesOutsideTheTopLeftCorner", 0, 15, 15, -15, false, 0, 0},
};

class ClipSegment : public ::testing::TestWithParam<Clip> {};

TEST_P(ClipSegment, GivesTheStretchInsideTheBox)
{
    const Clip& c = GetParam();
    double t0 = -1, t1 = -1;
    ASSERT_EQ(scene::clipSegment(c.x, c.y, c.dx, c.dy, kLeft, kTop, kRight, kBottom, t0, t1), c.inside);
    if (c.inside) {
        EXPECT_DOUBLE_EQ(t0, c.t0);
        EXPECT_DOUBLE_EQ(t1, c.t1);
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, ClipSegment, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return info.param.name; });

} // namespace
