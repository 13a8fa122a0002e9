#pragma once

// Where a segment crosses a box, shared by the front-ends' repaint bookkeeping.

namespace scene {

// The stretch [t0, t1] of the segment (x, y) + t (dx, dy), 0 <= t <= 1, that lies inside the
// box; false when none does (Liang-Barsky).
bool clipSegment(double x, double y, double dx, double dy, double left, double top, double right,
                 double bottom, double& t0, double& t1);

} // namespace scene
