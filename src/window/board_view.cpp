#include "board_view.h"

#include "qt_lesson.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

namespace window {

namespace {

std::int16_t buttonCode(Qt::MouseButtons buttons)
{
    std::int16_t code = 0;
    if (buttons & Qt::LeftButton)
        code |= lesson::kLeftButton;
    if (buttons & Qt::RightButton)
        code |= lesson::kRightButton;
    if (buttons & Qt::MiddleButton)
        code |= lesson::kMiddleButton;
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        code |= 8; // any other button
    return code;
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    std::int16_t code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Opaque boxes go under the lines, so a number next to a side never cuts the side;
// transparent letters go above them.
int layerOf(const lesson::Label& label)
{
    return label.Back == lesson::BackStyle::Opaque ? 0 : 2;
}

int layerOf(const lesson::Line&)
{
    return 1;
}

} // namespace

BoardView::BoardView(lesson::Lesson& lesson, ImagePicture& picture, std::function<void()> afterHandler,
                     QWidget* parent)
    : QWidget(parent), lesson_(lesson), picture_(picture), afterHandler_(std::move(afterHandler)),
      painted_(lesson.board)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // memo mode needs moves with no button held
}

const BoardView::FontEntry& BoardView::fontEntry(const lesson::FontSpec* spec) const
{
    for (const auto& [key, entry] : fonts_)
        if (key == spec)
            return entry;
    const QFont font = fontFor(spec ? *spec : lesson::FontSpec{});
    fonts_.emplace_back(spec, FontEntry{font, QFontMetricsF(font), {}});
    return fonts_.back().second;
}

QSizeF BoardView::labelSize(const lesson::Label& label) const
{
    const FontEntry& f = fontEntry(label.Font);
    auto it = f.widths.find(label.Caption);
    if (it == f.widths.end())
        it = f.widths.emplace(label.Caption, f.metrics.horizontalAdvance(QString::fromStdString(label.Caption))).first;
    return {it->second, f.metrics.height()};
}

QRectF BoardView::bounds(const lesson::Line& line) const
{
    const qreal reach = line.BorderWidth / 2.0 + 2;
    return QRectF(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2))
        .normalized()
        .adjusted(-reach, -reach, reach, reach);
}

QRectF BoardView::bounds(const lesson::Label& label) const
{
    return QRectF(QPointF(label.Left, label.Top), labelSize(label)).adjusted(-1, -1, 1, 1);
}

void BoardView::refresh()
{
    QRegion dirty = picture_.takeDirty();
    lesson::forEachShapePair(painted_, lesson_.board, [&](const auto& before, const auto& after) {
        if (before == after)
            return;
        if (before.Visible)
            dirty += bounds(before).toAlignedRect();
        if (after.Visible)
            dirty += bounds(after).toAlignedRect();
    });
    painted_ = lesson_.board;
    if (!dirty.isEmpty())
        update(dirty);
}

void BoardView::paintShape(QPainter& p, const lesson::Line& line) const
{
    const Qt::PenStyle style = line.Style == lesson::BorderStyle::Dot ? Qt::DotLine : Qt::SolidLine;
    p.setPen(QPen(toQColor(line.BorderColor), line.BorderWidth, style, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2));
}

void BoardView::paintShape(QPainter& p, const lesson::Label& label) const
{
    const FontEntry& f = fontEntry(label.Font);
    const QRectF box(QPointF(label.Left, label.Top), labelSize(label));
    if (label.Back == lesson::BackStyle::Opaque)
        p.fillRect(box, toQColor(label.BackColor));
    p.setFont(f.font);
    p.setPen(toQColor(label.ForeColor));
    p.drawText(QPointF(label.Left, label.Top + f.metrics.ascent()), QString::fromStdString(label.Caption));
}

void BoardView::paintEvent(QPaintEvent* event)
{
    picture_.matchDevicePixelRatio(devicePixelRatioF());
    QPainter p(this);
    const QImage& image = picture_.image();
    const qreal ratio = image.devicePixelRatio();
    for (const QRect& r : event->region())
        p.drawImage(r, image, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = event->rect();
    for (int layer = 0; layer < 3; ++layer)
        lesson::forEachShape(lesson_.board, [&](const auto& shape) {
            if (layerOf(shape) == layer && shape.Visible && bounds(shape).intersects(area))
                paintShape(p, shape);
        });
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    lesson_.gamen_MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    afterHandler_();
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    lesson_.gamen_MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    afterHandler_();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    lesson_.gamen_MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    afterHandler_();
}

} // namespace window
