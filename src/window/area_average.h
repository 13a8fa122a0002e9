#pragma once

#include <QImage>
#include <QSize>

namespace window {

// Draws `source` scaled to `size` into the top left of `target` (what of it fits), each pixel
// the average of the source area it covers: a picture at a higher resolution comes down
// crisp, within a level of the exact average. Both images are Format_RGB32, and `size` is no
// larger than the source. Single-threaded, about twice as fast as Qt's smooth scaling on one
// thread, a third of its CPU time on many.
void drawAreaAveraged(const QImage& source, QImage& target, QSize size);

namespace detail {
// The same arithmetic without vector instructions, as it runs where there are none: the
// tests hold it to the same pixels on every machine.
void drawAreaAveragedPortable(const QImage& source, QImage& target, QSize size);
} // namespace detail

} // namespace window
