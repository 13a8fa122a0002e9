#include "board_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace window {

namespace {

lesson::Button buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return lesson::Button::Left;
    case Qt::RightButton: return lesson::Button::Right;
    default: return lesson::Button::Other;
    }
}

// The translation, in widget pixels of the given scale, that moves a device offset onto the
// nearest whole pixel exactly: the copies need whole pixels, and text rounds its place from it.
qreal toWholePixel(qreal offset, qreal scale)
{
    const qreal to = std::round(offset);
    qreal by = (to - offset) / scale;
    for (int i = 0; i < 64 && by * scale + offset != to; ++i)
        by = std::nextafter(by, by * scale + offset < to ? qInf() : -qInf());
    return by;
}

} // namespace

BoardView::BoardView(lesson::Lesson& lesson, ImagePicture& picture, std::function<void()> afterHandler,
                     QWidget* parent)
    : QWidget(parent), lesson_(lesson), picture_(picture), afterHandler_(std::move(afterHandler)),
      painted_(lesson.board), order_(scene::paintOrder(lesson.board)), paintedOrder_(scene::paintOrder(painted_)),
      baked_(order_.size()), access_(lesson, *this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // memo mode needs moves with no button held
    // Qt makes mouse input only of a touch's first finger, until every finger is up, and the
    // mouse's own moves then end the drag: the board takes the fingers itself.
    setAttribute(Qt::WA_AcceptTouchEvents);
    wholeLines_.resize(paintedOrder_.size());
    for (std::size_t i = 0; i < paintedOrder_.size(); ++i)
        if (const auto* line = std::get_if<const lesson::Line*>(&paintedOrder_[i]))
            wholeLines_[i] = **line;
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &BoardView::flushFrame);
}

qint64 BoardView::frameNanoseconds() const
{
    const qreal rate = screen() ? screen()->refreshRate() : 60;
    return qint64(1e9 / std::clamp(rate > 0 ? rate : 60, qreal(24), qreal(240)));
}

void BoardView::setScale(qreal scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    update();
}

