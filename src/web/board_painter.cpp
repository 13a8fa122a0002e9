#include "board_painter.h"

#include "dom.h"
#include "scene/line_centre.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace web {

std::string cssFont(const lesson::FontSpec& font, double pixels)
{
    return std::string(font.bold ? "bold " : "") + std::to_string(pixels) + "px " + kLessonFamily;
}

BoardPainter::BoardPainter(emscripten::val canvas, emscripten::val underlay, emscripten::val overlay,
                           const lesson::Board& board, const lesson::Board& previous)
    : ctx_(std::move(canvas)), underlay_(std::move(underlay)), overlay_(std::move(overlay)), order_(scene::paintOrder(board)),
      previousOrder_(scene::paintOrder(previous)), have_(order_.size()), footprints_(order_.size()),
      visible_(order_.size()), moving_(order_.size()), sprites_(order_.size())
{
    forgetSprites();
}

void BoardPainter::resize(int deviceWidth, int deviceHeight, double scale)
{
    ctx_.resize(deviceWidth, deviceHeight);
    underlay_.resize(deviceWidth, deviceHeight);
    overlay_.resize(deviceWidth, deviceHeight);
    const bool rescaled = scale != scale_;
    scale_ = scale;
    if (rescaled)
        forgetSprites();
    layersValid_ = false;
}

void BoardPainter::forgetSprites()
{
    for (auto& s : sprites_)
        s.clear();
    // Room for some hundreds of labels at the device's resolution.
    atlas_.reset(scale_ > 1 ? 2048 : 1024);
}

const BoardPainter::Sprite& BoardPainter::spriteOf(std::size_t index, const lesson::Label& label)
{
    auto& mine = sprites_[index];
    if (auto it = mine.find(label.text); it != mine.end())
        return it->second;
    // The glyphs' offsets from the text's pen and baseline are the same wherever it stands.
    const scene::PlacedText t = scene::placeText(label, scale_);
    const int width = int(std::lround((t.boxRight - t.boxLeft) * scale_));
    const int height = int(std::lround((t.boxBottom - t.boxTop) * scale_));
    std::optional<SpritePlace> place = atlas_.place(std::max(width, 1), std::max(height, 1));
    if (!place) {
        ++atlasFills_;
        forgetSprites();
        place = atlas_.place(std::max(width, 1), std::max(height, 1));
    }
    const Sprite sprite{place.value(), t.boxLeft - t.left, t.boxTop - t.baseline};
    std::vector<std::string> glyphs;
    std::vector<double> pens;
    for (const scene::PlacedGlyph& g : t.glyphs) {
        glyphs.push_back(g.character);
        pens.push_back(g.x - t.boxLeft);
    }
    atlas_.draw(sprite.place, scale_, fontOf(label.font), glyphs, pens, t.baseline - t.boxTop, label.fore, label.back,
                label.backStyle == lesson::BackStyle::Opaque);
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
    const scene::PlacedText t = scene::placeText(label, scale_);
    return Footprint::box(std::min(t.left, t.boxLeft) - 2, std::min(t.top, t.boxTop) - 2,
                          std::max(t.left + t.width, t.boxRight) + 2, std::max(t.bottom, t.boxBottom) + 2);
}

namespace {

// A moving shape is kept off the layers as far as it may move in the next frames, so that a
// drag does not draw them afresh at every step.
constexpr double kMovingReach = 24;
// Drawing the underlay and the overlay afresh costs about as much as this many shapes drawn
// between them; still shapes left there longer than that are put back in a layer.
constexpr int kRestackWorth = 400;

} // namespace

bool BoardPainter::near(std::size_t k, std::size_t i) const
{
    return meet(moving_[k] ? grown(footprints_[k], kMovingReach) : footprints_[k], footprints_[i]);
}

// A still shape goes in the underlay if every shape below it that it meets is there too, so
// that whatever is drawn above the underlay lies above it in the order as well.
void BoardPainter::restackUnder()
{
    if (pictureBetween_)
        return; // the picture lies under every shape
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (have_[i] == kOver || !visible_[i] || moving_[i])
            continue;
        bool free = true;
        for (std::size_t k = 0; free && k < i; ++k)
            free = !visible_[k] || have_[k] == kUnder || !near(k, i);
        if (free)
            have_[i] = kUnder;
    }
}

// And in the overlay if every shape above it that it meets is there too.
void BoardPainter::restackOver()
{
    for (std::size_t i = order_.size(); i-- > 0;) {
        if (have_[i] == kUnder || !visible_[i] || moving_[i])
            continue;
        bool free = true;
        for (std::size_t k = i + 1; free && k < order_.size(); ++k)
            free = !visible_[k] || have_[k] == kOver || !near(k, i);
        if (free)
            have_[i] = kOver;
    }
}

