#pragma once

// The board's frame as both front-ends draw it: a sunken border inside the layout's place.

#include "lesson/layout.h"

namespace scene {

inline constexpr int kBoardBorder = 2; // layout pixels

// Where the lesson's board lies: the layout's place less the border, in layout pixels.
inline lesson::layout::Place boardInside()
{
    const lesson::layout::Place p = lesson::layout::control("board").place;
    return {p.x + kBoardBorder, p.y + kBoardBorder, p.width - 2 * kBoardBorder, p.height - 2 * kBoardBorder};
}

} // namespace scene
