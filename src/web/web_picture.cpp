#include "web_picture.h"

#include "dom.h"

namespace web {

WebPicture::WebPicture(int width, int height)
{
    val canvas = createElement("canvas");
    canvas.set("width", width);
    canvas.set("height", height);
    ctx_ = Canvas2D(canvas);
}

void WebPicture::fill()
{
    ctx_.setTransform(1);
    ctx_.fillStyle(back_);
    ctx_.fillRect(0, 0, ctx_.width(), ctx_.height());
    changed_ = true;
}

void WebPicture::clear(lesson::Colour back)
{
    back_ = back;
    segments_.clear();
    fill();
}

void WebPicture::draw(const Segment& s)
{
    ctx_.setTransform(scale_);
    ctx_.strokeStyle(s.colour);
    ctx_.lineWidth(s.width);
    ctx_.roundCaps(true);
    ctx_.line(s.x1, s.y1, s.x2, s.y2);
    changed_ = true;
}

void WebPicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    segments_.push_back({x1, y1, x2, y2, colour, width});
    draw(segments_.back());
}

void WebPicture::resize(int deviceWidth, int deviceHeight, double scale)
{
    if (deviceWidth == ctx_.width() && deviceHeight == ctx_.height() && scale == scale_)
        return;
    ctx_.resize(deviceWidth, deviceHeight);
    scale_ = scale;
    fill();
    for (const Segment& s : segments_)
        draw(s);
}

} // namespace web
