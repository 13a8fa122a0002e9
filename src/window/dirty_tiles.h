#pragma once

#include <QRectF>
#include <QRegion>
#include <QSize>

#include <vector>

namespace window {

// Collects what needs repainting on a grid of square tiles. Adding a box costs the same
// however many boxes came before, unlike growing a QRegion one rectangle at a time, and
// the result is one banded region of at most a few rectangles per row of tiles.
class DirtyTiles {
public:
    static constexpr int kTile = 16;

    explicit DirtyTiles(QSize area);

    void add(const QRectF& box);
    void add(const QRegion& region);
    QRegion region() const;

private:
    int columns_, rows_;
    std::vector<bool> dirty_;
};

} // namespace window
