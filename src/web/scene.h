#pragma once

// What the board's painter needs to know beyond the shapes themselves: the order they are
// stacked in and where a label's text really starts. Toolkit-free; the desktop's board view
// follows the same rules.

#include "lesson/board.h"

#include <variant>
#include <vector>

namespace web {

using ShapeRef = std::variant<const lesson::Line*, const lesson::Label*>;

// Bottom to top: the vertex letters and the triangle with its braces, which never move; the
// number boxes; the constructions; the transparent letters on top.
std::vector<ShapeRef> stackingOrder(const lesson::Board& board);

// Where a label's text starts, given its measured width. The numbers left of a side, AD and
// DB, were placed for the layout's face; their right edge is what stays put.
double textLeft(const lesson::Board& board, const lesson::Label& label, double measuredWidth);

} // namespace web
