#pragma once

#include "canvas_2d.h"
#include "scene.h"
#include "web_picture.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace web {

// A label as the last frame drew it, in board pixels: what the tests read back.
struct PaintedLabel {
    std::string text;
    double left, top, width, height;
    lesson::Colour colour;
};

// Paints the board canvas: the persistent picture, then every visible shape above it by the
// desktop's rules (widths, round ends, dotted style, opaque label boxes under the glyphs).
class BoardPainter {
public:
    BoardPainter(emscripten::val canvas, const lesson::Board& board);

    // scale: device pixels per board pixel.
    void resize(int deviceWidth, int deviceHeight, double scale);
    void paint(WebPicture& picture);

    const std::vector<PaintedLabel>& paintedLabels() const { return labels_; }

private:
    void strokePending();
    void paintLine(const lesson::Line& line);
    void paintLabel(const lesson::Label& label);
    const std::string& fontOf(const lesson::FontSpec* font);

    Canvas2D ctx_;
    const lesson::Board& board_;
    std::vector<ShapeRef> order_;
    double scale_ = 1;
    std::unordered_map<const lesson::FontSpec*, std::string> fonts_;
    std::vector<PaintedLabel> labels_;
    // Consecutive lines of one pen are stroked as one path.
    struct Pen {
        lesson::Colour colour;
        int width;
        lesson::BorderStyle style;
        bool operator==(const Pen&) const = default;
    };
    Pen pen_{};
    std::vector<float> pending_;
};

// The CSS font of a layout face: its own name first, then the Gothic faces of the platforms.
std::string cssFont(const lesson::FontSpec& font, double pixels);
inline constexpr const char* kGothicFamilies =
    "\"ＭＳ Ｐゴシック\", \"MS PGothic\", \"Hiragino Kaku Gothic ProN\", \"Hiragino Sans\", "
    "\"Noto Sans CJK JP\", \"IPAPGothic\", sans-serif";

} // namespace web
