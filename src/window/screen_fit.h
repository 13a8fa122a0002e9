#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace window {

// Where a window opens at `scale` × its designed client size inside a window manager's `frame`:
// at that size, or, if its frame would not fit the screen's `available` area, at the largest
// whose frame does; never below the window's `smallest` size; the frame centred in the area.
struct ScreenFit {
    enum class Size { AsAsked, Shrunk, Smallest };
    QRect client; // in screen pixels
    Size size = Size::AsAsked;
    bool onScreen = true; // the frame lies in the area

    static ScreenFit at(QSize designed, qreal scale, QSize smallest, QMargins frame, QRect available)
    {
        const QSize room = available.size().shrunkBy(frame);
        ScreenFit fit;
        QSize size(qRound(designed.width() * scale), qRound(designed.height() * scale));
        if (size.width() > room.width() || size.height() > room.height()) {
            // The room's narrower side in the designed proportions, in whole pixels: the other
            // side rounded down, exactly.
            if (qint64(room.width()) * designed.height() <= qint64(room.height()) * designed.width())
                size = QSize(room.width(), int(qint64(room.width()) * designed.height() / designed.width()));
            else
                size = QSize(int(qint64(room.height()) * designed.width() / designed.height()), room.height());
            fit.size = Size::Shrunk;
        }
        if (size.width() < smallest.width() || size.height() < smallest.height()) {
            size = size.expandedTo(smallest);
            fit.size = Size::Smallest;
        }
        const QSize outer = size.grownBy(frame);
        fit.onScreen = outer.width() <= available.width() && outer.height() <= available.height();
        // A window larger than the area keeps its frame's top left in it, the title bar reachable.
        const QPoint corner = available.topLeft() + QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                                           std::max(0, (available.height() - outer.height()) / 2));
        fit.client = QRect(corner + QPoint(frame.left(), frame.top()), size);
        return fit;
    }
};

} // namespace window
