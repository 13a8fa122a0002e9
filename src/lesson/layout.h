#pragma once

#include "shapes.h"

#include <span>
#include <string_view>

namespace lesson {

struct Board;

namespace layout {

inline constexpr std::string_view kPGothic = "ＭＳ Ｐゴシック";
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int clientWidth = 1036;
inline constexpr int clientHeight = 700;
inline constexpr Colour windowBack = fromBgr(0xC0FFC0);

enum class Kind { Label, CommandButton, CheckBox, OptionButton, PictureBox, Line };

// One control of the window, placed in twips as the layout gives it.
struct ControlLayout {
    std::string_view name;
    int index; // -1 for controls that are not part of an array
    Kind kind;
    std::string_view caption;
    int left, top, width, height; // twips; for a Line: X1, Y1, X2, Y2
    FontSpec font;                // empty family: the window's default face
    Colour back = windowBack;
    Colour fore = QBColor(0);
    bool opaque = true;
    bool autoSize = false;

    static constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
    int leftPx() const { return px(left); }
    int topPx() const { return px(top); }
    int widthPx() const { return px(width); }
    int heightPx() const { return px(height); }
};

// Every control of the window, in the layout's order.
std::span<const ControlLayout> controls();
const ControlLayout& control(std::string_view name, int index = -1);

// Sets every canvas shape's design properties: colour, width, style, caption, font, back style.
void layShapes(Board& board);

} // namespace layout
} // namespace lesson
