#pragma once

#include "lesson/board.h"

namespace web {

// Where a label's text starts, given its measured width. The numbers left of a side, AD and
// DB, were placed for the layout's face; their right edge is what stays put.
double textLeft(const lesson::Board& board, const lesson::Label& label, double measuredWidth);

} // namespace web
