/*
 * Keeps the board's drawing on an offscreen canvas together with a record of its strokes. Each new
 * line goes into the history and onto the canvas at once, while strokes the history hands back are
 * drawn into a second canvas, the base. A change of size wipes the picture, then lays down the
 * base and replays the history over it.
 */
#include "web_picture.h"

#include "dom.h"

#include <algorithm>

namespace web {

namespace {

Canvas2D newCanvas(int width, int height)
{
    val canvas = createElement("canvas");
    canvas.set("width", width);
    canvas.set("height", height);
    return Canvas2D(canvas);
}

} // namespace

WebPicture::WebPicture(int width, int height)
    : boardWidth_(width), boardHeight_(height), ctx_(newCanvas(width, height)), baseCtx_(newCanvas(0, 0))
{
}

void WebPicture::fill(Canvas2D& ctx)
{
    // The scale is reset because the rectangle is given in canvas pixels: under a left-over scale
    // of 0.5 it would cover only a quarter of the canvas.
    ctx.setTransform(1);
    ctx.fillStyle(back_);
    ctx.fillRect(0, 0, ctx.width(), ctx.height());
    changed_ = true;
}

void WebPicture::clear(lesson::Colour back)
{
    // Stored before fill reads it, and kept because a later resize or a new base is filled with
    // the same colour.
    back_ = back;
    history_.clear();
    if (hasBase_)
        baseCtx_.resize(0, 0); // its memory goes back
    hasBase_ = false;
    fill(ctx_);
}

void WebPicture::draw(const scene::MemoSegment& s)
{
    ctx_.setTransform(scale_);
    ctx_.strokeStyle(s.colour);
    ctx_.lineWidth(s.width);
    ctx_.roundCaps(true);
    ctx_.line(s.x1, s.y1, s.x2, s.y2);
    changed_ = true;
}

void WebPicture::drawIntoBase(const scene::MemoStroke& s)
{
    if (!hasBase_) {
        // The base keeps this size until the next clear, so the larger scale counts: with 1.5
        // shown so far and 2 from the callback, 2 is used. Without a callback only the scales
        // already shown count.
        const double largest = std::max(largestShown_, largest_ ? largest_() : 0);
        base_ = scene::MemoHistory::baseSize(largest, boardWidth_, boardHeight_);
        baseCtx_.resize(base_.width, base_.height);
        fill(baseCtx_);
        hasBase_ = true;
    }
    baseCtx_.setTransform(base_.resolution);
    baseCtx_.strokeStyle(s.colour);
    baseCtx_.lineWidth(s.width);
    baseCtx_.roundCaps(true);
    baseCtx_.polyline(s.points.data(), s.size());
}

void WebPicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    const scene::MemoSegment s{x1, y1, x2, y2, colour, width};
    // Strokes passed to the base here are already on the shown canvas, so only the new segment
    // needs drawing.
    history_.add(s, [this](const scene::MemoStroke& stroke) { drawIntoBase(stroke); });
    draw(s);
}

void WebPicture::resize(int deviceWidth, int deviceHeight, double scale)
{
    if (deviceWidth == ctx_.width() && deviceHeight == ctx_.height() && scale == scale_)
        return;
    ctx_.resize(deviceWidth, deviceHeight);
    scale_ = scale;
    largestShown_ = std::max(largestShown_, scale);
    fill(ctx_);
    if (hasBase_)
        ctx_.drawScaled(baseCtx_, base_.widthAt(scale), base_.heightAt(scale));
    // Replayed after the base, so that newer strokes lie over older ones.
    history_.forEach([this](const scene::MemoSegment& s) { draw(s); });
}

double WebPicture::historyBytes() const
{
    return double(scene::MemoHistory::recentBytes()) +
           (hasBase_ ? double(base_.width) * base_.height * scene::MemoHistory::kBaseBytesPerPixel : 0);
}

} // namespace web
