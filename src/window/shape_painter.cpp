#include "shape_painter.h"

#include "qt_lesson.h"
#include "scene/clip.h"
#include "scene/line_centre.h"
#include "scene/text_anchor.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

qreal reachOf(const lesson::Line& line)
{
    return line.width / 2.0 + 2;
}

} // namespace

ShapePainter::FontEntry& ShapePainter::fontEntry(const lesson::FontSpec* face) const
{
    for (auto& [key, entry] : fonts_)
        if (key == face)
            return entry;
    fonts_.emplace_back(face, FontEntry{QRawFont::fromFont(fontFor(face ? *face : lesson::FontSpec{})), {}});
    return fonts_.back().second;
}

const QList<quint32>& ShapePainter::glyphIndexes(const lesson::Label& label) const
{
    FontEntry& f = fontEntry(label.font);
    auto it = f.indexes.find(label.text);
    if (it == f.indexes.end()) {
        if (f.indexes.size() > 4096) // a drag far off the board meets ever new lengths
            f.indexes.clear();
        // One character a glyph, as the lesson's placement counts them.
        QList<quint32> indexes;
        for (const char32_t c : QString::fromStdString(label.text).toUcs4()) {
            const QList<quint32> one = f.face.glyphIndexesForString(QString::fromUcs4(&c, 1));
            indexes.append(one.isEmpty() ? 0 : one.front());
        }
        it = f.indexes.emplace(label.text, std::move(indexes)).first;
    }
    return it->second;
}

QRectF ShapePainter::bounds(const lesson::Line& line) const
{
    const qreal reach = reachOf(line);
    return QRectF(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2))
        .normalized()
        .adjusted(-reach, -reach, reach, reach);
}

QRectF ShapePainter::bounds(const lesson::Label& label) const
{
    // Placed for a whole board pixel a device pixel; at any other scale the glyphs stand
    // within a board pixel of there.
    const scene::PlacedText t = scene::placeText(label, 1);
    QRectF box(QPointF(t.left, t.top), QPointF(t.left + t.width, t.bottom));
    if (t.hasInk())
        box = box.united(QRectF(QPointF(t.boxLeft, t.boxTop), QPointF(t.boxRight, t.boxBottom)));
    return box.adjusted(-2, -2, 2, 2);
}

// A long slanted line dirties boxes along its length, not its whole bounding box.
void ShapePainter::addDirty(DirtyTiles& dirty, const lesson::Line& line) const
{
    const QPointF a(line.x1, line.y1), b(line.x2, line.y2);
    // A level or upright line's box is already tight.
    const qreal slant = std::min(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    const int pieces = std::clamp(int(std::ceil(slant / dirty.tile())), 1, 128);
    const qreal reach = reachOf(line);
    for (int i = 0; i < pieces; ++i) {
        const QPointF from = a + (b - a) * (qreal(i) / pieces);
        const QPointF to = a + (b - a) * (qreal(i + 1) / pieces);
        dirty.add(QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach));
    }
}

void ShapePainter::addDirty(DirtyTiles& dirty, const lesson::Label& label) const
{
    dirty.add(bounds(label));
}

namespace {

// Whether `after` covers the same infinite line as `before`, its ends moved along it.
bool slidAlong(const lesson::Line& before, const lesson::Line& after)
{
    if (!before.visible || !after.visible || before.style != lesson::BorderStyle::Solid ||
        after.style != before.style || after.width != before.width || after.colour != before.colour)
        return false;
    const QPointF a(before.x1, before.y1), d = QPointF(before.x2, before.y2) - a;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 1))
        return false;
    // Within a hundredth of a pixel: the same antialiased pixels.
    const auto off = [&](double x, double y) { return std::abs((x - a.x()) * d.y() - (y - a.y()) * d.x()) / length; };
    return off(after.x1, after.y1) < 0.01 && off(after.x2, after.y2) < 0.01;
}

} // namespace

void ShapePainter::addChange(DirtyTiles& dirty, const lesson::Line& before, const lesson::Line& after,
                             lesson::Line& whole) const
{
    // Measured from the whole line, not the last step: the lesson's points are rounded, so
    // step after step a line may turn a little, and the pixels left standing are the whole's.
    if (!slidAlong(whole, before) || !slidAlong(whole, after)) {
        if (before.visible)
            addDirty(dirty, before);
        if (after.visible)
            addDirty(dirty, after);
        whole = after;
        return;
    }
    // What lies between an end's old and new place, with the pen's reach round it (the cut
    // end's corners and a round end's disc among it).
    lesson::Line swept = after;
    if (before.x1 != after.x1 || before.y1 != after.y1) {
        swept.x1 = before.x1, swept.y1 = before.y1, swept.x2 = after.x1, swept.y2 = after.y1;
        addDirty(dirty, swept);
    }
    if (before.x2 != after.x2 || before.y2 != after.y2) {
        swept.x1 = before.x2, swept.y1 = before.y2, swept.x2 = after.x2, swept.y2 = after.y2;
        addDirty(dirty, swept);
    }
}

