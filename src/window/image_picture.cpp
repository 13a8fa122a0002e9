#include "image_picture.h"

#include "qt_lesson.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace window {

void paintInBoardPixels(QPainter& p, const QImage& image)
{
    if (const qreal r = image.devicePixelRatio(); r < 1)
        p.scale(r, r);
}

ImagePicture::ImagePicture(QSize boardSize, qreal resolution) : size_(boardSize)
{
    setResolution(resolution);
}

qreal ImagePicture::bounded(qreal resolution) const
{
    const qreal most = qreal(kMaxImageSide) / std::max({size_.width(), size_.height(), 1});
    return std::isfinite(resolution) && resolution > 0 ? std::min(resolution, most) : 1;
}

void ImagePicture::setResolution(qreal resolution)
{
    resolution = bounded(resolution);
    if (!image_.isNull() && qFuzzyCompare(image_.devicePixelRatio(), resolution))
        return;
    const QSize pixels(int(std::ceil(size_.width() * resolution)), int(std::ceil(size_.height() * resolution)));
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(resolution);
    image_.fill(toQColor(back_));
    QPainter p(&image_);
    paintInBoardPixels(p, image_);
    for (const Segment& s : segments_)
        draw(p, s);
    dirty_ = QRegion(QRect(QPoint(0, 0), size_));
}

void ImagePicture::clear(lesson::Colour back)
{
    back_ = back;
    segments_.clear();
    image_.fill(toQColor(back));
    dirty_ = QRegion(QRect(QPoint(0, 0), size_));
}

void ImagePicture::draw(QPainter& p, const Segment& s)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(s.colour), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
}

void ImagePicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    segments_.push_back({x1, y1, x2, y2, colour, width});
    QPainter p(&image_);
    paintInBoardPixels(p, image_);
    draw(p, segments_.back());

    const int reach = width / 2 + 2;
    const QRect box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().toAlignedRect();
    dirty_ += box.adjusted(-reach, -reach, reach, reach);
}

QRegion ImagePicture::takeDirty()
{
    return std::exchange(dirty_, QRegion());
}

} // namespace window
