#pragma once

// The board's frame as both front-ends draw it: a sunken border inside the layout's place.

#include "lesson/layout.h"

namespace scene {

inline constexpr int kBoardBorder = 2; // layout pixels

// The longest side, in device pixels, of what holds the board's pixels: more than an 8k
// projector shows of it. A browser gives no canvas much larger, and Chromium's page crashed
// with the board's four canvases at 16384.
inline constexpr int kMaxBoardSide = 8192;

// Where the lesson's board lies: the layout's place less the border, in layout pixels.
inline lesson::layout::Place boardInside()
{
    const lesson::layout::Place p = lesson::layout::control("board").place;
    return {p.x + kBoardBorder, p.y + kBoardBorder, p.width - 2 * kBoardBorder, p.height - 2 * kBoardBorder};
}

} // namespace scene
