/*
 * Packs text sprites in rows onto one shared canvas and draws each into its place. The canvas is
 * created by the first reset(), which must come before any drawing, and colours come from a table
 * that opening a Canvas2D sets up. Both reset() and draw() flush the queue first, so copies
 * already queued still read the old pixels. Once a frame passes without a new sprite, a bitmap of
 * the atlas is requested, and it serves the copies until the atlas changes again.
 */
#include "sprite_atlas.h"

#include "canvas_2d.h"

#include <emscripten/emscripten.h>

#include <algorithm>

EM_JS(void, web_atlas_reset, (int side), {
    if (!Module.lessonAtlas) {
        const canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(side, side)
                                                              : document.createElement('canvas');
        Module.lessonAtlas = canvas.getContext('2d');
        Module.lessonAtlasVersion = 0;
        Module.lessonAtlasImage = null;
        // The source of the board's copies: a bitmap of the atlas while it keeps still, else
        // the atlas itself. Drawing on the atlas lets the bitmap go first, so that the browser
        // need not keep a copy of the atlas for it.
        Module.lessonAtlasSource = () => Module.lessonAtlasImage || Module.lessonAtlas.canvas;
        Module.lessonAtlasChanging = () => {
            ++Module.lessonAtlasVersion;
            if (Module.lessonAtlasImage) {
                Module.lessonAtlasImage.close();
                Module.lessonAtlasImage = null;
            }
        };
    }
    Module.lessonAtlasChanging();
    const canvas = Module.lessonAtlas.canvas;
    if (canvas.width !== side || canvas.height !== side) {
        // Setting a size also clears the canvas. At an unchanged size the old pixels remain, and
        // each draw clears its own place instead.
        canvas.width = side;
        canvas.height = side;
    }
});
// The bitmap arrives later. The version taken beforehand shows whether the atlas has changed
// since, and a stale or second bitmap is closed unused.
EM_JS(void, web_atlas_settle, (), {
    if (Module.lessonAtlasImage || typeof createImageBitmap === 'undefined')
        return;
    const version = Module.lessonAtlasVersion;
    createImageBitmap(Module.lessonAtlas.canvas).then((image) => {
        if (version === Module.lessonAtlasVersion && !Module.lessonAtlasImage)
            Module.lessonAtlasImage = image;
        else
            image.close();
    }, () => {});
});
// The clip keeps glyphs that overhang their place off the neighbouring sprites. Pens are matched
// to glyphs by index, so there must be at least as many pens as glyphs.
EM_JS(void, web_atlas_draw, (int px, int py, int pw, int ph, double scale, const char* font, const char* glyphs,
                             const double* pens, double y, int fore, int back, int opaque), {
    Module.lessonAtlasChanging();
    const c = Module.lessonAtlas;
    const css = Module.lessonColour;
    c.font = UTF8ToString(font); // before save(), so that restore() keeps it for the next text
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(px, py, pw, ph);
    if (opaque) {
        c.fillStyle = css(back);
        c.fillRect(px, py, pw, ph);
    }
    c.beginPath();
    c.rect(px, py, pw, ph);
    c.clip();
    c.setTransform(scale, 0, 0, scale, px, py);
    c.fillStyle = css(fore);
    UTF8ToString(glyphs).split('\n').forEach((g, i) => c.fillText(g, HEAPF64[(pens >> 3) + i], y));
    c.restore();
});

namespace web {

void SpriteAtlas::reset(int side)
{
    flushDrawing(); // copies queued from the atlas as it was
    side_ = side;
    rowX_ = rowY_ = rowHeight_ = 0;
    still_ = false;
    web_atlas_reset(side);
}

std::optional<SpritePlace> SpriteAtlas::place(int width, int height)
{
    // A sprite that doesn't fit the row starts a new one below the row's tallest sprite. With a
    // side of 100 and 80 used, a width of 30 moves down, while 20 still fits.
    if (rowX_ + width > side_) {
        rowY_ += rowHeight_;
        rowX_ = rowHeight_ = 0;
    }
    // A sprite wider than the atlas is refused even when it is empty, so a reset alone can't make
    // room for it.
    if (width > side_ || rowY_ + height > side_)
        return std::nullopt;
    const SpritePlace p{rowX_, rowY_, width, height};
    rowX_ += width;
    rowHeight_ = std::max(rowHeight_, height);
    return p;
}

void SpriteAtlas::draw(const SpritePlace& p, double scale, const std::string& font, const std::vector<std::string>& glyphs,
                       const std::vector<double>& pens, double y, lesson::Colour fore, lesson::Colour back, bool opaque)
{
    flushDrawing();
    drawnThisFrame_ = true;
    still_ = false;
    std::string joined; // no caption holds a line break
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        joined += (i ? "\n" : "") + glyphs[i];
    web_atlas_draw(p.x, p.y, p.width, p.height, scale, font.c_str(), joined.c_str(), pens.data(), y, packedColour(fore),
                   packedColour(back), opaque);
}

void SpriteAtlas::endFrame()
{
    // The flag limits this to one request per still stretch; the next draw or reset lowers it.
    if (!drawnThisFrame_ && !still_) {
        web_atlas_settle();
        still_ = true;
    }
    drawnThisFrame_ = false;
}

} // namespace web
