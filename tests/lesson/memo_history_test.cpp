// What a picture keeps of a long memo: the latest segments in order, each older one handed
// over once for the base, and a base that fits the budget at the resolution asked for.

#include "param_names.h"
#include "scene/memo_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using scene::MemoHistory;
using scene::MemoSegment;

MemoSegment segment(int i)
{
    return {float(i), float(2 * i), float(i + 1), float(2 * i + 1), {255, 0, 0}, 3};
}

std::vector<float> recentStarts(const MemoHistory& h)
{
    std::vector<float> out;
    h.forEach([&](const MemoSegment& s) { out.push_back(s.x1); });
    return out;
}

TEST(MemoHistory, KeepsTheLatestAndHandsOverEachOlderOneOnceInOrder)
{
    MemoHistory h;
    const int recent = int(MemoHistory::kRecent), extra = 2 * recent + 5;
    std::vector<float> handedOver;
    for (int i = 0; i < recent + extra; ++i)
        if (const auto oldest = h.add(segment(i))) {
            EXPECT_EQ(*oldest, segment(int(handedOver.size())));
            handedOver.push_back(oldest->x1);
        }
    EXPECT_EQ(int(handedOver.size()), extra);
    EXPECT_EQ(h.size(), MemoHistory::kRecent);
    const std::vector<float> starts = recentStarts(h);
    ASSERT_EQ(int(starts.size()), recent);
    for (int i = 0; i < recent; ++i)
        EXPECT_EQ(starts[std::size_t(i)], float(extra + i));
}

TEST(MemoHistory, ClearedStartsAfresh)
{
    MemoHistory h;
    for (int i = 0; i < int(MemoHistory::kRecent) + 3; ++i)
        h.add(segment(i));
    h.clear();
    EXPECT_EQ(h.size(), 0u);
    EXPECT_FALSE(h.add(segment(7)).has_value());
    EXPECT_EQ(recentStarts(h), std::vector<float>{7});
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
