#include "control_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace window {

ControlKeys::ControlKeys(std::vector<QAbstractButton*> buttons, std::vector<QRadioButton*> pens, QObject* parent)
    : QObject(parent), pens_(std::move(pens))
{
    for (QAbstractButton* b : buttons)
        b->installEventFilter(this);
    for (QRadioButton* p : pens_)
        p->installEventFilter(this);
    restop();
}

void ControlKeys::restop()
{
    const auto chosen = std::find_if(pens_.begin(), pens_.end(), [](const QRadioButton* p) { return p->isChecked(); });
    for (auto p = pens_.begin(); p != pens_.end(); ++p)
        (*p)->setFocusPolicy(p == (chosen != pens_.end() ? chosen : pens_.begin()) ? Qt::StrongFocus : Qt::ClickFocus);
}

bool ControlKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    auto* button = static_cast<QAbstractButton*>(watched);
    const auto pen = std::find(pens_.begin(), pens_.end(), watched);
    if (pen == pens_.end()) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        button->click();
        return true;
    }
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_Left || key == Qt::Key_Up)
        step = -1;
    else
        return false;
    const int n = int(pens_.size());
    QRadioButton* next = pens_[std::size_t(((pen - pens_.begin()) + step + n) % n)];
    next->setFocus(Qt::OtherFocusReason);
    next->click();
    return true;
}

} // namespace window