void ShapePainter::addChange(DirtyTiles& dirty, const lesson::Label& before, const lesson::Label& after) const
{
    if (before.visible)
        addDirty(dirty, before);
    if (after.visible)
        addDirty(dirty, after);
}

void ShapePainter::paint(QPainter& p, const lesson::Line& line, std::span<const QRect> area) const
{
    const QColor colour = toQColor(line.colour);
    const qreal centre = scene::lineCentre(line.width);
    const QPointF a(line.x1 + centre, line.y1 + centre), b(line.x2 + centre, line.y2 + centre);
    if (line.style != lesson::BorderStyle::Solid) {
        p.setPen(QPen(colour, line.width, Qt::DotLine, Qt::FlatCap));
        p.drawLine(a, b);
        return;
    }
    // Stroking costs with the length drawn, so only the stretches that cross the repainted
    // rectangles are drawn; their cut ends lie outside them by more than the pen's reach.
    const qreal reach = reachOf(line);
    const QRect box = bounds(line).toAlignedRect();
    auto& stretches = stretches_;
    stretches.clear();
    for (const QRect& r : area) {
        double t0, t1;
        if (box.intersects(r) && scene::clipSegment(a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), r.left() - reach, r.top() - reach,
                                                       r.left() + r.width() + reach, r.top() + r.height() + reach, t0, t1))
            stretches.emplace_back(t0, t1);
    }
    if (stretches.empty())
        return;
    std::sort(stretches.begin(), stretches.end());
    // Solid lines have round ends; even a 2-px pen's show a pixel past its antialiasing. Qt
    // strokes round-capped pens on a slow general path, so the body is drawn flat and the
    // round ends are copied discs. A 1-px pen's ends stay flat: Qt's thin-line stroker makes
    // any other end by lengthening the line half a pixel, which moves its antialiasing all along.
    p.setPen(QPen(colour, line.width, Qt::SolidLine, Qt::FlatCap));
    double from = stretches.front().first, to = stretches.front().second;
    const auto draw = [&] { p.drawLine(a + (b - a) * from, a + (b - a) * to); };
    // Short gaps are cheaper to stroke through, under the clip, than to start a new line for.
    const double gap = 32 / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    for (const auto& [t0, t1] : stretches) {
        if (t0 > to + gap) {
            draw();
            from = t0;
        }
        to = std::max(to, t1);
    }
    draw();
    if (line.width >= 2) {
        if (stretches.front().first == 0)
            paintRoundEnd(p, colour, line.width, a);
        if (to == 1)
            paintRoundEnd(p, colour, line.width, b);
    }
}

// The disc is drawn once for each quarter-pixel phase and copied to a whole device pixel, so
// it lands within a quarter pixel of the line's end; copied to where it falls, it would be
// put at the nearest whole pixel, up to half a pixel off.
void ShapePainter::paintRoundEnd(QPainter& p, const QColor& colour, int width, QPointF centre) const
{
    const QTransform device = p.deviceTransform(); // the board's scale, no rotation
    const qreal scale = device.m11();
    const qreal diameter = width * scale;
    const QPointF at = device.map(centre) - QPointF(diameter, diameter) / 2;
    int x = int(std::floor(at.x())), y = int(std::floor(at.y()));
    int phaseX = int(std::lround((at.x() - x) * 4)), phaseY = int(std::lround((at.y() - y) * 4));
    if (phaseX == 4)
        ++x, phaseX = 0;
    if (phaseY == 4)
        ++y, phaseY = 0;
    const QImage& image = roundEnd(colour, width, scale, p.device()->devicePixelRatioF(), phaseX, phaseY);
    // Put in device pixels: an image's ratio under 1, as in a window below the designed size,
    // would be taken as 1.
    p.save();
    p.resetTransform();
    p.drawImage(p.deviceTransform().inverted().map(QPointF(x, y)), image);
    p.restore();
}

