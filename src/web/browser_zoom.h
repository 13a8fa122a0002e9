#pragma once

#include "dom.h"

#include <string>

namespace web {

// How far the browser's own zoom enlarges the page: the device pixel ratio against the one the
// page had on this screen. A ratio that comes with another screen (the window moved to the
// projector) is that screen's, not a zoom; so is every ratio where the screen is measured in
// the page's own pixels and so seems to change with the zoom.
class BrowserZoom {
public:
    double factor(double ratio)
    {
        const val screen = val::global("screen");
        const auto number = [&](const char* name) {
            const val v = screen[name];
            return v.isNumber() ? std::to_string(v.as<double>()) : std::string();
        };
        const std::string now = number("width") + "x" + number("height") + "@" + number("availLeft") + "," +
                                number("availTop");
        if (now != screen_) {
            screen_ = now;
            base_ = ratio;
        }
        return ratio / base_;
    }

private:
    std::string screen_;
    double base_ = 1;
};

} // namespace web
