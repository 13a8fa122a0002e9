/*
 * Narrows the range 0 to 1 against the box's four edges in turn and gives up once nothing is left.
 */
#include "clip.h"

#include <algorithm>

namespace scene {

bool clipSegment(double x, double y, double dx, double dy, double left, double top, double right,
                 double bottom, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x - left, right - x, y - top, bottom - y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p enters the edge's inner side at t, a positive one leaves it there.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace scene
