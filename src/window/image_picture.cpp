/*
 * Paints each new segment straight into the shown image and also records it in the memo's history.
 * Strokes the history hands over are painted into a second image, the base. A change of resolution
 * rebuilds the shown image from the base, or from the background while there is none, with the
 * remaining strokes on top. Changed areas gather in dirty_ until they are taken.
 */
#include "image_picture.h"

#include "area_average.h"
#include "qt_lesson.h"
#include "scene/line_centre.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace window {

void paintInBoardPixels(QPainter& p, const QImage& image)
{
    // The scale already in the painter is read back and corrected: at a ratio of 0.5 taken as 1,
    // it is scaled by 0.5. This needs a painter with no other transform yet.
    const qreal r = image.devicePixelRatio(), taken = p.deviceTransform().m11();
    if (r != taken)
        p.scale(r / taken, r / taken);
}

ImagePicture::ImagePicture(QSize boardSize, qreal resolution) : size_(boardSize)
{
    setResolution(resolution);
}

qreal ImagePicture::bounded(qreal resolution) const
{
    // The 1 guards the division for an empty board. A board whose longer side is an eighth of
    // kMaxImageSide may go up to 8, so a request for 10 gives 8.
    const qreal most = qreal(kMaxImageSide) / std::max({size_.width(), size_.height(), 1});
    return std::isfinite(resolution) && resolution > 0 ? std::min(resolution, most) : 1;
}

void ImagePicture::setResolution(qreal resolution)
{
    resolution = bounded(resolution);
    if (!image_.isNull() && qFuzzyCompare(image_.devicePixelRatio(), resolution))
        return;
    largestShown_ = std::max(largestShown_, resolution);
    // Rounded up so that the last part of a pixel is covered: 101 board pixels at 1.5 need 152.
    const QSize pixels(int(std::ceil(size_.width() * resolution)), int(std::ceil(size_.height() * resolution)));
    if (!base_.isNull() && qFuzzyCompare(baseSize_.resolution, resolution) && base_.size() == pixels) {
        image_ = base_.copy();
    } else {
        image_ = QImage(pixels, QImage::Format_RGB32);
        if (base_.isNull()) {
            image_.fill(toQColor(back_));
        } else {
            const QSizeF extent(baseSize_.widthAt(resolution), baseSize_.heightAt(resolution));
            const QSize averaged = extent.toSize();
            const bool below = resolution < baseSize_.resolution;
            // A new QImage holds undefined pixels, so the background is skipped only where the
            // averaged base reaches both far edges.
            if (!below || averaged.width() < pixels.width() || averaged.height() < pixels.height())
                image_.fill(toQColor(back_));
            if (below) {
                // The base at a higher resolution comes down crisp.
                drawAreaAveraged(base_, image_, averaged);
            } else {
                // Only past the budget's resolution; filtered, which costs a fraction of the above.
                QPainter p(&image_);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(QPointF(0, 0), extent), base_, base_.rect());
            }
        }
    }
    // Set after the base is drawn, which is measured in image pixels, and before the painter
    // below, which is to work in board pixels.
    image_.setDevicePixelRatio(resolution);
    QPainter p(&image_);
    paintInBoardPixels(p, image_);
    history_.forEachStroke([this, &p](const scene::MemoStroke& s) { draw(p, s); });
    dirty_ = QRegion(QRect(QPoint(0, 0), size_));
}

void ImagePicture::clear(lesson::Colour back)
{
    back_ = back;
    history_.clear();
    // A null base marks baseSize_ as out of use; the next stroke to leave the history makes a new
    // one.
    base_ = QImage();
    image_.fill(toQColor(back));
    dirty_ = QRegion(QRect(QPoint(0, 0), size_));
}

namespace {

void setPen(QPainter& p, lesson::Colour colour, int width)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

void ImagePicture::draw(QPainter& p, const scene::MemoStroke& s)
{
    setPen(p, s.colour, s.width);
    const qreal centre = scene::lineCentre(s.width);
    points_.clear();
    // The points lie flat as x, y pairs: 1, 2, 3, 4 are the two points (1, 2) and (3, 4).
    for (std::size_t i = 0; i < s.points.size(); i += 2)
        points_.append(QPointF(s.points[i] + centre, s.points[i + 1] + centre));
    p.drawPolyline(points_.constData(), int(points_.size()));
}

void ImagePicture::drawIntoBase(const scene::MemoStroke& s)
{
    if (base_.isNull()) {
        // The base keeps the resolution chosen here until the next clear, so it asks for the
        // largest seen or expected, not just the current one.
        const qreal largest = std::max(largestShown_, largest_ ? largest_() : 0);
        baseSize_ = scene::MemoHistory::baseSize(largest, size_.width(), size_.height());
        base_ = QImage(baseSize_.width, baseSize_.height, QImage::Format_RGB32);
        base_.setDevicePixelRatio(baseSize_.resolution);
        base_.fill(toQColor(back_));
    }
    QPainter p(&base_);
    paintInBoardPixels(p, base_);
    draw(p, s);
}

void ImagePicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    const scene::MemoSegment segment{x1, y1, x2, y2, colour, width};
    // Recorded before the test below, so the history also gets segments that draw nothing.
    history_.add(segment, [this](const scene::MemoStroke& stroke) { drawIntoBase(stroke); });
    if (scene::drawsNothing(segment))
        return;
    QPainter p(&image_);
    paintInBoardPixels(p, image_);
    setPen(p, colour, width);
    const qreal centre = scene::lineCentre(width);
    p.drawLine(QPointF(x1 + centre, y1 + centre), QPointF(x2 + centre, y2 + centre));

    // Covers half the pen with room for its offset and soft edges: width 5 gives 4. A level line
    // from (10, 20) to (30, 20) has a box of no height, which grows to 28 by 8 at (6, 16).
    const int reach = width / 2 + 2;
    const QRect box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().toAlignedRect();
    dirty_ += box.adjusted(-reach, -reach, reach, reach);
}

QRegion ImagePicture::takeDirty()
{
    return std::exchange(dirty_, QRegion());
}

} // namespace window
