/*
 * Draws lines at once on an offscreen canvas of device pixels and records them as well, so that a
 * new size can be redrawn from the strokes. Strokes the history hands back go to a second canvas,
 * the base, made on first need and kept until the next clear. Lines and fills of the shown canvas
 * gather the touched device pixels in dirty_.
 */
#include "web_picture.h"

#include "dom.h"
#include "scene/line_centre.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

Canvas2D newCanvas(int width, int height)
{
    val canvas = createElement("canvas");
    canvas.set("width", width);
    canvas.set("height", height);
    return Canvas2D(canvas);
}

void setPen(Canvas2D& ctx, double scale, lesson::Colour colour, int width)
{
    ctx.setTransform(scale);
    ctx.strokeStyle(colour);
    ctx.lineWidth(width);
    ctx.roundCaps(true);
}

void stroke(Canvas2D& ctx, double scale, const scene::MemoStroke& s)
{
    setPen(ctx, scale, s.colour, s.width);
    ctx.polyline(s.points.data(), s.size(), scene::lineCentre(s.width));
}

} // namespace

WebPicture::WebPicture(int width, int height)
    : boardWidth_(width), boardHeight_(height), ctx_(newCanvas(width, height)), baseCtx_(newCanvas(0, 0))
{
}

void WebPicture::fill(Canvas2D& ctx)
{
    // Strokes leave the transform at their own scale, while this rectangle is measured in canvas
    // pixels, so it needs scale 1.
    ctx.setTransform(1);
    ctx.fillStyle(back_);
    ctx.fillRect(0, 0, ctx.width(), ctx.height());
    changed_ = true;
    if (&ctx == &ctx_)
        dirty_ = {0, 0, ctx_.width(), ctx_.height()};
}

void WebPicture::clear(lesson::Colour back)
{
    back_ = back;
    history_.clear();
    if (hasBase_)
        baseCtx_.resize(0, 0); // its memory goes back
    hasBase_ = false;
    fill(ctx_);
}

void WebPicture::drawIntoBase(const scene::MemoStroke& s)
{
    if (!hasBase_) {
        // The base keeps one resolution until the next clear, so it is sized for the largest scale
        // known now: 1.5 shown so far and 3 from the callback give 3.
        const double largest = std::max(largestShown_, largest_ ? largest_() : 0);
        base_ = scene::MemoHistory::baseSize(largest, boardWidth_, boardHeight_);
        baseCtx_.resize(base_.width, base_.height);
        fill(baseCtx_);
        hasBase_ = true;
    }
    stroke(baseCtx_, base_.resolution, s);
}

void WebPicture::line(float x1, float y1, float x2, float y2, lesson::Colour colour, int width)
{
    const scene::MemoSegment segment{x1, y1, x2, y2, colour, width};
    history_.add(segment, [this](const scene::MemoStroke& s) { drawIntoBase(s); });
    if (scene::drawsNothing(segment))
        return;
    setPen(ctx_, scale_, colour, width);
    const double centre = scene::lineCentre(width);
    ctx_.line(x1 + centre, y1 + centre, x2 + centre, y2 + centre);
    changed_ = true;
    // The round ends reach half the width past the ends; a pixel more for the antialiasing.
    const double reach = width / 2.0 + 1;
    // Rounded outwards with a pixel to spare, then clipped to the canvas. Width 4 makes reach 3;
    // at scale 2, a smallest x plus centre of 10 gives floor(14) - 1 = 13 as the left edge.
    dirty_.unite({std::max(0, int(std::floor((std::min(x1, x2) + centre - reach) * scale_)) - 1),
                  std::max(0, int(std::floor((std::min(y1, y2) + centre - reach) * scale_)) - 1),
                  std::min(ctx_.width(), int(std::ceil((std::max(x1, x2) + centre + reach) * scale_)) + 1),
                  std::min(ctx_.height(), int(std::ceil((std::max(y1, y2) + centre + reach) * scale_)) + 1)});
}

void WebPicture::resize(int deviceWidth, int deviceHeight, double scale)
{
    if (deviceWidth == ctx_.width() && deviceHeight == ctx_.height() && scale == scale_)
        return;
    ctx_.resize(deviceWidth, deviceHeight);
    scale_ = scale;
    largestShown_ = std::max(largestShown_, scale);
    // Back to front: the background, the base with the older strokes, then the recent ones, so
    // that later lines still cover earlier ones.
    fill(ctx_);
    if (hasBase_)
        ctx_.drawScaled(baseCtx_, base_.widthAt(scale), base_.heightAt(scale));
    history_.forEachStroke([this](const scene::MemoStroke& s) { stroke(ctx_, scale_, s); });
}

double WebPicture::historyBytes() const
{
    return double(scene::MemoHistory::recentBytes()) +
           (hasBase_ ? double(base_.width) * base_.height * scene::MemoHistory::kBaseBytesPerPixel : 0);
}

} // namespace web
