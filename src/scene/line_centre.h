#pragma once

// How far right and down of the point the lesson names a line of a whole number of board
// pixels is drawn. The lesson's coordinates name pixels, pixel x being the column from x to
// x + 1, and a line through them covers whole columns: an odd width about the column's middle,
// an even one about its left edge. Through the edge, an odd width would cover half a column
// either side, soft on the board at its designed size.
namespace scene {

constexpr double lineCentre(int width)
{
    return width % 2 != 0 ? 0.5 : 0.0;
}

} // namespace scene
