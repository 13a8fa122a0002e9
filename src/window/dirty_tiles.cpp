#include "dirty_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

DirtyTiles::DirtyTiles(QSize area)
    : columns_((area.width() + kTile - 1) / kTile), rows_((area.height() + kTile - 1) / kTile),
      words_((columns_ + kBits - 1) / kBits), firstRow_(rows_), lastRow_(-1),
      bits_(std::size_t(rows_ * words_), 0)
{
}

void DirtyTiles::add(const QRectF& box)
{
    if (!(box.right() >= 0 && box.bottom() >= 0 && box.left() < columns_ * kTile &&
          box.top() < rows_ * kTile)) // also false for NaN
        return;
    const auto tile = [](double v, int count) { return std::clamp(int(std::floor(v / kTile)), 0, count - 1); };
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
            rects.emplace_back(start * kTile, r * kTile, (c - start) * kTile, (end - r) * kTile);
        }
        r = end;
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace window
