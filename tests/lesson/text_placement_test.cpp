// Where a label's glyphs land: both front-ends draw each glyph at the pen this gives, so a
// pen off the device grid, offsets that change with the place, or a width other than the
// font's would put the two editions' letters on different pixels.

#include "lesson/board.h"
#include "scene/font_metrics.h"
#include "scene/text_anchor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Device pixels per board pixel: the designed size, a projector's 1920 × 1080, a HiDPI screen.
constexpr double kScales[] = {1, 1080.0 / 700, 2, 2 * 1080.0 / 700};

bool onGrid(double v, double scale)
{
    return std::abs(v * scale - std::round(v * scale)) < 1e-6;
}

lesson::Label number(std::string text, float left, float top)
{
    lesson::Label label = lesson::Board{}.lengthNumbers[lesson::Length::AD];
    label.text = std::move(text);
    label.left = left;
    label.top = top;
    return label;
}

} // namespace

TEST(TextPlacement, PensBaselineAndBoxFallOnTheDeviceGrid)
{
    for (const double scale : kScales)
        for (const lesson::Label& label : {number("-10.7", 170.25f, 491.4f), lesson::Board{}.deLetters[lesson::DeEnd::E]}) {
            const scene::PlacedText t = scene::placeText(label, scale);
            SCOPED_TRACE(label.text + " at " + std::to_string(scale));
            ASSERT_FALSE(t.glyphs.empty());
            for (const auto& g : t.glyphs)
                EXPECT_TRUE(onGrid(g.x, scale)) << g.x;
            for (const double v : {t.left, t.baseline, t.boxLeft, t.boxTop, t.boxRight, t.boxBottom})
                EXPECT_TRUE(onGrid(v, scale)) << v;
            // The back covers the ink with a board pixel to spare.
            EXPECT_LE(t.boxLeft, t.inkLeft - 1);
            EXPECT_LE(t.boxTop, t.inkTop - 1);
            EXPECT_GE(t.boxRight, t.inkRight + 1);
            EXPECT_GE(t.boxBottom, t.inkBottom + 1);
        }
}

// The web draws a text once and copies it wherever the label goes.
TEST(TextPlacement, GlyphOffsetsDoNotDependOnThePlace)
{
    for (const double scale : kScales) {
        const scene::PlacedText a = scene::placeText(number("4.5", 400.1f, 280.3f), scale);
        const scene::PlacedText b = scene::placeText(number("4.5", 213.77f, 501.6f), scale);
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
        // In device pixels, whole numbers either way.
        const auto same = [&](double u, double v) { EXPECT_NEAR(u * scale, v * scale, 1e-6); };
        for (std::size_t i = 0; i < a.glyphs.size(); ++i)
            same(a.glyphs[i].x - a.left, b.glyphs[i].x - b.left);
        same(a.boxLeft - a.left, b.boxLeft - b.left);
        same(a.boxRight - a.left, b.boxRight - b.left);
        same(a.boxTop - a.baseline, b.boxTop - b.baseline);
    }
}

// Widths are the font's advances; a number left of a side ends where the layout's font ends it.
TEST(TextPlacement, WidthsAndTheRightEdgeRule)
{
    const scene::FaceMetrics& face = scene::lessonFont();
    const double unit = 32.0 / face.unitsPerEm; // the numbers' bold 24 points
    const double digit = face.find(U'0')->advance * unit, point = face.find(U'.')->advance * unit;
    struct Case {
        const char* text;
        double width;
        double layoutWidth;
    };
    for (const Case& c : {Case{"6", digit, 17}, Case{"4.5", 2 * digit + point, 42}, Case{"-1", face.find(U'-')->advance * unit + digit, 17}}) {
        const scene::PlacedText t = scene::placeText(number(c.text, 408.5f, 284.5f), 1);
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(t.width, c.width);
        EXPECT_NEAR(t.left + t.width, 408.5 + c.layoutWidth, 0.5);
        EXPECT_EQ(t.glyphs.size(), std::string(c.text).size());
    }
    // A letter keeps its left.
    lesson::Label d = lesson::Board{}.deLetters[lesson::DeEnd::D];
    d.left = 271.5f;
    EXPECT_NEAR(scene::placeText(d, 1).left, 271.5, 0.5);
}

TEST(TextPlacement, CharactersAreReadAsUtf8)
{
    lesson::Label d = lesson::Board{}.deLetters[lesson::DeEnd::D];
    const scene::PlacedText t = scene::placeText(d, 1);
    ASSERT_EQ(t.glyphs.size(), 1u);
    EXPECT_EQ(t.glyphs[0].character, d.text);
    EXPECT_TRUE(scene::missingGlyphs(d.text).empty());

    // A stray byte is one unknown character: it takes room and draws nothing.
    d.text = "A\xff" "B";
    const scene::PlacedText odd = scene::placeText(d, 1);
    ASSERT_EQ(odd.glyphs.size(), 3u);
    EXPECT_GT(odd.glyphs[2].x, odd.glyphs[1].x);
    EXPECT_EQ(scene::missingGlyphs(d.text), U"\uFFFD");
    // The font holds the lesson's own characters only.
    EXPECT_EQ(scene::missingGlyphs("鬱 Ｄ"), U"鬱");
}
