#pragma once

#include "canvas_2d.h"

#include <emscripten/val.h>

namespace web {

// A layer of the board that keeps still while a drag runs. Chromium hands every 2D canvas of
// the page to its compositor again at each frame any of them changes; a canvas that shows a
// bitmap is handed over only when the bitmap is new. So a still layer is drawn on an
// offscreen canvas and shown as a bitmap, where the browser has both; else on its own canvas.
class StillLayer {
public:
    explicit StillLayer(emscripten::val shown);

    // Where the layer is drawn; what is drawn is seen at show().
    Canvas2D& canvas() { return drawn_; }
    void resize(int width, int height);
    // Shows what was drawn since the last call, which drew the whole layer afresh.
    void show();

private:
    emscripten::val shown_;
    emscripten::val renderer_ = emscripten::val::null(); // the shown canvas's, if it takes bitmaps
    Canvas2D drawn_;
};

} // namespace web
