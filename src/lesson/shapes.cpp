/*
 * Converts font points to pixels at 96 per inch: 9 points give 12.
 */
#include "shapes.h"

#include <cmath>

namespace lesson {

int FontSpec::pixelSize() const
{
    return int(std::lround(points * 96.0 / 72.0));
}

} // namespace lesson
