#pragma once

#include "lesson/shapes.h"

#include <optional>
#include <string>
#include <vector>

namespace web {

// A sprite's place on the atlas, in device pixels.
struct SpritePlace {
    int x, y, width, height;
};

// Label sprites: each text drawn once at the device's resolution onto one offscreen canvas, from
// which the board copies it. A canvas or a bitmap of its own per text costs more than the text.
class SpriteAtlas {
public:
    // A square of side device pixels, with every place forgotten.
    void reset(int side);
    // Room for width x height device pixels, in rows from the top; none where the atlas is full.
    std::optional<SpritePlace> place(int width, int height);
    // Draws glyphs at scale device pixels to the unit, each at its pen (pens[i], y) from the
    // place's top left, over the place filled with back where opaque.
    void draw(const SpritePlace& place, double scale, const std::string& font, const std::vector<std::string>& glyphs,
              const std::vector<double>& pens, double y, lesson::Colour fore, lesson::Colour back, bool opaque);

    // At the end of each frame: once a frame has drawn nothing new, the board copies from a
    // bitmap of the atlas, which the browser copies from faster than from a canvas.
    void endFrame();

private:
    int side_ = 0;
    bool drawnThisFrame_ = false;
    bool still_ = false; // a bitmap of the atlas as it stands is asked for
    int rowX_ = 0, rowY_ = 0, rowHeight_ = 0;
};

} // namespace web
