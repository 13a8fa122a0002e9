#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The layout writes colours as &H00BBGGRR&.
constexpr Colour fromBgr(std::uint32_t bgr)
{
    return Colour{std::uint8_t(bgr & 0xFF), std::uint8_t((bgr >> 8) & 0xFF),
                  std::uint8_t((bgr >> 16) & 0xFF)};
}

// The 16-colour palette; numbers outside 0..15 wrap.
Colour QBColor(int number);

struct FontSpec {
    std::string_view family; // empty: the window's default face
    double points = 9;
    bool bold = false;
    // Sizes are fixed in pixels so the pixel layout holds at any reported DPI.
    int pixelSize() const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class BorderStyle : std::uint8_t { Solid = 1, Dot = 3 };
enum class BackStyle : std::uint8_t { Transparent = 0, Opaque = 1 };

struct Line {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = true;
    Colour BorderColor;
    int BorderWidth = 1;
    BorderStyle Style = BorderStyle::Solid;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Label {
    std::string Caption;
    float Left = 0, Top = 0;
    bool Visible = true;
    Colour ForeColor;
    Colour BackColor;
    BackStyle Back = BackStyle::Opaque;
    bool AutoSize = true;
    const FontSpec* Font = nullptr; // one of the layout's fonts
    friend bool operator==(const Label&, const Label&) = default;
};

// A control array addressed by the lesson's own indices, which need not start at 0.
template <class T, int First, int Count>
struct ShapeArray {
    std::array<T, Count> items{};
    static constexpr int first = First;
    static constexpr int count = Count;
    T& operator[](int index) { return items[std::size_t(index - First)]; }
    const T& operator[](int index) const { return items[std::size_t(index - First)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    friend bool operator==(const ShapeArray&, const ShapeArray&) = default;
};

} // namespace lesson
