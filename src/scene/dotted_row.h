#pragma once

#include <algorithm>
#include <cmath>

// Where a dotted separator of the layout (a pen one pixel wide, one dot on and two off) lies in
// device pixels, when the content is shown at `scale` times its design on a screen of `ratio`
// device pixels a pixel: square dots of whole device pixels, two dots' gap between them, from
// the rounded start to the rounded end. Scaled as a pen, the dots at a projector's 1.54 would be
// one, two and three pixels long, or soft.
namespace scene {

struct DottedRow {
    long left, top, end; // device pixels from the content's top left; end is past the last
    long dot;            // a dot's side, and a third of the period
};

inline DottedRow dottedRow(int x, int y, int width, double scale, double ratio)
{
    const double k = scale * ratio;
    return {std::lround(x * k), std::lround(y * k), std::lround((x + width) * k), std::max(1L, std::lround(k))};
}

} // namespace scene
