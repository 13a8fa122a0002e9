#pragma once

#include "lesson/shapes.h"
#include "sprite_atlas.h"

#include <emscripten/val.h>

#include <algorithm>
#include <string>

namespace web {

// Device pixels [x0, x1) × [y0, y1) of a canvas; empty when x1 <= x0 or y1 <= y0.
struct DeviceRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    void unite(const DeviceRect& r)
    {
        if (r.empty())
            return;
        if (empty()) {
            *this = r;
            return;
        }
        x0 = std::min(x0, r.x0);
        y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1);
        y1 = std::max(y1, r.y1);
    }
};

// A canvas's 2D context. Drawing calls are queued, for every context in one queue in their
// order, and reach the browser at flushDrawing(); what reads or resizes a canvas flushes first.
// The last value of each property is kept here and repeated sets are skipped.
class Canvas2D {
public:
    Canvas2D() = default;
    explicit Canvas2D(emscripten::val canvas);

    emscripten::val& canvas() { return canvas_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Resizing a canvas clears it and resets its context's state.
    void resize(int width, int height);

    void setTransform(double scale);
    void fillStyle(lesson::Colour c);
    void strokeStyle(lesson::Colour c);
    void lineWidth(double w);
    void roundCaps(bool round); // and joins
    void lineDash(double dash); // 0: solid

    void fillRect(double x, double y, double w, double h);
    // Each line is stroked as its own path, as the desktop strokes a line: where two meet, the
    // corner is blended twice, whichever canvas holds each.
    void line(double x1, double y1, double x2, double y2);
    // One path through the points, x, y, x, y, ..., each moved right and down by offset.
    void polyline(const float* xy, std::size_t points, double offset);
    // Copies the same device rectangle of another canvas, with the transform at 1.
    void copyFrom(const Canvas2D& source, double x, double y, double w, double h);
    // Draws the whole of another canvas at the top left, width × height device pixels, smoothed.
    void drawScaled(const Canvas2D& source, double width, double height);
    // Makes the whole canvas transparent.
    void clear();
    // Copies a sprite from the atlas to the rectangle, in the current transform.
    void drawSprite(const SpritePlace& sprite, double x, double y, double w, double h);

private:
    void forget();

    emscripten::val canvas_ = emscripten::val::undefined();
    int id_ = -1; // the context's place in the module's table
    int width_ = 0, height_ = 0;
    int fill_ = -1, stroke_ = -1;
    double lineWidth_ = -1, dash_ = -1, scale_ = -1;
    int round_ = -1;
};

// Hands every queued drawing call to the browser: at the end of each frame and event, and
// before anything that does not go through the queue draws.
void flushDrawing();

std::string cssColour(lesson::Colour c);
// 0xrrggbb, as the JavaScript side takes a colour.
inline int packedColour(lesson::Colour c)
{
    return c.r << 16 | c.g << 8 | c.b;
}

} // namespace web
