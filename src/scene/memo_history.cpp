/*
 * Keeps the newest segments in a ring and passes the oldest out in batches, joined into polylines.
 * A batch goes out as soon as the ring is full, so the next add finds a free slot, and stroke_ is
 * empty again once add returns. baseSize uses no object state: it fits the base picture into the
 * budget that the ring leaves.
 */
#include "memo_history.h"

#include <algorithm>
#include <cmath>

namespace scene {

void MemoHistory::add(const MemoSegment& segment, const std::function<void(const MemoStroke&)>& handOver)
{
    ring_[(first_ + count_++) % kRecent] = segment;
    if (count_ < kRecent)
        return;
    auto flush = [&] {
        if (!stroke_.points.empty())
            handOver(stroke_);
        stroke_.points.clear();
    };
    for (std::size_t i = 0; i < kHandedOver; ++i) {
        const MemoSegment& s = ring_[(first_ + i) % kRecent];
        // The emptiness test comes first, as end()[-2] needs a point to read.
        const bool continues = !stroke_.points.empty() && s.colour == stroke_.colour && s.width == stroke_.width &&
                               s.x1 == stroke_.points.end()[-2] && s.y1 == stroke_.points.end()[-1];
        if (!continues) {
            flush();
            stroke_.colour = s.colour;
            stroke_.width = s.width;
            stroke_.points.insert(stroke_.points.end(), {s.x1, s.y1});
        }
        stroke_.points.insert(stroke_.points.end(), {s.x2, s.y2});
    }
    flush();
    first_ = (first_ + kHandedOver) % kRecent;
    count_ -= kHandedOver;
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
    // Each step takes one pixel off the longer side.
    while (double(side(w)) * side(h) > pixels)
        r -= 1 / std::max(w, h);
    return {side(w), side(h), r};
}

} // namespace scene
