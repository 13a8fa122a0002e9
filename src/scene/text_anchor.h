#pragma once

// Where a label's text stands and where each of its glyphs lands, with no toolkit in it: both
// front-ends draw every glyph of the lesson's font where this says, so their letters and
// numbers fall on the same pixels.

#include "lesson/shapes.h"

#include <string>
#include <vector>

namespace scene {

// The x where the label's text starts, given the width the text is drawn with. The lesson
// places AD and DB for the layout's font, where a one-digit number is 17 px wide and a
// one-decimal one 42 px, so that their right edge stays 16 px left of the side's midpoint; a
// wider face or a longer text grows to the left, away from the side.
double textLeft(const lesson::Label& label, double drawnWidth);

struct PlacedGlyph {
    std::string character; // as UTF-8
    double x;              // its pen on the baseline, board pixels
};

struct PlacedText {
    std::vector<PlacedGlyph> glyphs;
    double left = 0, width = 0;     // where the pens start, and how far they advance
    double top = 0, baseline = 0, bottom = 0; // the font's line box
    double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0; // empty when nothing draws
    // An opaque label's back: the ink and a board pixel around it, out to whole device
    // pixels. It hides only what lies under the glyphs, so a number beside a side never takes a
    // bite out of it.
    double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    bool hasInk() const { return inkRight > inkLeft; }
};

// A label's text drawn at deviceScale device pixels to the board pixel: each pen and the
// baseline fall on whole device pixels, so every rasteriser draws the same glyph images
// there; the pens' offsets from the first do not depend on where the label stands.
PlacedText placeText(const lesson::Label& label, double deviceScale);

// The characters of text the lesson's font has no glyph for.
std::u32string missingGlyphs(std::string_view text);

} // namespace scene
