#pragma once

// The lesson's own font as numbers, made from the font files at build time, so that every
// front-end places a glyph by the same metrics whatever its toolkit measures.

#include <array>
#include <span>

namespace scene {

// One glyph, in font units, y up from the baseline.
struct GlyphMetrics {
    char32_t code;
    int advance; // the same in both faces: the bold face grows its ink, not its advance
    std::array<std::array<int, 4>, 2> ink; // xMin, yMin, xMax, yMax in the regular and the bold face
};

struct FaceMetrics {
    int unitsPerEm;
    int ascent;  // from the baseline up to the line box's top
    int descent; // from the baseline down to its bottom
    std::span<const GlyphMetrics> glyphs; // ordered by code

    // Null where the font has no glyph for code.
    const GlyphMetrics* find(char32_t code) const;
};

const FaceMetrics& lessonFont();

} // namespace scene
