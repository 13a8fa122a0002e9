#include "canvas_2d.h"

#include <cstdio>

using emscripten::val;

namespace web {

namespace {

std::uint32_t packed(lesson::Colour c)
{
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

} // namespace

std::string cssColour(lesson::Colour c)
{
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

Canvas2D::Canvas2D(val canvas) : canvas_(std::move(canvas))
{
    ctx_ = canvas_.call<val>("getContext", std::string("2d"));
    width_ = canvas_["width"].as<int>();
    height_ = canvas_["height"].as<int>();
    invalidate();
}

void Canvas2D::forget()
{
    fill_ = stroke_ = ~0u;
    lineWidth_ = dash_ = scale_ = -1;
    cap_.clear();
    font_.clear();
}

void Canvas2D::invalidate()
{
    forget();
    ctx_.set("imageSmoothingEnabled", false);
}

void Canvas2D::resize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    canvas_.set("width", width);
    canvas_.set("height", height);
    invalidate();
}

void Canvas2D::setTransform(double scale, double dx, double dy)
{
    if (scale == scale_ && dx == dx_ && dy == dy_)
        return;
    scale_ = scale;
    dx_ = dx;
    dy_ = dy;
    ctx_.call<void>("setTransform", scale, 0, 0, scale, dx, dy);
}

void Canvas2D::fillStyle(lesson::Colour c)
{
    if (packed(c) != fill_) {
        fill_ = packed(c);
        ctx_.set("fillStyle", cssColour(c));
    }
}

void Canvas2D::strokeStyle(lesson::Colour c)
{
    if (packed(c) != stroke_) {
        stroke_ = packed(c);
        ctx_.set("strokeStyle", cssColour(c));
    }
}

void Canvas2D::lineWidth(double w)
{
    if (w != lineWidth_) {
        lineWidth_ = w;
        ctx_.set("lineWidth", w);
    }
}

void Canvas2D::lineCap(const char* cap)
{
    if (cap_ != cap) {
        cap_ = cap;
        ctx_.set("lineCap", std::string(cap));
    }
}

void Canvas2D::lineDash(double dash)
{
    if (dash == dash_)
        return;
    dash_ = dash;
    val pattern = val::array();
    if (dash > 0) {
        pattern.call<void>("push", dash);
        pattern.call<void>("push", dash);
    }
    ctx_.call<void>("setLineDash", pattern);
}

void Canvas2D::font(const std::string& css)
{
    if (css != font_) {
        font_ = css;
        ctx_.set("font", css);
    }
}

void Canvas2D::fillRect(double x, double y, double w, double h)
{
    ctx_.call<void>("fillRect", x, y, w, h);
}

void Canvas2D::line(double x1, double y1, double x2, double y2)
{
    ctx_.call<void>("beginPath");
    ctx_.call<void>("moveTo", x1, y1);
    ctx_.call<void>("lineTo", x2, y2);
    ctx_.call<void>("stroke");
}

void Canvas2D::polyline(const std::vector<float>& ends)
{
    ctx_.call<void>("beginPath");
    for (std::size_t i = 0; i + 3 < ends.size(); i += 4) {
        ctx_.call<void>("moveTo", ends[i], ends[i + 1]);
        ctx_.call<void>("lineTo", ends[i + 2], ends[i + 3]);
    }
    ctx_.call<void>("stroke");
}

void Canvas2D::fillText(const std::string& text, double x, double y)
{
    ctx_.call<void>("fillText", text, x, y);
}

void Canvas2D::drawImage(val& image, double sx, double sy, double sw, double sh, double dx, double dy, double dw,
                         double dh)
{
    ctx_.call<void>("drawImage", image, sx, sy, sw, sh, dx, dy, dw, dh);
}

void Canvas2D::clipRect(double x, double y, double w, double h)
{
    ctx_.call<void>("save");
    ctx_.call<void>("beginPath");
    ctx_.call<void>("rect", x, y, w, h);
    ctx_.call<void>("clip");
}

void Canvas2D::restore()
{
    ctx_.call<void>("restore");
    forget(); // what was set since the save is undone
}

const TextMetrics& Canvas2D::measure(const std::string& text)
{
    auto& perFont = metrics_[font_];
    if (auto it = perFont.find(text); it != perFont.end())
        return it->second;
    if (perFont.size() > 4096) // a drag far off the board meets ever new lengths
        perFont.clear();
    const val m = ctx_.call<val>("measureText", text);
    TextMetrics t;
    t.width = m["width"].as<double>();
    const double fontAscent = m["fontBoundingBoxAscent"].as<double>();
    const double fontDescent = m["fontBoundingBoxDescent"].as<double>();
    t.ascent = fontAscent;
    t.height = fontAscent + fontDescent;
    t.inkLeft = -m["actualBoundingBoxLeft"].as<double>();
    t.inkRight = m["actualBoundingBoxRight"].as<double>();
    t.inkTop = fontAscent - m["actualBoundingBoxAscent"].as<double>();
    t.inkBottom = fontAscent + m["actualBoundingBoxDescent"].as<double>();
    return perFont.emplace(text, t).first->second;
}

} // namespace web
