#include "image_picture.h"

#include "qt_lesson.h"

#include <QPainter>

#include <cmath>

namespace window {

namespace {

QImage blankImage(QSize logicalSize, qreal ratio)
{
    QImage image(logicalSize * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

ImagePicture::ImagePicture(QSize logicalSize, qreal devicePixelRatio)
    : size_(logicalSize), image_(blankImage(logicalSize, devicePixelRatio))
{
    image_.fill(Qt::black);
}

void ImagePicture::clear(lesson::Colour back)
{
    image_.fill(toQColor(back));
    dirty_ = QRegion(QRect(QPoint(0, 0), size_));
}

void ImagePicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));

    const int reach = width / 2 + 2;
    const QRect box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized().toAlignedRect();
    dirty_ += box.adjusted(-reach, -reach, reach, reach);
}

void ImagePicture::matchDevicePixelRatio(qreal ratio)
{
    if (qFuzzyCompare(image_.devicePixelRatio(), ratio))
        return;
    QImage next = blankImage(size_, ratio);
    QPainter p(&next);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size_)), image_);
    p.end();
    image_ = std::move(next);
}

QRegion ImagePicture::takeDirty()
{
    return std::exchange(dirty_, QRegion());
}

} // namespace window
