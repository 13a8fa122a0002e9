#pragma once

#include "lesson/board.h"

#include <QImage>
#include <QRegion>

class QPainter;

#include <vector>

namespace window {

// A painter on an image whose device pixel ratio is its resolution paints in board pixels:
// QPainter scales by a ratio of 1 or more itself, and takes one below 1 as 1.
void paintInBoardPixels(QPainter& p, const QImage& image);

// The canvas's persistent picture, kept at the resolution it is shown at (board pixels × the
// window's scale × the device pixel ratio), so strokes stay crisp. It keeps the segments drawn
// since the last clear, so that at a new resolution it draws them again instead of resampling.
class ImagePicture final : public lesson::Picture {
public:
    ImagePicture(QSize boardSize, qreal resolution);

    void clear(lesson::Colour back) override;
    void line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width) override;

    // Painted in board pixels: its device pixel ratio is the resolution.
    const QImage& image() const { return image_; }
    QSize boardSize() const { return size_; }
    qreal resolution() const { return image_.devicePixelRatio(); }
    // Draws everything again at image pixels per board pixel (bounded, see kMaxImageSide).
    void setResolution(qreal resolution);
    // What changed since the last call, in board pixels.
    QRegion takeDirty();

    // The longest side the image may have, whatever the scale: 8192 pixels is a 6.5-megapixel
    // board, more than an 8k projector shows of it.
    static constexpr int kMaxImageSide = 8192;

private:
    struct Segment {
        float x1, y1, x2, y2;
        lesson::Colour colour;
        int width;
    };
    qreal bounded(qreal resolution) const;
    static void draw(QPainter& p, const Segment& s);

    QSize size_;
    QImage image_;
    QRegion dirty_;
    lesson::Colour back_{0, 0, 0};
    std::vector<Segment> segments_; // since the last clear
};

} // namespace window
