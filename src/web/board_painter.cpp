#include "board_painter.h"

#include "dom.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace web {

std::string cssFont(const lesson::FontSpec& font, double pixels)
{
    return std::string(font.bold ? "bold " : "") + std::to_string(pixels) + "px " + kGothicFamilies;
}

BoardPainter::BoardPainter(emscripten::val canvas, emscripten::val underlay, emscripten::val overlay,
                           const lesson::Board& board, const lesson::Board& previous)
    : ctx_(std::move(canvas)), underlay_(std::move(underlay)), overlay_(std::move(overlay)), order_(scene::paintOrder(board)),
      previousOrder_(scene::paintOrder(previous)), want_(order_.size()), have_(order_.size()), mayUnder_(order_.size()), mayOver_(order_.size()), sprites_(order_.size())
{
    resetSprites();
}

void BoardPainter::resize(int deviceWidth, int deviceHeight, double scale)
{
    ctx_.resize(deviceWidth, deviceHeight);
    underlay_.resize(deviceWidth, deviceHeight);
    overlay_.resize(deviceWidth, deviceHeight);
    if (scale != scale_) {
        for (auto& s : sprites_)
            s.clear();
        spriteCount_ = 0;
        resetSprites();
    }
    scale_ = scale;
    layersValid_ = false;
}

const TextMetrics& BoardPainter::metricsOf(const lesson::Label& label)
{
    auto font = std::find_if(metrics_.begin(), metrics_.end(), [&](const auto& f) { return f.first == label.font; });
    if (font == metrics_.end()) {
        metrics_.emplace_back(label.font, std::unordered_map<std::string, TextMetrics>{});
        font = metrics_.end() - 1;
    }
    auto& texts = font->second;
    if (auto it = texts.find(label.text); it != texts.end())
        return it->second;
    if (texts.size() > 4096) // a drag far off the board meets ever new lengths
        texts.clear();
    return texts.emplace(label.text, ctx_.measure(fontOf(label.font), label.text)).first->second;
}

const BoardPainter::Sprite& BoardPainter::spriteOf(std::size_t index, const lesson::Label& label)
{
    auto& mine = sprites_[index];
    if (auto it = mine.find(label.text); it != mine.end())
        return it->second;
    if (spriteCount_ >= 1024) {
        for (auto& s : sprites_)
            s.clear();
        spriteCount_ = 0;
        resetSprites();
    }
    const TextMetrics& m = metricsOf(label);
    const double x0 = std::min(0.0, m.inkLeft) - 2, y0 = std::min(0.0, m.inkTop) - 2;
    const double x1 = std::max(m.width, m.inkRight) + 2, y1 = std::max(m.height, m.inkBottom) + 2;
    const Sprite sprite{spriteCount_++, x0, y0, int(std::ceil((x1 - x0) * scale_)) + 1,
                        int(std::ceil((y1 - y0) * scale_)) + 1};
    // An opaque box hides what lies under the glyphs only, so a number beside a side never
    // takes a bite out of it.
    const bool opaque = label.backStyle == lesson::BackStyle::Opaque;
    makeSprite(sprite.id, sprite.width, sprite.height, scale_, fontOf(label.font), label.text, -x0, m.ascent - y0,
               label.fore, label.back, m.inkLeft - 1 - x0, m.inkTop - 1 - y0, opaque ? m.inkRight - m.inkLeft + 2 : 0,
               m.inkBottom - m.inkTop + 2);
    return mine.emplace(label.text, sprite).first->second;
}

const std::string& BoardPainter::fontOf(const lesson::FontSpec* font)
{
    auto it = fonts_.find(font);
    if (it == fonts_.end()) {
        const lesson::FontSpec face = font ? *font : lesson::FontSpec{};
        it = fonts_.emplace(font, cssFont(face, face.pixelSize())).first;
    }
    return it->second;
}

Footprint BoardPainter::bounds(const lesson::Line& line) const
{
    return Footprint::line(line.x1, line.y1, line.x2, line.y2, line.width / 2.0 + 2);
}

Footprint BoardPainter::bounds(const lesson::Label& label)
{
    const TextMetrics& m = metricsOf(label);
    const double left = scene::textLeft(label, m.width);
    return Footprint::box(left + std::min(0.0, m.inkLeft) - 2, label.top + std::min(0.0, m.inkTop) - 2,
                          left + std::max(m.width, m.inkRight) + 2, label.top + std::max(m.height, m.inkBottom) + 2);
}

