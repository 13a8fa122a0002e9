#pragma once

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <vector>

namespace web {

using emscripten::val;

inline val document()
{
    return val::global("document");
}

inline val createElement(const char* tag)
{
    return document().call<val>("createElement", std::string(tag));
}

inline void setStyle(val& element, const char* property, const std::string& value)
{
    element["style"].set(property, value);
}

inline std::string px(double v)
{
    return std::to_string(v) + "px";
}

// Bits of PointerEvent.buttons by PointerEvent.button.
inline int buttonBit(int button)
{
    switch (button) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    default: return 1 << (button < 15 ? button : 15);
    }
}

// With Ctrl, Alt or Meta a key means something else (Ctrl+C copies).
inline bool withCtrlAltOrMeta(const val& keyEvent)
{
    return keyEvent["ctrlKey"].as<bool>() || keyEvent["altKey"].as<bool>() || keyEvent["metaKey"].as<bool>();
}

// Browser events reach the program through the shell's listen(): each listener is a number,
// and dispatch(number, event) runs what the program registered under it.
class Events {
public:
    using Handler = std::function<void(val event)>;
    static Events& instance();

    // capture: before the target's own listeners.
    void listen(val target, const char* type, Handler handler, bool passive = true, bool capture = false);
    // Each change of the element's box, as a ResizeObserver sees it.
    void observeSize(val target, Handler handler);
    void dispatch(int id, val event);

private:
    std::vector<Handler> handlers_;
};

} // namespace web
