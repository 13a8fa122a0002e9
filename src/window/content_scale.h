#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace window {

// How the designed layout is fitted into a window of any size: one uniform factor, the
// content centred, whole pixels at the content's corner so that a scale of 1 is the
// designed layout to the pixel.
struct ContentScale {
    qreal factor = 1;
    QPoint origin; // the content's top left in the window

    static ContentScale fit(QSize designed, QSize window)
    {
        ContentScale c;
        c.factor = std::min(qreal(window.width()) / designed.width(), qreal(window.height()) / designed.height());
        if (!(c.factor > 0)) // an empty window: keep the designed pixels
            c.factor = 1;
        c.origin = QPoint(int(std::lround((window.width() - designed.width() * c.factor) / 2)),
                          int(std::lround((window.height() - designed.height() * c.factor) / 2)));
        return c;
    }

    int length(qreal designed) const { return int(std::lround(designed * factor)); }
    // A designed place in the window: its edges scaled, so neighbours stay neighbours.
    QRect place(const QRect& designed) const
    {
        const QPoint topLeft(length(designed.left()), length(designed.top()));
        const QPoint end(length(designed.left() + designed.width()), length(designed.top() + designed.height()));
        return QRect(origin + topLeft, origin + end - QPoint(1, 1));
    }
};

} // namespace window
