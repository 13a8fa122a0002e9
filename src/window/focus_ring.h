#pragma once

#include <QPointer>
#include <QWidget>

namespace window {

// A ring round the control that has the keyboard focus, seen from the back of a classroom:
// 3 pixels at the designed size and growing with the content, black, which stands out from
// the window's pale green, the controls' faces and the board's dark green alike. It lies over
// the window's other widgets, covering only the ring's own pixels, and follows the focus and
// the control's place. As browsers show theirs, only once the focus moves by the keyboard or a
// key is pressed: a click leaves no ring round the button or the board the teacher clicked.
class FocusRing final : public QWidget {
public:
    explicit FocusRing(QWidget* window);

    // While a control going out of use hands the focus on, as Tab would, the ring stays as the
    // last input left it: a click on a button that goes out of use brings none round the next.
    void setHandingOn(bool on) { handingOn_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void useKeyboard(bool on);
    void place();

    QPointer<QWidget> around_; // what the ring goes round: the focused control, or the board's frame
    int width_ = 3;
    bool keyboard_ = false;
    bool handingOn_ = false;
};

} // namespace window
