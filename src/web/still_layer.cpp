#include "still_layer.h"

#include <emscripten/emscripten.h>

using emscripten::val;

namespace web {

namespace {

// An offscreen canvas, where the shown one can take its bitmap; else undefined.
val offscreenFor(val& shown)
{
    if (val::global("OffscreenCanvas").isUndefined())
        return val::undefined();
    if (shown.call<val>("getContext", std::string("bitmaprenderer")).isNull())
        return val::undefined();
    return val::global("OffscreenCanvas").new_(shown["width"], shown["height"]);
}

} // namespace

StillLayer::StillLayer(val shown) : shown_(std::move(shown)), asBitmap_(false)
{
    val offscreen = offscreenFor(shown_);
    asBitmap_ = !offscreen.isUndefined();
    drawn_ = Canvas2D(asBitmap_ ? offscreen : shown_);
}

void StillLayer::resize(int width, int height)
{
    drawn_.resize(width, height);
    if (asBitmap_ && (shown_["width"].as<int>() != width || shown_["height"].as<int>() != height)) {
        shown_.set("width", width);
        shown_.set("height", height);
    }
}

void StillLayer::show()
{
    if (!asBitmap_ || drawn_.width() == 0 || drawn_.height() == 0)
        return;
    flushDrawing();
    // The offscreen canvas is left blank, with its context's state kept.
    shown_.call<val>("getContext", std::string("bitmaprenderer"))
        .call<void>("transferFromImageBitmap", drawn_.canvas().call<val>("transferToImageBitmap"));
}

} // namespace web
