/*
 * Filters the events of the controls and the board before they handle them. A pen losing the focus
 * is dealt with first, then the board's touches, then presses and releases on a control, and last
 * the keys. The finger noted at a press is what a later touch on the board lets go. What the
 * filter does not consume goes on to the widget.
 */
#include "control_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace window {

ControlKeys::ControlKeys(std::vector<QAbstractButton*> buttons, std::vector<QAbstractButton*> boxes,
                         std::vector<QRadioButton*> pens, QObject* parent)
    : QObject(parent), buttons_(std::move(buttons)), pens_(std::move(pens))
{
    // Walks buttons_, since the parameter has been moved from. The boxes are watched but not
    // stored, so the filter sees a box as a control in neither list.
    for (const auto* group : {&buttons_, &boxes})
        for (QAbstractButton* b : *group)
            b->installEventFilter(this);
    for (QRadioButton* p : pens_)
        p->installEventFilter(this);
    restop();
}

void ControlKeys::restop()
{
    // With no pen checked the first one takes the Tab stop, so the palette stays reachable by Tab.
    const auto chosen = std::find_if(pens_.begin(), pens_.end(), [](const QRadioButton* p) { return p->isChecked(); });
    for (auto p = pens_.begin(); p != pens_.end(); ++p)
        (*p)->setFocusPolicy(p == (chosen != pens_.end() ? chosen : pens_.begin()) ? Qt::StrongFocus : Qt::ClickFocus);
}

bool ControlKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands the Tab stop to whichever pen takes the focus, also at a press that chooses none:
    // it goes back to the chosen pen as the focus leaves.
    if (event->type() == QEvent::FocusOut && std::find(pens_.begin(), pens_.end(), watched) != pens_.end()) {
        restop();
        return false;
    }
    auto* control = qobject_cast<QAbstractButton*>(watched);
    if (!control) { // the board
        if (event->type() == QEvent::TouchBegin && fingerDown_ &&
            static_cast<const QTouchEvent*>(event)->device()->type() == QInputDevice::DeviceType::TouchScreen) {
            // Released off itself, so that the finger's later moves and its lifting click nothing.
            QAbstractButton* held = std::exchange(fingerDown_, nullptr);
            const QPointF off(-1, -1);
            QMouseEvent letGo(QEvent::MouseButtonRelease, off, off, held->mapToGlobal(off), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
            // Delivered before the call returns, this passes through the filter again as a release
            // and leaves fingerDown_ null.
            QCoreApplication::sendEvent(held, &letGo);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const bool byFinger = mouse->device()->type() == QInputDevice::DeviceType::TouchScreen;
        fingerDown_ = event->type() == QEvent::MouseButtonPress && byFinger ? control : nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 0;
    const auto pen = std::find(pens_.begin(), pens_.end(), watched);
    if (pen == pens_.end()) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            std::find(buttons_.begin(), buttons_.end(), watched) != buttons_.end()) {
            static_cast<QAbstractButton*>(watched)->click();
            return true;
        }
        return step != 0; // Qt would move the focus
    }
    if (step == 0)
        return false;
    const int n = int(pens_.size());
    // Adding n keeps the sum from going negative: of five pens, Left at index 0 gives (0 - 1 + 5)
    // % 5 = 4.
    QRadioButton* next = pens_[std::size_t(((pen - pens_.begin()) + step + n) % n)];
    // The focus moves while the old pen is still checked; the click then checks the new one.
    next->setFocus(Qt::OtherFocusReason);
    next->click();
    return true;
}

} // namespace window
