#pragma once

#include <algorithm>

namespace web {

// Where a shape puts ink: a box, or a segment with the reach of its pen (half the width and the
// antialiasing). A long slanted line's box holds far more than the line, so lines are kept as
// segments, and the painter can tell that a moving line leaves a still shape alone.
struct Footprint {
    double x1, y1, x2, y2; // a box's left, top, right, bottom; a segment's two ends
    double reach = 0;
    bool segment = false;
    double left, top, right, bottom; // the box that holds it all, kept for a quick first test

    static Footprint box(double left, double top, double right, double bottom)
    {
        return {left, top, right, bottom, 0, false, left, top, right, bottom};
    }
    static Footprint line(double x1, double y1, double x2, double y2, double reach)
    {
        return {x1, y1, x2, y2, reach, true, std::min(x1, x2) - reach, std::min(y1, y2) - reach,
                std::max(x1, x2) + reach, std::max(y1, y2) + reach};
    }
};

bool shapesMeet(const Footprint& a, const Footprint& b);

// Whether the two may share a pixel. The painter asks this of every pair of shapes in a frame,
// and most pairs lie far apart.
inline bool meet(const Footprint& a, const Footprint& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && shapesMeet(a, b);
}

// The same footprint reaching `margin` further on every side.
Footprint grown(const Footprint& f, double margin);

} // namespace web
