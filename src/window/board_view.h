#pragma once

#include "board_access.h"
#include "image_picture.h"
#include "lesson/lesson.h"
#include "scene/paint_order.h"
#include "shape_painter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

class QTouchEvent;

namespace window {

// The board: paints the persistent picture, then every visible shape above it, and turns
// pointer input into the lesson's pointer handlers.
class BoardView final : public QWidget {
public:
    BoardView(lesson::Lesson& lesson, ImagePicture& picture, std::function<void()> afterHandler,
              QWidget* parent);

    // Repaints what the handlers changed since the last frame: where changed shapes were and
    // are, and what changed in the picture. The lesson has handled every event already; the
    // paint waits for the display's next frame, so a fast pointer costs one paint a frame.
    // A screen reader is told what changed at once.
    void refresh();
    // A key that reached the window with the focus elsewhere: true when the board took it.
    bool windowKey(QKeyEvent* event);
    // Ends what a key holds, as its release would: the window lost the keyboard.
    void dropKeys();
    // A control used while a mouse button or a finger holds the board ended the drag as its
    // release would: the keys work again, as on the page, though the button or finger is still down.
    void releasePointer()
    {
        access_.setPointerHeld(false);
        finger_.reset();
    }
    // Hands what is pending to Qt's repaint now, without waiting for the frame.
    void flushFrame();

    // Board pixels to widget pixels: the window scales its whole content by this.
    qreal scale() const { return scale_; }
    void setScale(qreal scale);

    QRectF bounds(const lesson::Line& line) const { return shapes_.bounds(line); }
    QRectF bounds(const lesson::Label& label) const { return shapes_.bounds(label); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    using ShapeRef = scene::ShapeRef;
    // Shapes [first, end) of the paint order, where they meet rects.
    void paintShapes(QPainter& p, std::size_t first, std::size_t end, std::span<const QRect> rects,
                     const QRectF& area) const;
    void renderUnderlay();
    qint64 frameNanoseconds() const;
    // Compares the board with what was last taken and marks what changed as owed.
    void takeChanges();
    static bool copyRows(QPainter& p, const QImage& base, const QRegion& region, qreal ratio);
    QRect toBoard(const QRect& widget) const;
    void touchEvent(QTouchEvent* event);

    lesson::Lesson& lesson_;
    ImagePicture& picture_;
    std::function<void()> afterHandler_;
    ShapePainter shapes_;
    lesson::Board painted_; // the shapes as last scheduled for painting
    std::vector<ShapeRef> order_;        // lesson_.board's shapes, bottom to top
    std::vector<ShapeRef> paintedOrder_; // painted_'s, in the same order
    std::vector<lesson::Line> wholeLines_; // by place in the order: each line as last painted whole
    // While something is dragged, the picture with the shapes below the first one that moves
    // is kept here, so each step paints only what moves over it.
    QImage underlay_;
    std::size_t baked_;          // how many of order_ the underlay holds; all: none in use
    bool underlayStale_ = false;
    qreal scale_ = 1;
    std::vector<QRect> boardRects_; // scratch of paintEvent
    bool pending_ = false;  // handlers ran since the changes were last taken
    QRegion owed_;          // taken, not yet handed to Qt's repaint
    bool dragged_ = false;  // a drag was going on when the changes were last taken
    QTimer frameTimer_;     // to the next frame, while something is pending
    QElapsedTimer lastFlush_;
    BoardAccess access_;
    // The finger the board follows, as the page does: the first to press, until it is lifted.
    std::optional<int> finger_;
};

} // namespace window
