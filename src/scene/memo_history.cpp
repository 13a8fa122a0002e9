#include "memo_history.h"

#include <algorithm>
#include <cmath>

namespace scene {

std::optional<MemoSegment> MemoHistory::add(const MemoSegment& segment)
{
    if (count_ < kRecent) {
        ring_[(first_ + count_++) % kRecent] = segment;
        return std::nullopt;
    }
    const MemoSegment oldest = ring_[first_];
    ring_[first_] = segment;
    first_ = (first_ + 1) % kRecent;
    return oldest;
}

void MemoHistory::clear()
{
    first_ = count_ = 0;
}

BaseSize MemoHistory::baseSize(double largest, int boardWidth, int boardHeight)
{
    const double w = std::max(boardWidth, 1), h = std::max(boardHeight, 1);
    const double pixels = double(kBudgetBytes - recentBytes()) / kBaseBytesPerPixel;
    double r = std::isfinite(largest) && largest > 0 ? largest : 1;
    r = std::min(r, std::sqrt(pixels / (w * h)));
    // Whole pixels round up: step down until they fit as well.
    auto side = [&r](double board) { return int(std::ceil(board * r - 1e-9)); };
    while (double(side(w)) * side(h) > pixels)
        r -= 1 / std::max(w, h);
    return {side(w), side(h), r};
}

} // namespace scene
