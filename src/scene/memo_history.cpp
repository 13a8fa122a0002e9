/*
 * Holds segments in a ring that add fills at the tail and, once it is full, empties by a quarter
 * at the head. Both that hand-over and forEachStroke go through join, so either way the segments
 * come out as polylines built by the same rule. A callback must draw or copy its stroke before it
 * returns, because the points are cleared for the next one.
 */
#include "memo_history.h"

#include <algorithm>
#include <cmath>

namespace scene {

void MemoHistory::add(const MemoSegment& segment, const std::function<void(const MemoStroke&)>& handOver)
{
    if (drawsNothing(segment))
        return;
    ring_[(first_ + count_++) % kRecent] = segment;
    // Between calls count_ stays below 128: on reaching it, 32 go and 96 remain, so the next add
    // finds a free slot.
    if (count_ < kRecent)
        return;
    join(kHandedOver, stroke_, handOver);
    first_ = (first_ + kHandedOver) % kRecent;
    count_ -= kHandedOver;
}

void MemoHistory::forEachStroke(const std::function<void(const MemoStroke&)>& f) const
{
    MemoStroke stroke;
    join(count_, stroke, f);
}

void MemoHistory::join(std::size_t count, MemoStroke& into, const std::function<void(const MemoStroke&)>& f) const
{
    auto flush = [&] {
        if (!into.points.empty())
            f(into);
        into.points.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const MemoSegment& s = ring_[(first_ + i) % kRecent];
        const bool continues = !into.points.empty() && s.colour == into.colour && s.width == into.width &&
                               s.x1 == into.points.end()[-2] && s.y1 == into.points.end()[-1];
        if (!continues) {
            flush();
            into.colour = s.colour;
            into.width = s.width;
            into.points.insert(into.points.end(), {s.x1, s.y1});
        }
        into.points.insert(into.points.end(), {s.x2, s.y2});
    }
    flush();
}

void MemoHistory::clear()
{
    first_ = count_ = 0;
}

// A largest that is NaN, infinite or not positive counts as 1. On a 1000 × 500 board the budget of
// just under 4,000,000 pixels caps r near 2.83, so 2 stays 2 and gives 2000 × 1000.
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
