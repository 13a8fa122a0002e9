#pragma once

#include "dom.h"

namespace web {

// The mouse on the page's controls as on the desktop's widgets: a press on the margin or a
// caption keeps the focus where it is, a caption's press focuses its box or pen, the side
// buttons do not leave the page, and every button is the control's the first held one went down
// on, as Qt's grab makes it. The board keeps its own pointer (WebLesson::press).
class ControlMouse {
public:
    ControlMouse(val window, val board);
    ControlMouse(const ControlMouse&) = delete; // its listeners hold it where it is
    ControlMouse& operator=(const ControlMouse&) = delete;

private:
    val board_;
    val mouseOn_ = val::null();    // the control (or the board) the mouse's first held button went down on
    bool leftElsewhere_ = false;   // the left button went down, with another held, off that control
    val leftOn_ = val::null();     // the control the left button went down on, if its own
    bool leftInterrupted_ = false; // another button went down or up while the left was held
    bool clicked_ = false;         // the browser clicked at the left button's last release
};

} // namespace web
