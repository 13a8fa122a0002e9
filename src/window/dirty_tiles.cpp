#include "dirty_tiles.h"

#include <algorithm>
#include <cmath>

namespace window {

DirtyTiles::DirtyTiles(QSize area)
    : columns_((area.width() + kTile - 1) / kTile), rows_((area.height() + kTile - 1) / kTile),
      dirty_(std::size_t(columns_ * rows_), false)
{
}

void DirtyTiles::add(const QRectF& box)
{
    if (box.isEmpty() || !std::isfinite(box.left()) || !std::isfinite(box.right()) ||
        !std::isfinite(box.top()) || !std::isfinite(box.bottom()))
        return;
    const auto first = [](double v, int count) { return std::clamp(int(std::floor(v / kTile)), 0, count); };
    const int c0 = first(box.left(), columns_), c1 = first(box.right(), columns_ - 1);
    const int r0 = first(box.top(), rows_), r1 = first(box.bottom(), rows_ - 1);
    if (box.right() < 0 || box.bottom() < 0 || c0 >= columns_ || r0 >= rows_)
        return;
    for (int r = r0; r <= r1; ++r)
        std::fill_n(dirty_.begin() + r * columns_ + c0, c1 - c0 + 1, true);
}

void DirtyTiles::add(const QRegion& region)
{
    for (const QRect& r : region)
        add(QRectF(r));
}

QRegion DirtyTiles::region() const
{
    std::vector<QRect> rects;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_;) {
            if (!dirty_[std::size_t(r * columns_ + c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns_ && dirty_[std::size_t(r * columns_ + c)])
                ++c;
            rects.emplace_back(start * kTile, r * kTile, (c - start) * kTile, kTile);
        }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace window
