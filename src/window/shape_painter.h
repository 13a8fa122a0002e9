#pragma once

#include "dirty_tiles.h"
#include "lesson/board.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace window {

// Draws the canvas's retained shapes and tells where they lie. Drawing is restricted to a
// set of rectangles, since a drag repaints a few strips of the board, not all of it.
class ShapePainter {
public:
    QRectF bounds(const lesson::Line& line) const;
    QRectF bounds(const lesson::Label& label) const;

    // Marks what the shape covers, along its length for a line.
    void addDirty(DirtyTiles& dirty, const lesson::Line& line) const;
    void addDirty(DirtyTiles& dirty, const lesson::Label& label) const;
    // Marks what changed between two looks of a shape. A solid line that only slid or
    // stretched along itself (D moving along AB lengthens AD and shortens DB) marks the
    // stretches its ends swept, as long as it stays on `whole`, the line as last painted
    // whole; else it marks all of both and becomes the new `whole`.
    void addChange(DirtyTiles& dirty, const lesson::Line& before, const lesson::Line& after, lesson::Line& whole) const;
    void addChange(DirtyTiles& dirty, const lesson::Label& before, const lesson::Label& after) const;

    void paint(QPainter& p, const lesson::Line& line, std::span<const QRect> area) const;
    void paint(QPainter& p, const lesson::Label& label, std::span<const QRect> area) const;

    // While set, captions too large for the toolkit's glyph cache are put together from glyph
    // images drawn once, within a quarter device pixel of their place: a drag only, since a
    // paint at rest draws the outlines themselves.
    void setQuickText(bool quick) { quickText_ = quick; }

private:
    struct FontEntry {
        QRawFont face;
        // Each caption's glyphs found once: a drag meets the same few texts again and again.
        std::unordered_map<std::string, QList<quint32>> indexes;
    };
    struct GlyphKey {
        const lesson::FontSpec* font;
        quint32 index;
        QRgb colour;
        qreal scale;  // device pixels per board pixel
        qreal ratio;  // the device's pixel ratio
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const;
    };
    struct GlyphImage {
        QImage image;
        QPoint offset; // of its top left from the glyph's device pixel
    };
    FontEntry& fontEntry(const lesson::FontSpec* face) const;
    const QList<quint32>& glyphIndexes(const lesson::Label& label) const;
    void paintRoundEnd(QPainter& p, const QColor& colour, int width, QPointF centre) const;
    // A disc of the pen's width in device pixels at a phase in quarter pixels.
    const QImage& roundEnd(const QColor& colour, int width, qreal scale, qreal ratio, int phaseX, int phaseY) const;
    // Draws the glyphs from glyph images; false where it cannot and the outlines must be drawn.
    bool paintQuick(QPainter& p, const lesson::Label& label, const QList<quint32>& indexes,
                    const QList<QPointF>& pens) const;
    const GlyphImage& glyphImage(const QRawFont& face, const GlyphKey& key) const;

    mutable std::vector<std::pair<const lesson::FontSpec*, FontEntry>> fonts_;
    mutable std::unordered_map<quint64, QImage> roundEnds_; // by colour, width and phase
    mutable qreal roundEndScale_ = 0;                        // device pixels per board pixel
    mutable qreal roundEndRatio_ = 0;                        // the device's pixel ratio
    mutable std::vector<std::pair<double, double>> stretches_; // scratch of paint(Line)
    mutable std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphImages_;
    bool quickText_ = false;
};

} // namespace window
