#pragma once

#include <QObject>

#include <vector>

class QAbstractButton;
class QRadioButton;

namespace window {

// The controls' keys as a browser gives them, so both editions answer the same keys: Enter
// presses a button as Space does; the arrows move no focus from a button or a box; and the pen
// palette is one radio group, a single Tab stop at the chosen pen, whose arrows choose the next
// or the previous pen in the Tab order, round at the ends. And as a browser makes no tap of a
// touch with two fingers, a control a finger holds is let go unclicked when one lands on the
// board (watched with the controls).
class ControlKeys final : public QObject {
public:
    ControlKeys(std::vector<QAbstractButton*> buttons, std::vector<QAbstractButton*> boxes, std::vector<QRadioButton*> pens,
                QObject* parent);

    // Only the chosen pen is a Tab stop: call when the choice may have changed.
    void restop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QAbstractButton*> buttons_;
    std::vector<QRadioButton*> pens_;
    QAbstractButton* fingerDown_ = nullptr; // pressed by a finger, until it lifts
};

} // namespace window
