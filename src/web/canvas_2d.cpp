#include "canvas_2d.h"

#include <emscripten/emscripten.h>

#include <cstdio>

using emscripten::val;

// The module keeps each context in a table; the imports below find it by number.
EM_JS(void, web_open_contexts, (), { if (!Module.lessonContexts) Module.lessonContexts = []; });
EM_JS(void, web_transform, (int id, double s), { Module.lessonContexts[id].setTransform(s, 0, 0, s, 0, 0); });
EM_JS(void, web_fill_style, (int id, int rgb), {
    Module.lessonContexts[id].fillStyle = '#' + (0x1000000 + rgb).toString(16).slice(1);
});
EM_JS(void, web_stroke_style, (int id, int rgb), {
    Module.lessonContexts[id].strokeStyle = '#' + (0x1000000 + rgb).toString(16).slice(1);
});
EM_JS(void, web_line_width, (int id, double w), { Module.lessonContexts[id].lineWidth = w; });
EM_JS(void, web_round_caps, (int id, int round), { Module.lessonContexts[id].lineCap = round ? 'round' : 'butt'; });
EM_JS(void, web_line_dash, (int id, double dash), { Module.lessonContexts[id].setLineDash(dash > 0 ? [dash, dash] : []); });
EM_JS(void, web_font, (int id, const char* css), { Module.lessonContexts[id].font = UTF8ToString(css); });
EM_JS(void, web_fill_rect, (int id, double x, double y, double w, double h), {
    Module.lessonContexts[id].fillRect(x, y, w, h);
});
EM_JS(void, web_clear, (int id), {
    const c = Module.lessonContexts[id];
    c.clearRect(0, 0, c.canvas.width, c.canvas.height);
});
EM_JS(void, web_segments, (int id, const float* ends, int count), {
    const c = Module.lessonContexts[id];
    const f = HEAPF32.subarray(ends >> 2, (ends >> 2) + count);
    for (let i = 0; i + 3 < count; i += 4) {
        c.beginPath();
        c.moveTo(f[i], f[i + 1]);
        c.lineTo(f[i + 2], f[i + 3]);
        c.stroke();
    }
});
EM_JS(void, web_measure, (int id, const char* text, double* out), {
    const m = Module.lessonContexts[id].measureText(UTF8ToString(text));
    HEAPF64.set([m.width, m.fontBoundingBoxAscent, m.fontBoundingBoxDescent, m.actualBoundingBoxLeft,
                 m.actualBoundingBoxRight, m.actualBoundingBoxAscent, m.actualBoundingBoxDescent], out >> 3);
});
EM_JS(void, web_copy, (int id, int from, double x, double y, double w, double h), {
    Module.lessonContexts[id].drawImage(Module.lessonContexts[from].canvas, x, y, w, h, x, y, w, h);
});

EM_JS(void, web_sprite_draw, (int id, int sx, int sy, int sw, int sh, double x, double y, double w, double h), {
    Module.lessonContexts[id].drawImage(Module.lessonAtlas.canvas, sx, sy, sw, sh, x, y, w, h);
});

namespace web {

std::string cssColour(lesson::Colour c)
{
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

Canvas2D::Canvas2D(val canvas) : canvas_(std::move(canvas))
{
    web_open_contexts();
    val contexts = val::module_property("lessonContexts");
    id_ = contexts["length"].as<int>();
    val ctx = canvas_.call<val>("getContext", std::string("2d"));
    ctx.set("imageSmoothingEnabled", false);
    contexts.call<void>("push", ctx);
    width_ = canvas_["width"].as<int>();
    height_ = canvas_["height"].as<int>();
}

void Canvas2D::forget()
{
    fill_ = stroke_ = -1;
    lineWidth_ = dash_ = scale_ = -1;
    round_ = -1;
    font_.clear();
}

void Canvas2D::resize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    canvas_.set("width", width);
    canvas_.set("height", height);
    forget();
    val::module_property("lessonContexts")[id_].set("imageSmoothingEnabled", false);
}

void Canvas2D::setTransform(double scale)
{
    if (scale != scale_) {
        scale_ = scale;
        web_transform(id_, scale);
    }
}

void Canvas2D::fillStyle(lesson::Colour c)
{
    if (packedColour(c) != fill_) {
        fill_ = packedColour(c);
        web_fill_style(id_, fill_);
    }
}

void Canvas2D::strokeStyle(lesson::Colour c)
{
    if (packedColour(c) != stroke_) {
        stroke_ = packedColour(c);
        web_stroke_style(id_, stroke_);
    }
}

void Canvas2D::lineWidth(double w)
{
    if (w != lineWidth_) {
        lineWidth_ = w;
        web_line_width(id_, w);
    }
}

void Canvas2D::roundCaps(bool round)
{
    if (int(round) != round_) {
        round_ = int(round);
        web_round_caps(id_, round_);
    }
}

void Canvas2D::lineDash(double dash)
{
    if (dash != dash_) {
        dash_ = dash;
        web_line_dash(id_, dash);
    }
}

void Canvas2D::font(const std::string& css)
{
    if (css != font_) {
        font_ = css;
        web_font(id_, css.c_str());
    }
}

void Canvas2D::fillRect(double x, double y, double w, double h)
{
    web_fill_rect(id_, x, y, w, h);
}

void Canvas2D::line(double x1, double y1, double x2, double y2)
{
    const std::vector<float> ends{float(x1), float(y1), float(x2), float(y2)};
    segments(ends);
}

void Canvas2D::segments(const std::vector<float>& ends)
{
    web_segments(id_, ends.data(), int(ends.size()));
}

void Canvas2D::copyFrom(const Canvas2D& source, double x, double y, double w, double h)
{
    setTransform(1);
    web_copy(id_, source.id_, x, y, w, h);
}

void Canvas2D::clear()
{
    setTransform(1);
    web_clear(id_);
}

void Canvas2D::drawSprite(const SpritePlace& sprite, double x, double y, double w, double h)
{
    web_sprite_draw(id_, sprite.x, sprite.y, sprite.width, sprite.height, x, y, w, h);
}

TextMetrics Canvas2D::measure(const std::string& css, const std::string& text)
{
    font(css);
    double m[7]; // width, the font's ascent and descent, the ink's left, right, ascent and descent
    web_measure(id_, text.c_str(), m);
    TextMetrics t;
    t.width = m[0];
    t.ascent = m[1];
    t.height = m[1] + m[2];
    t.inkLeft = -m[3];
    t.inkRight = m[4];
    t.inkTop = m[1] - m[5];
    t.inkBottom = m[1] + m[6];
    return t;
}

} // namespace web
