#pragma once

#include "lesson/shapes.h"

#include <optional>
#include <string>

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
    // Draws a text at scale device pixels to the unit, with its pen at (x, y) from the place's
    // top left and, where boxW > 0, an opaque box under it.
    void draw(const SpritePlace& place, double scale, const std::string& font, const std::string& text, double x,
              double y, lesson::Colour fore, lesson::Colour back, double boxX, double boxY, double boxW, double boxH);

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
