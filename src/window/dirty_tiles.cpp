/*
 * Turns boxes in board units into a bitmap of widget tiles and reads it back as rectangles. Adding
 * a box scales it, clips it to the grid and widens the range of touched rows, so building the
 * region scans that range alone.
 */
#include "dirty_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

// At a device pixel ratio of 2 a tile is 8 widget pixels; a width of 100 then takes (100 + 7) / 8
// = 13 columns, the last one reaching past the edge.
DirtyTiles::DirtyTiles(QSize area, qreal devicePixelRatio, qreal scale)
    : scale_(scale), tile_(std::max(4, int(std::lround(kDevicePixels / devicePixelRatio)))),
      columns_((area.width() + tile_ - 1) / tile_), rows_((area.height() + tile_ - 1) / tile_),
      words_((columns_ + kBits - 1) / kBits), firstRow_(rows_), lastRow_(-1),
      bits_(std::size_t(rows_ * words_), 0)
{
}

void DirtyTiles::add(const QRectF& unscaled)
{
    const QRectF box(unscaled.topLeft() * scale_, unscaled.size() * scale_);
    if (!(box.right() >= 0 && box.bottom() >= 0 && box.left() < columns_ * tile_ &&
          box.top() < rows_ * tile_)) // also false for NaN
        return;
    const auto tile = [this](double v, int count) { return std::clamp(int(std::floor(v / tile_)), 0, count - 1); };
    // The right and bottom edges count as inside: with 16-pixel tiles at scale 1, a box from 0 to
    // 16 marks columns 0 and 1.
    const int c0 = tile(box.left(), columns_), c1 = tile(box.right(), columns_);
    const int r0 = tile(box.top(), rows_), r1 = tile(box.bottom(), rows_);
    for (int r = r0; r <= r1; ++r) {
        Word* bits = row(r);
        for (int c = c0; c <= c1; ++c)
            bits[c / kBits] |= Word(1) << (c % kBits);
    }
    firstRow_ = std::min(firstRow_, r0);
    lastRow_ = std::max(lastRow_, r1);
}

void DirtyTiles::add(const QRegion& region)
{
    for (const QRect& r : region)
        add(QRectF(r));
}

QRegion DirtyTiles::region() const
{
    std::vector<QRect> rects;
    for (int r = firstRow_; r <= lastRow_;) {
        // Rows with the same tiles make one band.
        int end = r + 1;
        while (end <= lastRow_ && std::memcmp(row(end), row(r), std::size_t(words_) * sizeof(Word)) == 0)
            ++end;
        const Word* bits = row(r);
        for (int c = 0; c < columns_;) {
            if (!isSet(bits, c)) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns_ && isSet(bits, c))
                ++c;
            rects.emplace_back(start * tile_, r * tile_, (c - start) * tile_, (end - r) * tile_);
        }
        r = end;
    }
    QRegion region;
    // setRects() neither sorts nor merges, so the list must already run in bands from top to
    // bottom and left to right, without overlaps. The scan above produces that order.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace window