void BoardPainter::paint(WebPicture& picture, bool pictureChanged, const DeviceRect& dirty)
{
    const std::size_t n = order_.size();
    if (!footprintsKnown_) {
        for (std::size_t i = 0; i < n; ++i)
            std::visit([&](const auto* shape) {
                footprints_[i] = bounds(*shape);
                visible_[i] = shape->visible;
            }, order_[i]);
        footprintsKnown_ = true;
    }
    // While the memo is written the picture changes at every frame: it is then copied onto the
    // board's canvas, under every shape, rather than into the underlay, shown anew each time.
    bool underStale = !layersValid_ || pictureChanged != pictureBetween_, overStale = !layersValid_;
    const bool wasBare = layersValid_ && pictureBetween_ && middleBare_;
    pictureBetween_ = pictureChanged;
    if (!layersValid_)
        std::fill(have_.begin(), have_.end(), kMiddle);

    // A shape that changed is drawn between the layers; a layer that held it as it was is
    // drawn afresh.
    std::fill(moving_.begin(), moving_.end(), 0);
    scene::forEachChange(previousOrder_, order_, [&](std::size_t i, const auto&, const auto& now) {
        moving_[i] = 1;
        footprints_[i] = bounds(now);
        visible_[i] = now.visible;
        underStale |= have_[i] == kUnder;
        overStale |= have_[i] == kOver;
        have_[i] = kMiddle;
    });

    // What lies between the layers must not meet a shape of the underlay above it in the
    // order, nor one of the overlay below it.
    int stillBetween = 0;
    for (std::size_t m = 0; m < n; ++m) {
        if (have_[m] != kMiddle || !visible_[m])
            continue;
        stillBetween += !moving_[m];
        for (std::size_t k = m + 1; !underStale && k < n; ++k)
            underStale = have_[k] == kUnder && meet(footprints_[m], footprints_[k]);
        for (std::size_t k = 0; !overStale && k < m; ++k)
            overStale = have_[k] == kOver && meet(footprints_[m], footprints_[k]);
    }
    restackDebt_ += stillBetween;
    if (restackDebt_ > kRestackWorth)
        underStale = overStale = true;

    for (Layer& layer : have_)
        if ((underStale && layer == kUnder) || (overStale && layer == kOver))
            layer = kMiddle;
    if (underStale)
        restackUnder();
    if (overStale)
        restackOver();
    // Every sprite this frame copies is drawn on the atlas before the first copy: the browser
    // copies the whole atlas before it draws on it while an earlier copy is still pending.
    for (std::size_t i = 0; i < n; ++i)
        if (const auto* const* label = std::get_if<const lesson::Label*>(&order_[i]);
            label && (*label)->visible &&
            (have_[i] == kMiddle || (underStale && have_[i] == kUnder) || (overStale && have_[i] == kOver)))
            spriteOf(i, **label);
    if (underStale) {
        Canvas2D& under = underlay_.canvas();
        if (pictureBetween_)
            under.clear();
        else
            under.copyFrom(picture.context(), 0, 0, under.width(), under.height());
        drawShapes(under, kUnder);
        underlay_.show();
        ++underlayBuilds_;
        restackDebt_ = 0;
    }
    if (overStale) {
        overlay_.canvas().clear();
        drawShapes(overlay_.canvas(), kOver);
        overlay_.show();
        ++overlayBuilds_;
    }
    layersValid_ = true;
    // The board canvas lies between the two and holds only what neither does. Where it held
    // the picture alone and still does, only what the pen changed is copied: the browser then
    // composites that much of the board afresh, not all of it.
    bool bare = true;
    for (std::size_t i = 0; bare && i < n; ++i)
        bare = !(visible_[i] && have_[i] == kMiddle);
    middleBare_ = bare;
    pictureCopied_ = 0;
    if (pictureBetween_ && bare && wasBare) {
        if (!dirty.empty())
            ctx_.copyFrom(picture.context(), dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0);
        pictureCopied_ = dirty.area();
    } else if (pictureBetween_) {
        ctx_.copyFrom(picture.context(), 0, 0, ctx_.width(), ctx_.height());
        pictureCopied_ = (long long)ctx_.width() * ctx_.height();
    } else {
        ctx_.clear();
    }
    drawShapes(ctx_, kMiddle);
    atlas_.endFrame();
}

std::vector<PaintedLabel> BoardPainter::paintedLabels()
{
    std::vector<PaintedLabel> labels;
    for (const scene::ShapeRef& shape : previousOrder_)
        if (const auto* const* label = std::get_if<const lesson::Label*>(&shape); label && (*label)->visible) {
            const scene::PlacedText t = scene::placeText(**label, scale_);
            labels.push_back({(*label)->text, t.left, t.top, t.width, t.bottom - t.top, (*label)->fore});
        }
    return labels;
}

// The visible shapes of one layer, bottom to top.
void BoardPainter::drawShapes(Canvas2D& ctx, Layer layer)
{
    ctx.setTransform(scale_);
    if (layer == kMiddle)
        shapesAbove_ = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        std::visit([&](const auto* shape) {
            if (!shape->visible)
                return;
            if (have_[i] != layer)
                return;
            if (layer == kMiddle)
                ++shapesAbove_;
            if constexpr (std::is_same_v<decltype(shape), const lesson::Line*>) {
                paintLine(ctx, *shape);
            } else {
                paintLabel(ctx, i, *shape);
            }
        }, order_[i]);
    }
}

void BoardPainter::paintLine(Canvas2D& ctx, const lesson::Line& line)
{
    ctx.strokeStyle(line.colour);
    ctx.lineWidth(line.width);
    const bool dotted = line.style == lesson::BorderStyle::Dot;
    ctx.roundCaps(!dotted);
    ctx.lineDash(dotted ? line.width : 0);
    const double centre = scene::lineCentre(line.width);
    ctx.line(line.x1 + centre, line.y1 + centre, line.x2 + centre, line.y2 + centre);
}

// Drawn where the device's pixels fall, so the copy is exact.
void BoardPainter::paintLabel(Canvas2D& ctx, std::size_t index, const lesson::Label& label)
{
    const Sprite& sprite = spriteOf(index, label);
    const scene::PlacedText t = scene::placeText(label, scale_);
    const double x = std::round((t.left + sprite.left) * scale_) / scale_;
    const double y = std::round((t.baseline + sprite.top) * scale_) / scale_;
    ctx.drawSprite(sprite.place, x, y, sprite.place.width / scale_, sprite.place.height / scale_);
}

} // namespace web
