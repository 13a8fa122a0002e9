/*
 * Decides whether two footprints touch once their bounding boxes overlap, choosing a test by
 * whether each is a box or a segment. Pen reach is added to the box or compared with the distance
 * between segments.
 */
#include "footprint.h"

#include "scene/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace web {

namespace {

// Whether segment s crosses box b grown by s's reach.
bool segmentMeetsBox(const Footprint& s, const Footprint& b)
{
    double t0, t1;
    // The grown box keeps square corners, so a round pen passing just off a corner may still count
    // as meeting.
    return scene::clipSegment(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1, b.x1 - s.reach, b.y1 - s.reach, b.x2 + s.reach,
                              b.y2 + s.reach, t0, t1);
}

double pointToSegment(double px, double py, const Footprint& s)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point on the segment, and a zero-length one uses its first end.
    // From (0,0)-(10,0), the point (13,4) gives t = 1 and distance 5.
    const double t = length2 > 0 ? std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

double cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool segmentsMeet(const Footprint& a, const Footprint& b)
{
    const double d1 = cross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1), d2 = cross(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
    const double d3 = cross(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1), d4 = cross(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Segments that don't cross are closest at one of their four ends. Touching or collinear ones,
    // whose cross products are zero, also end up here, with a gap of 0.
    const double gap = std::min({pointToSegment(b.x1, b.y1, a), pointToSegment(b.x2, b.y2, a),
                                 pointToSegment(a.x1, a.y1, b), pointToSegment(a.x2, a.y2, b)});
    return gap <= a.reach + b.reach;
}

} // namespace

// Past the test of the boxes that hold them.
bool shapesMeet(const Footprint& a, const Footprint& b)
{
    if (a.segment && b.segment)
        return segmentsMeet(a, b);
    if (a.segment)
        return segmentMeetsBox(a, b);
    if (b.segment)
        return segmentMeetsBox(b, a);
    return true; // two boxes meet where their boxes do
}

Footprint grown(const Footprint& f, double margin)
{
    if (f.segment)
        return Footprint::line(f.x1, f.y1, f.x2, f.y2, f.reach + margin);
    return Footprint::box(f.x1 - margin, f.y1 - margin, f.x2 + margin, f.y2 + margin);
}

} // namespace web
