#include "control_mouse.h"

#include <emscripten/eventloop.h>

#include <utility>

namespace web {

ControlMouse::ControlMouse(val window, val board) : board_(std::move(board))
{
    auto& events = Events::instance();
    // A press on the margin or on a caption leaves the focus where it is, as in the desktop
    // window, and so what a key holds on the board.
    events.listen(window, "mousedown", [](val e) {
        // Firefox gives a press on the window's very edge to the document, which is no element.
        val target = e["target"];
        if (target["closest"].isUndefined() ||
            target.call<val>("closest", std::string("button, input, label, canvas")).isNull())
            e.call<void>("preventDefault");
    }, false);
    // The mouse's back and forward buttons, which the desktop window ignores, would take the
    // browser from the lesson; Chromium lets the page keep them at their release.
    events.listen(window, "mouseup", [](val e) {
        if (const int button = e["button"].as<int>(); button == 3 || button == 4)
            e.call<void>("preventDefault");
    }, false);
    // A press on a box's or a pen's caption, by any button, focuses it at once, as a press on
    // the desktop's widget does; the browser focused it only at a click, and a press that
    // ended off the caption left the focus nowhere.
    events.listen(window, "mousedown", [](val e) {
        val target = e["target"];
        if (e["defaultPrevented"].isTrue() || target["closest"].isUndefined())
            return;
        const val label = target.call<val>("closest", std::string("label"));
        if (label.isNull())
            return;
        e.call<void>("preventDefault");
        val input = label["control"];
        if (input.isNull() || input["disabled"].isTrue())
            return;
        val options = val::object();
        options.set("preventScroll", true);
        options.set("focusVisible", false);
        input.call<void>("focus", options);
    }, false);
    // Qt gives every mouse event to the widget the first held button went down on, until the
    // last comes up: a button pressed meanwhile over another control neither clicks it nor
    // takes the focus. The board keeps its own pointer (press()).
    events.listen(window, "mousedown", [this](val e) {
        const int button = e["button"].as<int>();
        val target = e["target"];
        const val on = target["closest"].isUndefined()
                           ? val::null()
                           : target.call<val>("closest", std::string("button, label, canvas"));
        const bool chord = (e["buttons"].as<int>() & ~buttonBit(button)) != 0;
        if (!chord)
            mouseOn_ = on;
        const bool elsewhere = chord && !on.strictlyEquals(mouseOn_);
        if (button == 0) {
            leftElsewhere_ = elsewhere;
            leftOn_ = elsewhere ? val::null() : on;
            leftInterrupted_ = false;
        } else if (e["buttons"].as<int>() & 1) {
            leftInterrupted_ = true;
        }
        if (elsewhere)
            e.call<void>("preventDefault");
    }, false, true);
    // A keyboard's click (detail 0) is its own.
    events.listen(window, "click", [this](val e) {
        if (e["detail"].as<int>() == 0)
            return;
        clicked_ = true;
        if (!std::exchange(leftElsewhere_, false))
            return;
        e.call<void>("preventDefault");
        e.call<void>("stopImmediatePropagation");
    }, false, true);
    // Chromium clicks nothing where another button went down or up while the left was held on
    // a control; Qt's button, and Firefox, click it at the left one's release over it.
    events.listen(window, "mouseup", [this](val e) {
        if (e["button"].as<int>() != 0) {
            if (e["buttons"].as<int>() & 1)
                leftInterrupted_ = true;
            return;
        }
        if (!std::exchange(leftInterrupted_, false) || leftOn_.isNull() || leftOn_.strictlyEquals(board_))
            return;
        val target = e["target"];
        if (target["closest"].isUndefined() ||
            !target.call<val>("closest", std::string("button, label, canvas")).strictlyEquals(leftOn_))
            return;
        clicked_ = false;
        emscripten_set_timeout([](void* self) {
            auto* mouse = static_cast<ControlMouse*>(self);
            if (!mouse->clicked_ && !mouse->leftOn_.isNull())
                mouse->leftOn_.call<void>("click");
        }, 0, this);
    }, true, true);
}

} // namespace web
