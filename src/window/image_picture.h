#pragma once

#include "lesson/board.h"

#include <QImage>
#include <QRegion>

namespace window {

// The canvas's persistent picture: a QImage at the device pixel ratio, so strokes stay crisp.
class ImagePicture final : public lesson::Picture {
public:
    ImagePicture(QSize logicalSize, qreal devicePixelRatio);

    void clear(lesson::Colour back) override;
    void line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width) override;

    const QImage& image() const { return image_; }
    // Keeps what was drawn when the view moves to a screen of another ratio.
    void matchDevicePixelRatio(qreal ratio);
    // What changed since the last call, in canvas pixels.
    QRegion takeDirty();

private:
    QSize size_;
    QImage image_;
    QRegion dirty_;
};

} // namespace window
