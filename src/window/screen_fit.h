#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace window {

// Where a window opens at `scale` × its designed client size inside a window manager's `frame`:
// at that size, or, if its frame would not fit the screen's `available` area, at the largest
// whose frame does; the frame centred in the area.
struct ScreenFit {
    QRect client; // in screen pixels
    bool shrunk = false;

    static ScreenFit at(QSize designed, qreal scale, QMargins frame, QRect available)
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
            fit.shrunk = true;
        }
        const QSize outer = size.grownBy(frame);
        const QPoint corner = available.topLeft() + QPoint((available.width() - outer.width()) / 2,
                                                           (available.height() - outer.height()) / 2);
        fit.client = QRect(corner + QPoint(frame.left(), frame.top()), size);
        return fit;
    }
};

} // namespace window
