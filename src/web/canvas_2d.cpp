/*
 * Turns canvas drawing into a flat list of doubles and replays it in one call into JavaScript.
 * Each Canvas2D method appends an operation number, its context's number and the arguments to a
 * queue shared by all canvases; flushDrawing() hands the queue to web_replay and empties it.
 * Property setters queue only a value that differs from the last one set, so what the object
 * remembers must match what the context will hold once the queue has run. Resizing breaks that
 * match, and so flushes first and forgets afterwards.
 */
#include "canvas_2d.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

using emscripten::val;

// The module keeps each context in a table and finds it by number. Drawing calls are queued as
// numbers and replayed in one call into JavaScript at the end of a frame or an event, as a call
// per canvas operation costs more than the operation.
EM_JS(void, web_open_contexts, (), {
    if (Module.lessonContexts)
        return;
    Module.lessonContexts = [];
    const colours = new Map();
    Module.lessonColour = (rgb) => {
        let css = colours.get(rgb);
        if (css === undefined) {
            // The added 0x1000000 keeps leading zeros: 255 becomes 10000ff, and without its first
            // digit #0000ff.
            css = '#' + (0x1000000 + rgb).toString(16).slice(1);
            colours.set(rgb, css);
        }
        return css;
    };
});
// The pointer is a byte address, so shifting it by 3 gives its index among the 8-byte doubles of
// HEAPF64. Each case must advance i by exactly what was queued, two numbers plus the arguments;
// one step off and the next argument is read as an operation.
EM_JS(void, web_replay, (const double* queue, int count), {
    const q = HEAPF64, contexts = Module.lessonContexts, colour = Module.lessonColour;
    const atlas = Module.lessonAtlasSource && Module.lessonAtlasSource();
    for (let i = queue >> 3, end = i + count; i < end;) {
        const c = contexts[q[i + 1]];
        switch (q[i]) {
        case 0: c.setTransform(q[i + 2], 0, 0, q[i + 2], 0, 0); i += 3; break;
        case 1: c.fillStyle = colour(q[i + 2]); i += 3; break;
        case 2: c.strokeStyle = colour(q[i + 2]); i += 3; break;
        case 3: c.lineWidth = q[i + 2]; i += 3; break;
        case 4:
            c.lineCap = q[i + 2] ? 'round' : 'butt';
            c.lineJoin = q[i + 2] ? 'round' : 'miter';
            i += 3;
            break;
        case 5: c.setLineDash(q[i + 2] > 0 ? [q[i + 2], q[i + 2]] : []); i += 3; break;
        case 6: c.fillRect(q[i + 2], q[i + 3], q[i + 4], q[i + 5]); i += 6; break;
        // The size is in device pixels, which covers the canvas only at scale 1; clear() queues
        // that transform first.
        case 7: c.clearRect(0, 0, c.canvas.width, c.canvas.height); i += 2; break;
        case 8:
            c.beginPath();
            c.moveTo(q[i + 2], q[i + 3]);
            c.lineTo(q[i + 4], q[i + 5]);
            c.stroke();
            i += 6;
            break;
        case 9: {
            const x = q[i + 3], y = q[i + 4], w = q[i + 5], h = q[i + 6];
            c.drawImage(contexts[q[i + 2]].canvas, x, y, w, h, x, y, w, h);
            i += 7;
            break;
        }
        case 10: c.drawImage(atlas, q[i + 2], q[i + 3], q[i + 4], q[i + 5], q[i + 6], q[i + 7], q[i + 8], q[i + 9]); i += 10; break;
        // Smoothing is on for this copy alone: sprites and plain copies count on finding it off.
        case 11:
            c.imageSmoothingEnabled = true;
            c.imageSmoothingQuality = 'high';
            c.drawImage(contexts[q[i + 2]].canvas, 0, 0, q[i + 3], q[i + 4]);
            c.imageSmoothingEnabled = false;
            i += 5;
            break;
        // The only record of varying length: three points take 3 + 6 = 9 numbers.
        case 12: {
            const n = q[i + 2];
            c.beginPath();
            c.moveTo(q[i + 3], q[i + 4]);
            for (let k = 1; k < n; ++k)
                c.lineTo(q[i + 3 + 2 * k], q[i + 4 + 2 * k]);
            c.stroke();
            i += 3 + 2 * n;
            break;
        }
        default: throw new Error('unknown canvas operation ' + q[i]);
        }
    }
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
    // The table's length before the push is the index the context is about to get.
    id_ = contexts["length"].as<int>();
    val ctx = canvas_.call<val>("getContext", std::string("2d"));
    ctx.set("imageSmoothingEnabled", false);
    contexts.call<void>("push", ctx);
    width_ = canvas_["width"].as<int>();
    height_ = canvas_["height"].as<int>();
}

namespace {

// The replay's operations, numbered as its cases, each followed by the context's number and
// its arguments.
enum Op : int { kTransform, kFill, kStroke, kLineWidth, kCaps, kDash, kFillRect, kClear, kLine, kCopy, kSprite, kScaled, kPolyline };

// One queue for all contexts keeps their calls in order, so a copy finds its source as drawn up to
// that point.
std::vector<double>& queue()
{
    static std::vector<double> q;
    return q;
}

void put(Op op, int id, std::initializer_list<double> args)
{
    auto& q = queue();
    q.push_back(op);
    q.push_back(id);
    q.insert(q.end(), args);
}

} // namespace

void flushDrawing()
{
    auto& q = queue();
    if (q.empty())
        return;
    web_replay(q.data(), int(q.size()));
    q.clear();
}

// No packed colour is negative, so -1 makes the next colour set go through even if it repeats the
// one before.
void Canvas2D::forget()
{
    fill_ = stroke_ = -1;
    lineWidth_ = dash_ = scale_ = -1;
    round_ = -1;
}

void Canvas2D::resize(int width, int height)
{
    // An unchanged size returns early and leaves the pixels in place, so a caller cannot count on
    // a cleared canvas.
    if (width == width_ && height == height_)
        return;
    // Calls already queued belong to the old size and state; replayed later they would draw on the
    // emptied canvas.
    flushDrawing();
    width_ = width;
    height_ = height;
    canvas_.set("width", width);
    canvas_.set("height", height);
    forget();
    // The browser turns smoothing back on when the size is set.
    val::module_property("lessonContexts")[id_].set("imageSmoothingEnabled", false);
}

void Canvas2D::setTransform(double scale)
{
    if (scale != scale_) {
        scale_ = scale;
        put(kTransform, id_, {scale});
    }
}

void Canvas2D::fillStyle(lesson::Colour c)
{
    if (packedColour(c) != fill_) {
        fill_ = packedColour(c);
        put(kFill, id_, {double(fill_)});
    }
}

void Canvas2D::strokeStyle(lesson::Colour c)
{
    if (packedColour(c) != stroke_) {
        stroke_ = packedColour(c);
        put(kStroke, id_, {double(stroke_)});
    }
}

void Canvas2D::lineWidth(double w)
{
    if (w != lineWidth_) {
        lineWidth_ = w;
        put(kLineWidth, id_, {w});
    }
}

void Canvas2D::roundCaps(bool round)
{
    if (int(round) != round_) {
        round_ = int(round);
        put(kCaps, id_, {double(round_)});
    }
}

void Canvas2D::lineDash(double dash)
{
    if (dash != dash_) {
        dash_ = dash;
        put(kDash, id_, {dash});
    }
}

void Canvas2D::fillRect(double x, double y, double w, double h)
{
    put(kFillRect, id_, {x, y, w, h});
}

void Canvas2D::line(double x1, double y1, double x2, double y2)
{
    put(kLine, id_, {x1, y1, x2, y2});
}

// The coordinates follow the record's head directly, so nothing else may be queued until the loop
// ends.
void Canvas2D::polyline(const float* xy, std::size_t points, double offset)
{
    put(kPolyline, id_, {double(points)});
    auto& q = queue();
    for (const float* v = xy; v != xy + 2 * points; ++v)
        q.push_back(*v + offset);
}

// Leaves the scale at 1: a caller drawing in board pixels must call setTransform() again
// afterwards.
void Canvas2D::copyFrom(const Canvas2D& source, double x, double y, double w, double h)
{
    setTransform(1);
    put(kCopy, id_, {double(source.id_), x, y, w, h});
}

void Canvas2D::drawScaled(const Canvas2D& source, double width, double height)
{
    setTransform(1);
    put(kScaled, id_, {double(source.id_), width, height});
}

void Canvas2D::clear()
{
    setTransform(1);
    put(kClear, id_, {});
}

// The source is in atlas pixels, the target in the current transform: at scale 2, a sprite 40
// pixels wide drawn with w = 20 is copied pixel for pixel.
void Canvas2D::drawSprite(const SpritePlace& sprite, double x, double y, double w, double h)
{
    put(kSprite, id_, {double(sprite.x), double(sprite.y), double(sprite.width), double(sprite.height), x, y, w, h});
}

} // namespace web
