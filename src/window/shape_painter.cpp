#include "shape_painter.h"

#include "qt_lesson.h"
#include "scene/clip.h"
#include "scene/text_anchor.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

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
    const QFont font = fontFor(face ? *face : lesson::FontSpec{});
    fonts_.emplace_back(face, FontEntry{font, QFontMetricsF(font), {}, {}});
    return fonts_.back().second;
}

std::vector<ShapePainter::Glyph> ShapePainter::glyphsOf(FontEntry& f, const QString& caption)
{
    QTextLayout layout(caption, f.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    std::vector<Glyph> glyphs;
    if (!line.isValid())
        return glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        auto at = std::find(f.faces.begin(), f.faces.end(), face);
        if (at == f.faces.end())
            at = f.faces.insert(at, face);
        const int faceIndex = int(at - f.faces.begin());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs.push_back({faceIndex, indexes[i], positions[i]});
    }
    return glyphs;
}

const ShapePainter::LaidOut& ShapePainter::labelText(const lesson::Label& label) const
{
    FontEntry& f = fontEntry(label.font);
    auto it = f.texts.find(label.text);
    if (it == f.texts.end()) {
        if (f.texts.size() > 4096) // a drag far off the board meets ever new lengths
            f.texts.clear();
        const QString caption = QString::fromStdString(label.text);
        QStaticText text(caption);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), f.font);
        const QRectF ink = f.metrics.tightBoundingRect(caption).translated(0, f.metrics.ascent()).adjusted(-1, -1, 1, 1);
        const qreal advance = f.metrics.horizontalAdvance(caption);
        it = f.texts.emplace(label.text, LaidOut{std::move(text), ink, advance, glyphsOf(f, caption)}).first;
    }
    return it->second;
}

QPointF ShapePainter::textTopLeft(const lesson::Label& label, const LaidOut& laidOut) const
{
    return {scene::textLeft(label, laidOut.advance), label.top};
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
    const LaidOut& laidOut = labelText(label);
    const QRectF line(0, 0, laidOut.text.size().width(), fontEntry(label.font).metrics.height());
    return line.united(laidOut.ink).translated(textTopLeft(label, laidOut)).adjusted(-1, -1, 1, 1);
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
    const QPointF a(line.x1, line.y1), b(line.x2, line.y2);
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
    // Qt strokes round-capped wide pens on a slow general path, so the body is drawn flat
    // and the round ends are copied discs.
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
    if (line.width > 2) { // a 2-px pen's round end is no wider than its antialiasing
        // At the device's resolution through the board's scale, so the copied disc is not resampled.
        const qreal ratio = p.device()->devicePixelRatioF() * p.worldTransform().m11();
        const QImage& end = roundEnd(colour, line.width, ratio);
        const QPointF centre(line.width / 2.0, line.width / 2.0);
        if (stretches.front().first == 0)
            p.drawImage(a - centre, end);
        if (to == 1)
            p.drawImage(b - centre, end);
    }
}

// Filling a disc through the path filler costs more than the rest of a short line, so each
// round end is drawn once and then copied.
const QImage& ShapePainter::roundEnd(const QColor& colour, int width, qreal ratio) const
{
    for (const RoundEnd& e : roundEnds_)
        if (e.colour == colour && e.width == width && qFuzzyCompare(e.ratio, ratio))
            return e.image;
    if (roundEnds_.size() >= 32) // each new window size brings a new ratio
        roundEnds_.clear();
    QImage image(QSize(width, width) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, width, width));
    painter.end();
    roundEnds_.push_back({colour, width, ratio, std::move(image)});
    return roundEnds_.back().image;
}

// An opaque box hides what lies under the glyphs only, so that a number standing beside a
// side never takes a bite out of it.
void ShapePainter::paint(QPainter& p, const lesson::Label& label, std::span<const QRect>) const
{
    const LaidOut& laidOut = labelText(label);
    const QPointF topLeft = textTopLeft(label, laidOut);
    if (label.backStyle == lesson::BackStyle::Opaque)
        p.fillRect(laidOut.ink.translated(topLeft), toQColor(label.back));
    if (quickText_ && paintQuick(p, label, laidOut, topLeft))
        return;
    p.setFont(fontEntry(label.font).font);
    p.setPen(toQColor(label.fore));
    p.drawStaticText(topLeft, laidOut.text);
}

std::size_t ShapePainter::GlyphKeyHash::operator()(const GlyphKey& k) const
{
    std::size_t h = std::hash<const void*>()(k.font);
    for (const std::size_t v : {std::size_t(k.face), std::size_t(k.index), std::size_t(k.colour),
                                std::hash<qreal>()(k.scale), std::hash<qreal>()(k.ratio), std::size_t(k.phaseX * 4 + k.phaseY)})
        h = h * 1000003 ^ v;
    return h;
}

bool ShapePainter::paintQuick(QPainter& p, const lesson::Label& label, const LaidOut& laidOut, QPointF topLeft) const
{
    const QTransform device = p.deviceTransform();
    const FontEntry& f = fontEntry(label.font);
    const qreal scale = device.m11();
    // Where the toolkit still keeps its own glyph cache, its cached glyphs are faster still.
    constexpr qreal kMostCached = 64;
    const qreal pixels = f.font.pixelSize() * scale;
    if (device.type() > QTransform::TxScale || device.m22() != scale || pixels < kMostCached || laidOut.glyphs.empty())
        return false;
    const QRgb colour = toQColor(label.fore).rgba();
    // The glyph images are device pixels, put one for one.
    p.save();
    p.resetTransform();
    const qreal ratio = p.device()->devicePixelRatioF();
    const QTransform toLogical = p.deviceTransform().inverted(); // the widget's place in the window stays
    for (const Glyph& g : laidOut.glyphs) {
        const QPointF at = device.map(topLeft + g.origin);
        int x = int(std::floor(at.x())), y = int(std::floor(at.y()));
        int phaseX = int(std::lround((at.x() - x) * 4)), phaseY = int(std::lround((at.y() - y) * 4));
        if (phaseX == 4)
            ++x, phaseX = 0;
        if (phaseY == 4)
            ++y, phaseY = 0;
        const GlyphImage& image = glyphImage(f.faces[std::size_t(g.face)], {label.font, g.face, g.index, colour, scale, ratio, phaseX, phaseY});
        if (!image.image.isNull())
            p.drawImage(toLogical.map(QPointF(QPoint(x, y) + image.offset)), image.image);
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
    const QPointF phase(key.phaseX / 4.0, key.phaseY / 4.0);
    const QRectF ink = face.boundingRect(key.index);
    const QRect box = QRectF(ink.topLeft() * key.scale + phase, ink.size() * key.scale).toAlignedRect().adjusted(-2, -2, 2, 2);
    GlyphImage glyph;
    if (!ink.isEmpty()) {
        glyph.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        glyph.image.fill(Qt::transparent);
        QPainter painter(&glyph.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(phase - QPointF(box.topLeft()));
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
