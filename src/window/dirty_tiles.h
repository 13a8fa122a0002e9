#pragma once

#include <QRectF>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

namespace window {

// Collects what needs repainting on a grid of square tiles, a bit per tile. Adding a box
// costs the same however many came before, unlike growing a QRegion one rectangle at a
// time, and the result is a banded region of a few rectangles per row of tiles.
class DirtyTiles {
public:
    // Tiles of this many device pixels: blitting and stroking cost by device pixels.
    static constexpr int kDevicePixels = 16;

    // Boxes come in units of 1 / scale of the area's pixels: board pixels, for a board shown
    // at that scale, while the tiles and the region are the widget's.
    DirtyTiles(QSize area, qreal devicePixelRatio, qreal scale = 1);

    // A tile's side in the boxes' units.
    qreal tile() const { return tile_ / scale_; }

    void add(const QRectF& box);
    void add(const QRegion& region);
    QRegion region() const;

private:
    using Word = std::uint64_t;
    static constexpr int kBits = 64;
    Word* row(int r) { return &bits_[std::size_t(r * words_)]; }
    const Word* row(int r) const { return &bits_[std::size_t(r * words_)]; }
    bool isSet(const Word* row, int column) const { return (row[column / kBits] >> (column % kBits)) & 1; }

    qreal scale_;
    int tile_, columns_, rows_, words_;
    int firstRow_, lastRow_; // the rows touched so far; none while first > last
    std::vector<Word> bits_;
};

} // namespace window
