/*
 * Keeps a black frame round the focused widget while the keyboard is in use. Two inputs decide it:
 * focus changes pick the widget to surround, and an event filter on the whole application switches
 * between keyboard and pointer. Both end in place(), which shows, fits or hides the ring. The
 * filter consumes nothing, so the application's input goes on as before.
 */
#include "focus_ring.h"

#include "content_scale.h"
#include "lesson/layout.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace window {

namespace {

constexpr int kDesignedWidth = 3;
const QColor kRingColour(0, 0, 0);

} // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("focusRing"));
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    qApp->installEventFilter(this); // the window's keys, presses and focus changes
}

// No focus, focus in another window or focus on the window itself leaves around_ null, and place()
// then hides the ring.
void FocusRing::follow(QWidget* focused)
{
    around_ = nullptr;
    if (focused && focused->window() == parentWidget() && focused != parentWidget()) {
        // A widget that fills a frame, as the board does, is ringed round its frame.
        auto* frame = qobject_cast<QFrame*>(focused->parentWidget());
        around_ = frame && frame != parentWidget() ? frame : focused;
    }
    place();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: its type is looked at first.
    const auto ours = [&] { return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == parentWidget(); };
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The ring's own moves in place() also come through here, but it is never around_, so they
        // do not call place() again.
        if (watched == around_)
            place();
        break;
    case QEvent::KeyPress: {
        // A shortcut or a modifier alone is not the keyboard taking over.
        const auto* key = static_cast<const QKeyEvent*>(event);
        const int k = key->key();
        // Shift is not among the modifiers ruled out, so Shift+Tab still counts as keyboard use.
        if (ours() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && k != Qt::Key_Shift &&
            k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta && k != Qt::Key_AltGr)
            useKeyboard(true);
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (ours() && !handingOn_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
            useKeyboard(true);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (ours())
            useKeyboard(false);
        break;
    default: break;
    }
    return false;
}

void FocusRing::useKeyboard(bool on)
{
    if (on == keyboard_)
        return;
    keyboard_ = on;
    place();
}

void FocusRing::place()
{
    if (!keyboard_ || !around_ || !around_->isVisible()) {
        hide();
        return;
    }
    const QSize designed(lesson::layout::clientWidth, lesson::layout::clientHeight);
    // The designed width is also the least: at half size 3 scales to 2 and stays 3, at double size
    // it becomes 6.
    width_ = std::max(kDesignedWidth, ContentScale::fit(designed, parentWidget()->size()).length(kDesignedWidth));
    const QRect inner(around_->mapTo(parentWidget(), QPoint(0, 0)), around_->size());
    const QRect outer = inner.adjusted(-width_, -width_, width_, width_);
    setGeometry(outer);
    // The mask is in the ring's own coordinates, so it is made after setGeometry. A control of 80
    // by 24 at (100, 50) with width 3 gives a ring of 86 by 30 at (97, 47), with the hole at (3,
    // 3).
    setMask(QRegion(rect()).subtracted(QRegion(inner.translated(-outer.topLeft()))));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    // Fills the whole rectangle; the mask keeps the control in the middle uncovered.
    QPainter(this).fillRect(rect(), kRingColour);
}

} // namespace window
