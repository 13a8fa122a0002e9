#pragma once

#include <array>
#include <cstddef>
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

// The classic 16-colour palette the lesson's pens and segments were chosen from; numbers
// outside 0..15 wrap.
constexpr Colour paletteColour(int number)
{
    constexpr std::array<Colour, 16> palette{{
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
        {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    }};
    return palette[std::size_t(number & 15)];
}

// The fixed colours of the lesson.
namespace colours {
inline constexpr Colour black = paletteColour(0);
inline constexpr Colour board = paletteColour(2); // the board's green, also the eraser
inline constexpr Colour blue = paletteColour(9);
inline constexpr Colour red = paletteColour(12);
inline constexpr Colour magenta = paletteColour(13);
inline constexpr Colour yellow = paletteColour(14);
inline constexpr Colour white = paletteColour(15);
inline constexpr Colour segment = red;         // DE at rest
inline constexpr Colour segmentHeld = magenta; // DE while it is dragged
} // namespace colours

struct FontSpec {
    std::string_view family; // empty: the window's default face
    double points = 9;
    bool bold = false;
    // Sizes are fixed in pixels so the pixel layout holds at any reported DPI.
    int pixelSize() const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class BorderStyle : std::uint8_t { Solid, Dot };
enum class BackStyle : std::uint8_t { Transparent, Opaque };
// Which edge of a label's text keeps the place the lesson computed for the layout's font when
// a front-end draws with a face of other widths.
enum class TextAnchor : std::uint8_t {
    Left,             // the text starts at the label's left
    LayoutNumberEnd,  // a length number ends where the layout's font would end it
};

// A retained straight segment drawn above the board's picture. Coordinates are single
// precision because the lesson stores every computed place in a shape and reads it back.
struct Line {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = true;
    Colour colour;
    int width = 1;
    BorderStyle style = BorderStyle::Solid;
    friend bool operator==(const Line&, const Line&) = default;
};

// A retained text whose box fits it; left and top are single precision, as a line's ends.
struct Label {
    std::string text;
    float left = 0, top = 0;
    bool visible = true;
    Colour fore;
    Colour back;
    BackStyle backStyle = BackStyle::Opaque;
    const FontSpec* font = nullptr; // one of the layout's fonts
    TextAnchor anchor = TextAnchor::Left;
    friend bool operator==(const Label&, const Label&) = default;
};

// A fixed array of shapes addressed by a named index.
template <class T, class Index, std::size_t N>
struct Indexed {
    std::array<T, N> items{};
    T& operator[](Index index) { return items[std::size_t(index)]; }
    const T& operator[](Index index) const { return items[std::size_t(index)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    static constexpr std::size_t size() { return N; }
    friend bool operator==(const Indexed&, const Indexed&) = default;
};

} // namespace lesson
