#include "shapes.h"

#include <cmath>

namespace lesson {

Colour QBColor(int number)
{
    static constexpr std::array<Colour, 16> palette{{
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
        {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    }};
    return palette[std::size_t(number & 15)];
}

int FontSpec::pixelSize() const
{
    return int(std::lround(points * 96.0 / 72.0));
}

} // namespace lesson
