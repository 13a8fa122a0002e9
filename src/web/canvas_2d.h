#pragma once

#include "lesson/shapes.h"

#include <emscripten/val.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace web {

// How a text falls from its box's top left, in CSS pixels of the font.
struct TextMetrics {
    double width = 0;
    double inkLeft = 0, inkRight = 0; // from the pen position, rightward positive
    double inkTop = 0, inkBottom = 0; // from the box's top, downward positive
    double ascent = 0;                // the font's, from the box's top to the baseline
    double height = 0;                // the font's line box
};

// A canvas's 2D context. Every property set crosses into JavaScript, so the last value of each
// is kept and repeated sets are skipped.
class Canvas2D {
public:
    Canvas2D() = default;
    explicit Canvas2D(emscripten::val canvas);

    emscripten::val& canvas() { return canvas_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Resizing a canvas clears it and resets its context's state.
    void resize(int width, int height);

    void setTransform(double scale, double dx = 0, double dy = 0);
    void fillStyle(lesson::Colour c);
    void strokeStyle(lesson::Colour c);
    void lineWidth(double w);
    void lineCap(const char* cap);
    void lineDash(double dash); // 0: solid
    void font(const std::string& css);

    void fillRect(double x, double y, double w, double h);
    void line(double x1, double y1, double x2, double y2);
    // Strokes segments x1, y1, x2, y2, ... as one path.
    void polyline(const std::vector<float>& ends);
    void fillText(const std::string& text, double x, double y);
    void drawImage(emscripten::val& image, double sx, double sy, double sw, double sh, double dx, double dy,
                   double dw, double dh);
    void clipRect(double x, double y, double w, double h); // saves; pair with restore()
    void restore();

    // Measured once per font and text.
    const TextMetrics& measure(const std::string& text);

private:
    void forget();
    void invalidate();

    emscripten::val canvas_ = emscripten::val::undefined();
    emscripten::val ctx_ = emscripten::val::undefined();
    int width_ = 0, height_ = 0;
    std::uint32_t fill_ = ~0u, stroke_ = ~0u;
    double lineWidth_ = -1, dash_ = -1, scale_ = -1, dx_ = 0, dy_ = 0;
    std::string cap_, font_;
    std::unordered_map<std::string, std::unordered_map<std::string, TextMetrics>> metrics_;
};

std::string cssColour(lesson::Colour c);

} // namespace web
