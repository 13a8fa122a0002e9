#pragma once

#include "lesson/board.h"
#include "scene/board_frame.h"
#include "scene/memo_history.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRegion>

#include <functional>

class QPainter;

namespace window {

// A painter on an image whose device pixel ratio is its resolution paints in board pixels, at
// that very ratio: QPainter scales by the ratio rounded to 1/65536 itself, and takes one below 1
// as 1. Text placed to the device pixel by the ratio then falls where the board's own does.
void paintInBoardPixels(QPainter& p, const QImage& image);

// The canvas's persistent picture, kept at the resolution it is shown at (board pixels × the
// window's scale × the device pixel ratio), so strokes stay crisp. At a new resolution it is
// drawn again from the memo's history (scene::MemoHistory), not resampled from itself.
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

    // The largest resolution the board may be shown at, asked when the history's base is made:
    // on the screens there are then, at full screen.
    void setLargestResolution(std::function<qreal()> largest) { largest_ = std::move(largest); }
    // What the memo's history holds, its base included.
    qsizetype historyBytes() const { return qsizetype(scene::MemoHistory::recentBytes()) + base_.sizeInBytes(); }
    qreal baseResolution() const { return base_.isNull() ? 0 : baseSize_.resolution; }

    // The longest side the image may have, whatever the scale.
    static constexpr int kMaxImageSide = scene::kMaxBoardSide;

private:
    qreal bounded(qreal resolution) const;
    void draw(QPainter& p, const scene::MemoStroke& s);
    void drawIntoBase(const scene::MemoStroke& s);

    QSize size_;
    QImage image_;
    QRegion dirty_;
    lesson::Colour back_{0, 0, 0};
    scene::MemoHistory history_; // since the last clear
    QImage base_;                // the segments older than the history's, once there are any
    scene::BaseSize baseSize_{};
    QList<QPointF> points_; // scratch of draw
    qreal largestShown_ = 0;
    std::function<qreal()> largest_;
};

} // namespace window
