/*
 * Gives a new board its look and DE's design place by running layShapes on construction.
 */
#include "board.h"

#include "layout.h"

namespace lesson {

Board::Board()
{
    layout::layShapes(*this);
}

} // namespace lesson
