/*
 * Whether renderer_ is null, settled once in the constructor, decides if drawing goes to a
 * separate canvas that show() hands over, or straight to the shown one.
 */
#include "still_layer.h"

using emscripten::val;

namespace web {

StillLayer::StillLayer(val shown) : shown_(std::move(shown))
{
    if (!val::global("OffscreenCanvas").isUndefined())
        renderer_ = shown_.call<val>("getContext", std::string("bitmaprenderer"));
    drawn_ = Canvas2D(renderer_.isNull() ? shown_ : val::global("OffscreenCanvas").new_(shown_["width"], shown_["height"]));
}

void StillLayer::resize(int width, int height)
{
    drawn_.resize(width, height);
    // Setting a canvas's width or height blanks it even when the value is the same, so an
    // unchanged size is left alone.
    if (!renderer_.isNull() && (shown_["width"].as<int>() != width || shown_["height"].as<int>() != height)) {
        shown_.set("width", width);
        shown_.set("height", height);
    }
}

void StillLayer::show()
{
    if (renderer_.isNull() || drawn_.width() == 0 || drawn_.height() == 0)
        return;
    // Comes before the transfer, as drawing that reached the canvas afterwards would miss this
    // bitmap.
    flushDrawing();
    // The offscreen canvas is left blank, with its context's state kept.
    renderer_.call<void>("transferFromImageBitmap", drawn_.canvas().call<val>("transferToImageBitmap"));
}

} // namespace web
