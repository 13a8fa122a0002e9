// What a picture keeps of a long memo: the latest segments in order, each older one handed
// over once for the base, and a base that fits the budget at the resolution asked for.

#include "param_names.h"
#include "scene/memo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using scene::MemoHistory;
using scene::MemoSegment;

// Segment i of a stroke along a line, each starting where the one before ended.
MemoSegment segment(int i, lesson::Colour colour = {255, 0, 0}, int width = 3)
{
    return {float(i), float(2 * i), float(i + 1), float(2 * i + 2), colour, width};
}

// The x of each point of the recent strokes, one stroke after another, and how many strokes.
std::pair<std::vector<float>, int> recentXs(const MemoHistory& h)
{
    std::vector<float> out;
    int strokes = 0;
    h.forEachStroke([&](const scene::MemoStroke& s) {
        ++strokes;
        for (std::size_t i = 0; i < s.points.size(); i += 2)
            out.push_back(s.points[i]);
    });
    return {out, strokes};
}

TEST(MemoHistory, KeepsTheLatestAndHandsOverEachOlderOneOnceInOrder)
{
    MemoHistory h;
    const int count = 3 * int(MemoHistory::kRecent) + 5;
    std::vector<float> handedOver; // the strokes' points, one after another
    int strokes = 0;
    for (int i = 0; i < count; ++i) {
        h.add(segment(i), [&](const scene::MemoStroke& s) {
            ++strokes;
            EXPECT_EQ(s.colour, (lesson::Colour{255, 0, 0}));
            EXPECT_EQ(s.width, 3);
            handedOver.insert(handedOver.end(), s.points.begin(), s.points.end());
        });
        EXPECT_LT(h.size(), MemoHistory::kRecent);
        EXPECT_GE(h.size() + MemoHistory::kHandedOver, std::min(std::size_t(i + 1), MemoHistory::kRecent));
    }
    // One stroke each time, from the first segment's start on.
    const int gone = count - int(h.size());
    EXPECT_EQ(strokes, gone / int(MemoHistory::kHandedOver));
    ASSERT_EQ(int(handedOver.size()), 2 * (gone + strokes));
    for (std::size_t k = 0, at = 0; k < std::size_t(strokes); ++k) {
        const int first = int(k * MemoHistory::kHandedOver);
        for (int p = 0; p <= int(MemoHistory::kHandedOver); ++p, at += 2) {
            EXPECT_EQ(handedOver[at], float(first + p));
            EXPECT_EQ(handedOver[at + 1], float(2 * (first + p)));
        }
    }
    // The rest, one stroke on from there.
    const auto [xs, recentStrokes] = recentXs(h);
    EXPECT_EQ(recentStrokes, 1);
    ASSERT_EQ(xs.size(), h.size() + 1);
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(xs[i], float(gone + int(i)));
}

