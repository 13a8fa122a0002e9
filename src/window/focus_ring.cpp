/*
 * Keeps a black frame around the widget that has the keyboard focus, as an overlay child of the
 * window. A focus change moves the event filter to the new target; that change and the target's
 * later moves, resizes, shows and hides all end in place(), which fits the ring or hides it.
 */
#include "focus_ring.h"

#include "content_scale.h"
#include "lesson/layout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr int kDesignedWidth = 3;
const QColor kRingColour(0, 0, 0);

} // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused)
{
    if (around_)
        around_->removeEventFilter(this);
    around_ = nullptr;
    // Focus in another window, on the window itself or nowhere leaves no target, and place() then
    // hides the ring.
    if (focused && focused->window() == parentWidget() && focused != parentWidget()) {
        // A widget that fills a frame, as the board does, is ringed round its frame.
        auto* frame = qobject_cast<QFrame*>(focused->parentWidget());
        around_ = frame && frame != parentWidget() ? frame : focused;
        around_->installEventFilter(this);
    }
    place();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: place(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::place()
{
    if (!around_ || !around_->isVisible()) {
        hide();
        return;
    }
    const QSize designed(lesson::layout::clientWidth, lesson::layout::clientHeight);
    // Grows with the content but never gets thinner than designed: 6 pixels at a factor of 2,
    // still 3 at a half.
    width_ = std::max(kDesignedWidth, ContentScale::fit(designed, parentWidget()->size()).length(kDesignedWidth));
    const QRect inner(around_->mapTo(parentWidget(), QPoint(0, 0)), around_->size());
    const QRect outer = inner.adjusted(-width_, -width_, width_, width_);
    setGeometry(outer);
    // The mask is in the ring's own coordinates, hence the shift. It cuts out the target's area,
    // so paintEvent() can fill the whole rectangle without covering the target.
    setMask(QRegion(rect()).subtracted(QRegion(inner.translated(-outer.topLeft()))));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kRingColour);
}

} // namespace window
