/*
 * Works out in board pixels where a label's glyphs, line box and ink fall, from the font's numbers
 * alone. placeText first sums the advances, since textLeft needs the full width before the left
 * edge is known, then snaps the pens and gathers the ink. missingGlyphs uses the same decoder and
 * lookup, so it reports the characters that placeText gives no ink for want of a glyph.
 */
#include "text_anchor.h"

#include "font_metrics.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// The next character of UTF-8 text from at, and how many bytes it took; the lesson's own
// texts are well-formed, and anything else reads as one unknown character a byte.
char32_t nextCharacter(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // The lead byte's high bits give the length: 110 means two bytes, 1110 three, 11110 four; 0
    // marks a byte that can't lead.
    length = first < 0x80 ? 1 : first >> 5 == 0x6 ? 2 : first >> 4 == 0xE ? 3 : first >> 3 == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        // Never zero, or the callers' loops would not advance.
        length = 1;
        return U'\uFFFD';
    }
    if (length == 1)
        return first;
    // The mask keeps the lead byte's own bits, then each further byte adds six: E3 81 82 gives 3,
    // 0xC1, 0x3042.
    char32_t code = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (byte(at + i) & 0x3F);
    return code;
}

} // namespace

const GlyphMetrics* FaceMetrics::find(char32_t code) const
{
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const GlyphMetrics& g, char32_t c) { return g.code < c; });
    // The search stops at the first code not below the one sought, which may be a larger one.
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

double textLeft(const lesson::Label& label, double drawnWidth)
{
    if (label.anchor == lesson::TextAnchor::Left)
        return label.left;
    // With left 100, "12.5" drawn 50 wide starts at 100 + 42 - 50 = 92, so the right edge stays at
    // 142.
    const bool whole = label.text.find('.') == std::string::npos;
    const double layoutWidth = whole ? 17 : 42;
    return double(label.left) + layoutWidth - drawnWidth;
}

PlacedText placeText(const lesson::Label& label, double deviceScale)
{
    const FaceMetrics& face = lessonFont();
    const lesson::FontSpec font = label.font ? *label.font : lesson::FontSpec{};
    const double unit = double(font.pixelSize()) / face.unitsPerEm;
    // To the nearest device pixel: at scale 2, 10.3 becomes 20.6, then 21, then 10.5.
    const auto snap = [&](double v) { return std::floor(v * deviceScale + 0.5) / deviceScale; };

    PlacedText t;
    struct Piece {
        std::string character;
        double pen; // from the first pen, unsnapped
        const GlyphMetrics* glyph;
    };
    std::vector<Piece> pieces;
    double pen = 0;
    for (std::size_t at = 0, length = 0; at < label.text.size(); at += length) {
        const char32_t code = nextCharacter(label.text, at, length);
        const GlyphMetrics* glyph = face.find(code);
        pieces.push_back({label.text.substr(at, length), pen, glyph});
        // A character the font lacks takes half an em and draws nothing.
        pen += (glyph ? glyph->advance : face.unitsPerEm / 2) * unit;
    }
    t.width = pen;
    t.left = snap(textLeft(label, t.width));
    t.top = label.top;
    t.baseline = snap(label.top + face.ascent * unit);
    t.bottom = t.baseline + face.descent * unit;
    bool inked = false;
    for (Piece& p : pieces) {
        // The offset is snapped apart from t.left, which is already on a device pixel, so the
        // spacing is the same wherever the label stands.
        const double x = t.left + snap(p.pen);
        if (p.glyph) {
            const auto& ink = p.glyph->ink[font.bold ? 1 : 0];
            // A glyph without ink, such as a space, must not stretch the ink box.
            if (ink[2] > ink[0]) {
                const double l = x + ink[0] * unit, r = x + ink[2] * unit;
                // Font y runs up and board y down, so yMax gives the top.
                const double top = t.baseline - ink[3] * unit, bottom = t.baseline - ink[1] * unit;
                // The first inked glyph sets the bounds, as a minimum with the initial 0 would
                // pull them to the board's edge.
                t.inkLeft = inked ? std::min(t.inkLeft, l) : l;
                t.inkRight = inked ? std::max(t.inkRight, r) : r;
                t.inkTop = inked ? std::min(t.inkTop, top) : top;
                t.inkBottom = inked ? std::max(t.inkBottom, bottom) : bottom;
                inked = true;
            }
        }
        t.glyphs.push_back({std::move(p.character), x});
    }
    if (inked) {
        t.boxLeft = std::floor((t.inkLeft - 1) * deviceScale) / deviceScale;
        t.boxTop = std::floor((t.inkTop - 1) * deviceScale) / deviceScale;
        t.boxRight = std::ceil((t.inkRight + 1) * deviceScale) / deviceScale;
        t.boxBottom = std::ceil((t.inkBottom + 1) * deviceScale) / deviceScale;
    }
    return t;
}

std::u32string missingGlyphs(std::string_view text)
{
    std::u32string missing;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t code = nextCharacter(text, at, length);
        // Each missing character is listed once, in order of first appearance.
        if (code != U' ' && !lessonFont().find(code) && missing.find(code) == std::u32string::npos)
            missing += code;
    }
    return missing;
}

} // namespace scene