// Filling a disc through the path filler costs more than the rest of a short line, so each
// round end is drawn once and then copied.
const QImage& ShapePainter::roundEnd(const QColor& colour, int width, qreal scale, qreal ratio, int phaseX, int phaseY) const
{
    if (scale != roundEndScale_ || ratio != roundEndRatio_) { // a new window size or screen
        roundEnds_.clear();
        roundEndScale_ = scale;
        roundEndRatio_ = ratio;
    }
    const quint64 key = quint64(colour.rgba()) << 16 | quint64(width) << 4 | quint64(phaseX) << 2 | quint64(phaseY);
    auto it = roundEnds_.find(key);
    if (it != roundEnds_.end())
        return it->second;
    const qreal diameter = width * scale;
    const int side = int(std::ceil(diameter)) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(phaseX / 4.0, phaseY / 4.0, diameter, diameter));
    painter.end();
    // Its pixels fall one for one on the device's.
    image.setDevicePixelRatio(ratio);
    return roundEnds_.emplace(key, std::move(image)).first->second;
}

void ShapePainter::paint(QPainter& p, const lesson::Label& label, std::span<const QRect>) const
{
    const scene::PlacedText t = scene::placeText(label, p.deviceTransform().m11());
    if (label.backStyle == lesson::BackStyle::Opaque && t.hasInk())
        p.fillRect(QRectF(QPointF(t.boxLeft, t.boxTop), QPointF(t.boxRight, t.boxBottom)), toQColor(label.back));
    const QList<quint32>& indexes = glyphIndexes(label);
    QList<QPointF> pens;
    pens.reserve(qsizetype(t.glyphs.size()));
    for (const scene::PlacedGlyph& g : t.glyphs)
        pens.append(QPointF(g.x, t.baseline));
    if (quickText_ && paintQuick(p, label, indexes, pens))
        return;
    QGlyphRun run;
    run.setRawFont(fontEntry(label.font).face);
    run.setGlyphIndexes(indexes);
    run.setPositions(pens);
    p.setPen(toQColor(label.fore));
    p.drawGlyphRun(QPointF(0, 0), run);
}

std::size_t ShapePainter::GlyphKeyHash::operator()(const GlyphKey& k) const
{
    std::size_t h = std::hash<const void*>()(k.font);
    for (const std::size_t v : {std::size_t(k.index), std::size_t(k.colour), std::hash<qreal>()(k.scale), std::hash<qreal>()(k.ratio)})
        h = h * 1000003 ^ v;
    return h;
}

bool ShapePainter::paintQuick(QPainter& p, const lesson::Label& label, const QList<quint32>& indexes,
                              const QList<QPointF>& pens) const
{
    const QTransform device = p.deviceTransform();
    const FontEntry& f = fontEntry(label.font);
    const qreal scale = device.m11();
    // Where the toolkit still keeps its own glyph cache, its cached glyphs are faster still.
    constexpr qreal kMostCached = 64;
    const qreal pixels = f.face.pixelSize() * scale;
    if (device.type() > QTransform::TxScale || device.m22() != scale || pixels < kMostCached || indexes.isEmpty())
        return false;
    const QRgb colour = toQColor(label.fore).rgba();
    // The glyph images are device pixels, put one for one; every pen stands on a device pixel.
    p.save();
    p.resetTransform();
    const qreal ratio = p.device()->devicePixelRatioF();
    const QTransform toLogical = p.deviceTransform().inverted(); // the widget's place in the window stays
    for (qsizetype i = 0; i < indexes.size() && i < pens.size(); ++i) {
        const QPoint at = device.map(pens[i]).toPoint();
        const GlyphImage& image = glyphImage(f.face, {label.font, indexes[i], colour, scale, ratio});
        if (!image.image.isNull())
            p.drawImage(toLogical.map(QPointF(at + image.offset)), image.image);
    }
    p.restore();
    return true;
}

const ShapePainter::GlyphImage& ShapePainter::glyphImage(const QRawFont& face, const GlyphKey& key) const
{
    auto it = glyphImages_.find(key);
    if (it != glyphImages_.end())
        return it->second;
    if (glyphImages_.size() > 1024) // each new window size brings a new scale
        glyphImages_.clear();
    const QRectF ink = face.boundingRect(key.index);
    const QRect box = QRectF(ink.topLeft() * key.scale, ink.size() * key.scale).toAlignedRect().adjusted(-2, -2, 2, 2);
    GlyphImage glyph;
    if (!ink.isEmpty()) {
        glyph.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        glyph.image.fill(Qt::transparent);
        QPainter painter(&glyph.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-QPointF(box.topLeft()));
        painter.scale(key.scale, key.scale);
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes({key.index});
        run.setPositions({QPointF(0, 0)});
        painter.setPen(QColor::fromRgba(key.colour));
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.end();
        glyph.image.setDevicePixelRatio(key.ratio);
    }
    glyph.offset = box.topLeft();
    return glyphImages_.emplace(key, std::move(glyph)).first->second;
}

} // namespace window