// A stroke ends where the pen changes and where a segment starts elsewhere than the last ended,
// both in the strokes handed over and in the recent ones drawn again; a segment of no length,
// which draws nothing, is not kept: it adds no point and makes no stroke of its own.
TEST(MemoHistory, JoinsOneStrokePerPenAndPlace)
{
    const MemoSegment still{5, 10, 5, 10, {255, 0, 0}, 3}; // where segment(4) ends
    const MemoSegment tap{50, 50, 50, 50, {255, 0, 0}, 3};
    std::vector<MemoSegment> segments;
    for (int i = 0; i < 10; ++i) {
        segments.push_back(segment(i));
        if (i == 4)
            segments.insert(segments.end(), 2, still);
    }
    segments.push_back(tap);
    for (int i = 20; i < 30; ++i) // a jump
        segments.push_back(segment(i));
    for (int i = 30; i < 32; ++i) // the pen's width changes
        segments.push_back(segment(i, {255, 0, 0}, 6));
    for (int i = 32; i < 42; ++i) // its colour too, up to the first hand-over's end
        segments.push_back(segment(i, {0, 128, 0}, 6));
    const auto kept = [&] { return std::size_t(std::count_if(segments.begin(), segments.end(),
                                                            [](const MemoSegment& s) { return !scene::drawsNothing(s); })); };
    ASSERT_EQ(kept(), MemoHistory::kHandedOver);
    const std::vector<std::pair<std::size_t, int>> expected{{11, 3}, {11, 3}, {3, 6}, {11, 6}}; // points, width
    auto note = [](std::vector<std::pair<std::size_t, int>>& into) {
        return [&into](const scene::MemoStroke& s) { into.push_back({s.size(), s.width}); };
    };

    MemoHistory recent;
    for (const MemoSegment& s : segments)
        recent.add(s, [](const scene::MemoStroke&) { FAIL() << "handed over too soon"; });
    std::vector<std::pair<std::size_t, int>> drawnAgain;
    recent.forEachStroke(note(drawnAgain));
    EXPECT_EQ(drawnAgain, expected);

    MemoHistory old;
    while (kept() < MemoHistory::kRecent)
        segments.push_back(segment(int(segments.size()) + 100));
    std::vector<std::pair<std::size_t, int>> handedOver;
    for (const MemoSegment& s : segments)
        old.add(s, note(handedOver));
    ASSERT_GE(handedOver.size(), expected.size());
    EXPECT_EQ(std::vector(handedOver.begin(), handedOver.begin() + 4), expected);
}

TEST(MemoHistory, ClearedStartsAfresh)
{
    MemoHistory h;
    int handedOver = 0;
    for (int i = 0; i < int(MemoHistory::kRecent) - 1; ++i)
        h.add(segment(i), [&](const scene::MemoStroke&) { ++handedOver; });
    h.clear();
    EXPECT_EQ(h.size(), 0u);
    h.add(segment(7), [&](const scene::MemoStroke&) { ++handedOver; });
    EXPECT_EQ(handedOver, 0);
    EXPECT_EQ(recentXs(h), (std::pair<std::vector<float>, int>{{7, 8}, 1}));
}

struct Base {
    std::string name;
    double largest;
    double resolution; // expected; 0: the most the budget allows
};

// The lesson's board, 813 × 637.
const Base kBases[] = {
    {"DesignedSize", 1, 1},
    {"FullScreenOn1080p", 1.543, 1.543},
    {"FullScreenOn1440p", 2.057, 2.057},
    {"FullScreenOn4k", 3.086, 0},
    {"FullScreenOn8k", 6.171, 0},
    {"SmallerThanDesigned", 0.5, 0.5},
    {"NotANumber", std::nan(""), 1},
    {"Nothing", 0, 1},
};

class BaseSize : public ::testing::TestWithParam<Base> {};

TEST_P(BaseSize, IsTheLargestResolutionWithinTheBudget)
{
    const Base& b = GetParam();
    const scene::BaseSize size = MemoHistory::baseSize(b.largest, 813, 637);
    const double bytes = double(size.width) * size.height * MemoHistory::kBaseBytesPerPixel + MemoHistory::recentBytes();
    EXPECT_LE(bytes, 16e6);
    EXPECT_GE(size.width, 813 * size.resolution - 1e-6);
    EXPECT_GE(size.height, 637 * size.resolution - 1e-6);
    EXPECT_LT(size.width, 813 * size.resolution + 1);
    EXPECT_LT(size.height, 637 * size.resolution + 1);
    if (b.resolution > 0) {
        EXPECT_DOUBLE_EQ(size.resolution, b.resolution);
    } else {
        // As large as fits: a step of a pixel more would not.
        const double more = size.resolution + 1.0 / 813;
        EXPECT_GT(std::ceil(813 * more) * std::ceil(637 * more) * MemoHistory::kBaseBytesPerPixel +
                      double(MemoHistory::recentBytes()),
                  double(MemoHistory::kBudgetBytes));
        EXPECT_LT(size.resolution, b.largest);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BaseSize, ::testing::ValuesIn(kBases),
                         [](const auto& info) { return info.param.name; });

} // namespace
