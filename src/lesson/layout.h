#pragma once

#include "shapes.h"

#include <span>
#include <string_view>

namespace lesson {

struct Board;

namespace layout {

inline constexpr std::string_view kPGothic = "ＭＳ Ｐゴシック";

inline constexpr int clientWidth = 1036;
inline constexpr int clientHeight = 700;
inline constexpr Colour windowBack = fromBgr(0xC0FFC0);

enum class Kind { Label, Button, CheckBox, PenOption, Board, Separator };

// A place on the window in pixels; for a separator, its two ends (x, y)-(right, bottom).
struct Place {
    int x, y, width, height;
    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    friend bool operator==(const Place&, const Place&) = default;
};

// One control of the window.
struct ControlLayout {
    std::string_view name;
    int index; // the palette entry; -1 for every other control
    Kind kind;
    std::string_view caption;
    Place place;
    FontSpec font; // empty family: the window's default face
    Colour back = windowBack;
    Colour fore = colours::black;
    bool fitsText = false; // a label whose box fits its caption
};

// Every control of the window, in the layout's order.
std::span<const ControlLayout> controls();
const ControlLayout& control(std::string_view name, int index = -1);

// Sets every board shape's design properties: colour, width, style, text, font, back style.
void layShapes(Board& board);

} // namespace layout
} // namespace lesson