void BoardView::refresh()
{
    access_.tell();
    pending_ = true;
    if (frameTimer_.isActive())
        return;
    // A first change after a quiet spell is painted at once; those that follow it within a
    // frame wait for the frame's end.
    const qint64 wait = lastFlush_.isValid() ? frameNanoseconds() - lastFlush_.nsecsElapsed() : 0;
    if (wait <= 0)
        flushFrame();
    else
        frameTimer_.start(int((wait + 999'999) / 1'000'000));
}

void BoardView::flushFrame()
{
    takeChanges();
    if (owed_.isEmpty())
        return;
    frameTimer_.stop();
    lastFlush_.start();
    update(std::exchange(owed_, QRegion()));
}

void BoardView::takeChanges()
{
    if (!pending_)
        return;
    pending_ = false;
    // Shapes and the picture tell in board pixels what they cover; the tiles are the widget's.
    DirtyTiles dirty(size(), devicePixelRatioF(), scale_);
    const QRegion pictureDirty = picture_.takeDirty();
    dirty.add(pictureDirty);
    std::size_t firstChanged = order_.size();
    scene::forEachChange(paintedOrder_, order_, [&](std::size_t i, const auto& before, const auto& after) {
        firstChanged = std::min(firstChanged, i);
        if constexpr (std::is_same_v<std::decay_t<decltype(after)>, lesson::Line>)
            shapes_.addChange(dirty, before, after, wholeLines_[i]);
        else
            shapes_.addChange(dirty, before, after);
    });
    painted_ = lesson_.board;

    // A drag moves the same shapes step after step; what lies below them stays baked.
    const std::size_t baked = lesson_.state.drag != lesson::Drag::None ? std::min(baked_, firstChanged) : order_.size();
    if (baked != baked_ || (baked < order_.size() && !pictureDirty.isEmpty()))
        underlayStale_ = baked < order_.size();
    baked_ = baked;

    QRegion region = dirty.region();
    // A drag or a pen stroke repaints strips, cutting lines where they cross them; when it
    // ends, the board is painted whole once, so that at rest it is what a fresh paint of it
    // gives, to the pixel.
    const bool dragging = lesson_.state.drag != lesson::Drag::None || lesson_.state.penDown;
    if (dragged_ && !dragging)
        region = rect();
    dragged_ = dragging;
    if (!region.isEmpty())
        owed_ = owed_.isEmpty() ? std::move(region) : owed_.united(region);
}

void BoardView::paintShapes(QPainter& p, std::size_t first, std::size_t end, std::span<const QRect> rects,
                            const QRectF& area) const
{
    for (std::size_t i = first; i < end; ++i)
        std::visit([&](const auto* shape) {
            if (shape->visible && shapes_.bounds(*shape).intersects(area))
                shapes_.paint(p, *shape, rects);
        }, order_[i]);
}

void BoardView::renderUnderlay()
{
    underlay_ = picture_.image().copy();
    QPainter p(&underlay_);
    paintInBoardPixels(p, underlay_);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all(QPoint(0, 0), picture_.boardSize());
    paintShapes(p, 0, baked_, std::span<const QRect>(&all, 1), all);
    underlayStale_ = false;
}

void BoardView::paintEvent(QPaintEvent* event)
{
    // A paint shows the lesson as it is now, also one that comes before the frame (a grab, an
    // expose, or a move handled between the frame's update and its paint); what it does not
    // cover waits for the next frame.
    takeChanges();
    // Drawn again, not resampled, when the scale or the screen's ratio changes.
    picture_.setResolution(scale_ * devicePixelRatioF());
    const bool cached = baked_ < order_.size();
    if (cached && (underlayStale_ || underlay_.devicePixelRatio() != picture_.image().devicePixelRatio()))
        renderUnderlay();
    const QImage& base = cached ? underlay_ : picture_.image();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At a ratio such as 1.25 the board's corner falls between device pixels. The board is drawn
    // from the pixel where Qt's clip starts, as a browser places a canvas, so that the pictures
    // are copied pixel for pixel, not resampled half a pixel off: that blurred the figure while
    // a drag went on, and left traces of the moving shapes along the strips' edges.
    const QTransform device = p.deviceTransform();
    p.translate(toWholePixel(device.dx(), device.m11()), toWholePixel(device.dy(), device.m22()));
    // Image pixels per widget pixel: the device pixel ratio, unless the picture's size is bounded.
    qreal ratio = base.devicePixelRatio() / scale_;
    if (qFuzzyCompare(ratio, devicePixelRatioF()))
        ratio = devicePixelRatioF(); // exactly, so each rectangle is a plain copy of device pixels
    const QRegion& region = event->region();
    if (!copyRows(p, base, region, ratio))
        for (const QRect& r : region)
            p.drawImage(QRectF(r), base, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));

    // The shapes in board pixels, through the scale.
    boardRects_.clear();
    for (const QRect& r : region)
        boardRects_.push_back(toBoard(r));
    if (scale_ != 1)
        p.scale(scale_, scale_);
    // A drag's last paint is whole and at rest, so it draws the captions' outlines again.
    shapes_.setQuickText(dragged_ && !(region.rectCount() == 1 && region.boundingRect().contains(rect())));
    paintShapes(p, cached ? baked_ : 0, order_.size(), boardRects_, toBoard(event->rect()));
    shapes_.setQuickText(false);
}

// The painter blends an image through a clip of many rectangles span by span; where the
// picture's pixels are the device's one for one, its rows are copied straight in instead,
// over the device pixels the painter's clip holds, those the shapes are then drawn over.
bool BoardView::copyRows(QPainter& p, const QImage& base, const QRegion& region, qreal ratio)
{
    auto* device = dynamic_cast<QImage*>(p.paintEngine()->paintDevice());
    const QTransform t = p.deviceTransform();
    const bool samePixels = base.format() == QImage::Format_RGB32 &&
                            (device && (device->format() == QImage::Format_RGB32 ||
                                        device->format() == QImage::Format_ARGB32_Premultiplied));
    const auto whole = [](qreal v) { return v == std::round(v); };
    if (!samePixels || t.type() > QTransform::TxScale || t.m11() != ratio || t.m22() != ratio ||
        !whole(t.dx()) || !whole(t.dy()))
        return false;
    // The clip in device pixels: Qt's own, or the region's where it sets none (a grab's).
    QRegion clip = p.paintEngine()->systemClip();
    if (clip.isEmpty()) {
        if (!whole(ratio))
            return false;
        clip = t.map(region);
    }
    const int dx = int(t.dx()), dy = int(t.dy());
    const QRect onBase = base.rect().translated(dx, dy) & device->rect();
    uchar* const to = device->bits();
    const qsizetype toStride = device->bytesPerLine();
    for (const QRect& r : clip) {
        const QRect at = r & onBase;
        for (int y = at.top(); y <= at.bottom(); ++y)
            std::memcpy(to + y * toStride + at.left() * 4, base.constScanLine(y - dy) + (at.left() - dx) * 4,
                        std::size_t(at.width()) * 4);
    }
    return true;
}

QRect BoardView::toBoard(const QRect& widget) const
{
    return QRectF(QPointF(widget.topLeft()) / scale_, QSizeF(widget.size()) / scale_).toAlignedRect();
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    if (finger_)
        return; // a finger holds the board
    access_.drop(); // the pointer takes over from a held key
    access_.setPointerHeld(true);
    const QPointF at = event->position() / scale_;
    lesson_.pointerPressed(buttonOf(event->button()), float(at.x()), float(at.y()));
    afterHandler_();
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    // What a key or a finger holds follows it, not a mouse that passes with no button down (a
    // press would have taken it over).
    if (access_.holding() || finger_)
        return;
    // A release the window never got (it was minimised while the button came up) is taken at
    // the first move with no button down, so that nothing follows the bare pointer.
    if (access_.pointerHeld() && event->buttons() == Qt::NoButton) {
        mouseReleaseEvent(event);
        return;
    }
    const QPointF at = event->position() / scale_;
    // A hover changes nothing to sync or to compare.
    if (lesson_.pointerMoved(float(at.x()), float(at.y())))
        afterHandler_();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (finger_)
        return;
    access_.setPointerHeld(event->buttons() != Qt::NoButton);
    lesson_.pointerReleased();
    afterHandler_();
}

void BoardView::touchEvent(QTouchEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        if (std::exchange(finger_, std::nullopt)) {
            access_.setPointerHeld(false);
            lesson_.pointerReleased();
            afterHandler_();
        }
        return;
    }
    for (const QEventPoint& point : event->points()) {
        const QPointF at = point.position() / scale_;
        switch (point.state()) {
        case QEventPoint::Pressed:
            // Another finger while one drags, or a finger while the mouse does, is ignored.
            if (finger_ || access_.pointerHeld())
                break;
            finger_ = point.id();
            setFocus(Qt::MouseFocusReason); // as a click gives it
            access_.drop();
            access_.setPointerHeld(true);
            lesson_.pointerPressed(lesson::Button::Left, float(at.x()), float(at.y()));
            afterHandler_();
            break;
        case QEventPoint::Updated:
            if (finger_ == point.id() && lesson_.pointerMoved(float(at.x()), float(at.y())))
                afterHandler_();
            break;
        case QEventPoint::Released:
            if (finger_ != point.id())
                break;
            finger_.reset();
            access_.setPointerHeld(false);
            lesson_.pointerReleased();
            afterHandler_();
            break;
        default: break;
        }
    }
}

bool BoardView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // A touchpad's fingers are not on the board: Qt gives them as scrolls and gestures.
        if (static_cast<QTouchEvent*>(event)->device()->type() != QInputDevice::DeviceType::TouchScreen)
            break;
        touchEvent(static_cast<QTouchEvent*>(event));
        event->accept();
        return true;
    default: break;
    }
    // Esc leaves full screen, unless it lays down a copy held by the keys.
    if (event->type() == QEvent::ShortcutOverride && access_.takes(*static_cast<QKeyEvent*>(event), true)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void BoardView::keyPressEvent(QKeyEvent* event)
{
    if (access_.key(*event, true))
        afterHandler_();
    else
        event->ignore(); // on to the window
}

void BoardView::keyReleaseEvent(QKeyEvent* event)
{
    if (access_.key(*event, true))
        afterHandler_();
    else
        event->ignore();
}

bool BoardView::windowKey(QKeyEvent* event)
{
    if (!access_.key(*event, false))
        return false;
    afterHandler_();
    return true;
}

void BoardView::dropKeys()
{
    access_.drop();
    afterHandler_();
}

void BoardView::focusOutEvent(QFocusEvent* event)
{
    dropKeys();
    QWidget::focusOutEvent(event);
}

} // namespace window
