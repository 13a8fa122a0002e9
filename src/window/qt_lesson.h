#pragma once

// Conversions between the lesson's plain types and Qt's.

#include "lesson/shapes.h"

#include <QColor>
#include <QFont>

namespace window {

inline QColor toQColor(lesson::Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// Disabled captions: readable on the window's colour, plainly lighter than the enabled black.
inline const QColor kDisabledCaption(0x70, 0x70, 0x70);

// The application-wide look shared by the program and its tests: Fusion style, and
// "ＭＳ Ｐゴシック" falling back to faces of the same metrics where it is not installed.
void prepareApplication();

QFont fontFor(const lesson::FontSpec& face);

} // namespace window
