#pragma once

#include "canvas_2d.h"
#include "lesson/board.h"
#include "scene/memo_history.h"

#include <functional>

namespace web {

// The board's persistent picture: an offscreen canvas with the device's pixels. A new size is
// drawn afresh from the memo's history (scene::MemoHistory), not resampled from itself.
class WebPicture final : public lesson::Picture {
public:
    WebPicture(int width, int height);

    void clear(lesson::Colour back) override;
    void line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width) override;

    // scale: device pixels per board pixel.
    void resize(int deviceWidth, int deviceHeight, double scale);
    const Canvas2D& context() const { return ctx_; }
    // Whether anything was drawn since the last call, and the device pixels it may have
    // touched: the whole canvas after a fill.
    bool takeChanged() { return std::exchange(changed_, false); }
    DeviceRect takeDirty() { return std::exchange(dirty_, DeviceRect{}); }

    // The largest scale the board may be shown at, asked when the history's base is made.
    void setLargestScale(std::function<double()> largest) { largest_ = std::move(largest); }
    // What the memo's history holds, its base included, and the base's scale (0: none yet).
    double historyBytes() const;
    double baseScale() const { return hasBase_ ? base_.resolution : 0; }

private:
    void fill(Canvas2D& ctx);
    void drawIntoBase(const scene::MemoStroke& s);

    int boardWidth_, boardHeight_;
    Canvas2D ctx_;
    double scale_ = 1;
    lesson::Colour back_;
    scene::MemoHistory history_; // since the last clear
    Canvas2D baseCtx_;           // the segments older than the history's, once there are any
    scene::BaseSize base_{};
    bool hasBase_ = false;
    double largestShown_ = 0;
    std::function<double()> largest_;
    bool changed_ = true;
    DeviceRect dirty_{};
};

} // namespace web