void BoardPainter::paint(WebPicture& picture, bool pictureChanged)
{
    // Which shapes changed since the last frame, and where they were and are.
    changed_.clear();
    changedAt_.clear();
    scene::forEachChange(previousOrder_, order_, [&](std::size_t i, const auto& before, const auto& now) {
        if (before.visible) {
            changed_.push_back(bounds(before));
            changedAt_.push_back(i);
        }
        if (now.visible) {
            changed_.push_back(bounds(now));
            changedAt_.push_back(i);
        }
    });

    // A shape that did not change keeps still in the underlay if no changed shape below it
    // meets it, or in the overlay if none above it does: either way the changed shapes, drawn
    // between them, land where the stacking order puts them. With nothing changed (the picture
    // only, or a new size) every shape is in the underlay.
    for (std::size_t i = 0, c = 0; i < order_.size(); ++i) {
        while (c < changedAt_.size() && changedAt_[c] < i)
            ++c;
        const bool changed = c < changedAt_.size() && changedAt_[c] == i;
        bool under = false, over = false;
        std::visit([&](const auto* shape) {
            if (!shape->visible || changed)
                return;
            const Footprint mine = bounds(*shape);
            under = over = true;
            for (std::size_t k = 0; k < changedAt_.size(); ++k) {
                bool& free = changedAt_[k] < i ? under : over;
                if (free && meet(changed_[k], mine))
                    free = false;
            }
        }, order_[i]);
        want_[i] = under ? kUnder : over ? kOver : kMiddle;
        mayUnder_[i] = under;
        mayOver_[i] = over;
    }
    // The underlay and the overlay stay while all they hold may still be held there and they
    // lack little of what they could hold: drawing them afresh costs a whole paint.
    bool holds = layersValid_ && !pictureChanged;
    int missing = 0;
    for (std::size_t i = 0; holds && i < want_.size(); ++i) {
        holds = (have_[i] != kUnder || mayUnder_[i]) && (have_[i] != kOver || mayOver_[i]);
        missing += have_[i] == kMiddle && want_[i] != kMiddle;
    }
    if (!holds || missing >= 4) {
        have_ = want_;
        underlay_.copyFrom(picture.context(), 0, 0, underlay_.width(), underlay_.height());
        drawShapes(underlay_, kUnder);
        overlay_.clear();
        drawShapes(overlay_, kOver);
        layersValid_ = true;
        ++underlayBuilds_;
    }
    // The board canvas lies between the two and holds only what neither does.
    ctx_.clear();
    drawShapes(ctx_, kMiddle);
}

// The visible shapes of one layer, bottom to top.
void BoardPainter::drawShapes(Canvas2D& ctx, Layer layer)
{
    ctx.setTransform(scale_);
    if (layer == kMiddle) {
        labels_.clear();
        shapesAbove_ = 0;
    }
    for (std::size_t i = 0; i < order_.size(); ++i) {
        std::visit([&](const auto* shape) {
            if (!shape->visible)
                return;
            if constexpr (std::is_same_v<decltype(shape), const lesson::Label*>) {
                if (layer == kMiddle) { // every label shown, whatever its layer
                    const TextMetrics& m = metricsOf(*shape);
                    labels_.push_back({shape->text, scene::textLeft(*shape, m.width), shape->top, m.width, m.height,
                                       shape->fore});
                }
            }
            if (have_[i] != layer)
                return;
            if (layer == kMiddle)
                ++shapesAbove_;
            if constexpr (std::is_same_v<decltype(shape), const lesson::Line*>) {
                paintLine(ctx, *shape);
            } else {
                strokePending(ctx);
                paintLabel(ctx, i, *shape);
            }
        }, order_[i]);
    }
    strokePending(ctx);
}

void BoardPainter::strokePending(Canvas2D& ctx)
{
    if (pending_.empty())
        return;
    ctx.strokeStyle(pen_.colour);
    ctx.lineWidth(pen_.width);
    const bool dotted = pen_.style == lesson::BorderStyle::Dot;
    ctx.roundCaps(!dotted);
    ctx.lineDash(dotted ? pen_.width : 0);
    ctx.polyline(pending_);
    pending_.clear();
}

void BoardPainter::paintLine(Canvas2D& ctx, const lesson::Line& line)
{
    const Pen pen{line.colour, line.width, line.style};
    if (!(pen == pen_))
        strokePending(ctx);
    pen_ = pen;
    pending_.insert(pending_.end(), {line.x1, line.y1, line.x2, line.y2});
}

// Drawn where the device's pixels fall, so the copy is exact.
void BoardPainter::paintLabel(Canvas2D& ctx, std::size_t index, const lesson::Label& label)
{
    const Sprite& sprite = spriteOf(index, label);
    const double left = scene::textLeft(label, metricsOf(label).width);
    const double x = std::round((left + sprite.left) * scale_) / scale_;
    const double y = std::round((label.top + sprite.top) * scale_) / scale_;
    ctx.drawSprite(sprite.id, x, y, sprite.width / scale_, sprite.height / scale_);
}

} // namespace web
