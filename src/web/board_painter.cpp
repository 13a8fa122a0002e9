#include "board_painter.h"

namespace web {

std::string cssFont(const lesson::FontSpec& font, double pixels)
{
    return std::string(font.bold ? "bold " : "") + std::to_string(pixels) + "px " + kGothicFamilies;
}

BoardPainter::BoardPainter(emscripten::val canvas, const lesson::Board& board)
    : ctx_(std::move(canvas)), board_(board), order_(stackingOrder(board))
{
}

void BoardPainter::resize(int deviceWidth, int deviceHeight, double scale)
{
    ctx_.resize(deviceWidth, deviceHeight);
    scale_ = scale;
}

const std::string& BoardPainter::fontOf(const lesson::FontSpec* font)
{
    auto it = fonts_.find(font);
    if (it == fonts_.end())
        it = fonts_.emplace(font, cssFont(font ? *font : lesson::FontSpec{}, (font ? *font : lesson::FontSpec{}).pixelSize())).first;
    return it->second;
}

void BoardPainter::paint(WebPicture& picture)
{
    ctx_.setTransform(1);
    ctx_.drawImage(picture.canvas(), 0, 0, ctx_.width(), ctx_.height(), 0, 0, ctx_.width(), ctx_.height());
    ctx_.setTransform(scale_);
    labels_.clear();
    for (const ShapeRef& shape : order_) {
        if (const auto* line = std::get_if<const lesson::Line*>(&shape)) {
            if ((*line)->visible)
                paintLine(**line);
        } else if (const auto* label = std::get_if<const lesson::Label*>(&shape); (*label)->visible) {
            strokePending();
            paintLabel(**label);
        }
    }
    strokePending();
}

void BoardPainter::strokePending()
{
    if (pending_.empty())
        return;
    ctx_.strokeStyle(pen_.colour);
    ctx_.lineWidth(pen_.width);
    const bool dotted = pen_.style == lesson::BorderStyle::Dot;
    ctx_.lineCap(dotted ? "butt" : "round");
    ctx_.lineDash(dotted ? pen_.width : 0);
    ctx_.polyline(pending_);
    pending_.clear();
}

void BoardPainter::paintLine(const lesson::Line& line)
{
    const Pen pen{line.colour, line.width, line.style};
    if (!(pen == pen_))
        strokePending();
    pen_ = pen;
    pending_.insert(pending_.end(), {line.x1, line.y1, line.x2, line.y2});
}

void BoardPainter::paintLabel(const lesson::Label& label)
{
    ctx_.font(fontOf(label.font));
    const TextMetrics& m = ctx_.measure(label.text);
    const double left = textLeft(board_, label, m.width);
    if (label.backStyle == lesson::BackStyle::Opaque) {
        // The box hides what lies under the glyphs only, so a number beside a side never
        // takes a bite out of it.
        ctx_.fillStyle(label.back);
        ctx_.fillRect(left + m.inkLeft - 1, label.top + m.inkTop - 1, m.inkRight - m.inkLeft + 2,
                      m.inkBottom - m.inkTop + 2);
    }
    ctx_.fillStyle(label.fore);
    ctx_.fillText(label.text, left, label.top + m.ascent);
    labels_.push_back({label.text, left, label.top, m.width, m.height, label.fore});
}

} // namespace web
