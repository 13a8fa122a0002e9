#pragma once

#include "canvas_2d.h"
#include "lesson/board.h"

#include <vector>

namespace web {

// The board's persistent picture: an offscreen canvas with the device's pixels. It keeps the
// memo segments drawn since the last clear, so a new size is drawn afresh, not resampled.
class WebPicture final : public lesson::Picture {
public:
    WebPicture(int width, int height);

    void clear(lesson::Colour back) override;
    void line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width) override;

    // scale: device pixels per board pixel.
    void resize(int deviceWidth, int deviceHeight, double scale);
    const Canvas2D& context() const { return ctx_; }
    // Whether anything was drawn since the last call.
    bool takeChanged() { return std::exchange(changed_, false); }

private:
    struct Segment {
        float x1, y1, x2, y2;
        lesson::Colour colour;
        int width;
    };
    void fill();
    void draw(const Segment& s);

    Canvas2D ctx_;
    double scale_ = 1;
    lesson::Colour back_;
    std::vector<Segment> segments_;
    bool changed_ = true;
};

} // namespace web
