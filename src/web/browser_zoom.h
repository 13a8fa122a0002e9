#pragma once

#include "dom.h"

#include <algorithm>
#include <cmath>

namespace web {

// How far the browser's own zoom enlarges the page: the device pixel ratio against the one the
// page had on this screen. A ratio that comes with another screen (the window moved to the
// projector) is that screen's, not a zoom. Chromium and WebKit measure the screen in pixels the
// zoom leaves alone, Firefox in the page's own, which shrink as it zooms; so the screen is the
// same while either measure stays.
class BrowserZoom {
public:
    double factor(double ratio)
    {
        const val screen = val::global("screen");
        const auto number = [&](const char* name) {
            const val v = screen[name];
            return v.isNumber() ? v.as<double>() : 0.0;
        };
        const Screen now{number("width"), number("height"), number("availLeft"), number("availTop"), ratio};
        if (!now.same(screen_))
            base_ = ratio;
        screen_ = now;
        return ratio / base_;
    }

private:
    struct Screen {
        double width = -1, height = -1, left = 0, top = 0, ratio = 1;

        bool same(const Screen& o) const
        {
            if (width == o.width && height == o.height && left == o.left && top == o.top)
                return true;
            // In device pixels, within the page pixel that each measure is rounded to.
            const double within = std::max(ratio, o.ratio);
            const auto near = [&](double a, double b) { return std::abs(a * ratio - b * o.ratio) <= within; };
            return near(width, o.width) && near(height, o.height) && near(left, o.left) && near(top, o.top);
        }
    };

    Screen screen_;
    double base_ = 1;
};

} // namespace web
