#pragma once

#include "canvas_2d.h"
#include "footprint.h"
#include "scene/paint_order.h"
#include "scene/text_anchor.h"
#include "sprite_atlas.h"
#include "still_layer.h"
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
// desktop's rules (widths, round ends, opaque label boxes under the glyphs, stacking order).
//
// What keeps still from one frame to the next is kept on two still layers: an underlay under
// the board's canvas, with the picture (but while the memo is written), and an overlay above
// it. A drag then paints only the shapes that move, on the board's canvas, which is clear
// elsewhere.
class BoardPainter {
public:
    // previous: the board as the last frame showed it, kept by the caller.
    // canvas lies between underlay and overlay, all three of the board's size.
    BoardPainter(emscripten::val canvas, emscripten::val underlay, emscripten::val overlay,
                 const lesson::Board& board, const lesson::Board& previous);

    // scale: device pixels per board pixel.
    void resize(int deviceWidth, int deviceHeight, double scale);
    // dirty: what of the picture changed since the last frame.
    void paint(WebPicture& picture, bool pictureChanged, const DeviceRect& dirty);

    // The labels of the board as the last frame showed it.
    std::vector<PaintedLabel> paintedLabels();
    // How often the underlay and the overlay were drawn afresh, and how many shapes the last
    // frame drew between them.
    int underlayBuilds() const { return underlayBuilds_; }
    int overlayBuilds() const { return overlayBuilds_; }
    int shapesAbove() const { return shapesAbove_; }
    // How often the sprite atlas was full and began afresh.
    int atlasFills() const { return atlasFills_; }
    // The device pixels of the picture the last frame copied onto the board's canvas.
    long long pictureCopied() const { return pictureCopied_; }

private:
    Footprint bounds(const lesson::Line& line) const;
    Footprint bounds(const lesson::Label& label);
    enum Layer : char { kMiddle, kUnder, kOver };
    // Whether shape k, as far as it may soon reach, and shape i may share a pixel.
    bool near(std::size_t k, std::size_t i) const;
    void restackUnder();
    void restackOver();
    void drawShapes(Canvas2D& ctx, Layer layer);
    void paintLine(Canvas2D& ctx, const lesson::Line& line);
    void paintLabel(Canvas2D& ctx, std::size_t index, const lesson::Label& label);
    const std::string& fontOf(const lesson::FontSpec* font);
    // A label's text drawn once at the device's resolution, by its place in the order.
    struct Sprite {
        SpritePlace place;
        double left, top; // from the text's first pen and its baseline, in board pixels
    };
    const Sprite& spriteOf(std::size_t index, const lesson::Label& label);
    void forgetSprites();

    Canvas2D ctx_;
    StillLayer underlay_;
    StillLayer overlay_;
    std::vector<scene::ShapeRef> order_;         // the board's shapes, bottom to top
    std::vector<scene::ShapeRef> previousOrder_; // the last frame's, in the same order
    std::vector<Layer> have_;            // each shape's layer as drawn
    std::vector<Footprint> footprints_;  // each shape's, as the board has it now
    std::vector<char> visible_, moving_; // moving: changed since the last frame
    bool footprintsKnown_ = false;
    bool layersValid_ = false;
    bool pictureBetween_ = false; // the picture is drawn between the layers, not in the underlay
    bool middleBare_ = false;     // the board's canvas holds the picture alone, as last drawn
    long long pictureCopied_ = 0;
    int restackDebt_ = 0; // still shapes drawn between the layers, summed over frames
    int underlayBuilds_ = 0, overlayBuilds_ = 0, shapesAbove_ = 0, atlasFills_ = 0;
    double scale_ = 1;
    std::unordered_map<const lesson::FontSpec*, std::string> fonts_;
    SpriteAtlas atlas_;
    std::vector<std::unordered_map<std::string, Sprite>> sprites_; // by place in the order
};

// The CSS font of a layout face: the lesson's own font, which the page loads before it paints.
std::string cssFont(const lesson::FontSpec& font, double pixels);
inline constexpr const char* kLessonFamily = "\"Lesson Gothic\"";

} // namespace web
