#pragma once

// Conversions between the lesson's plain types and Qt's.

#include "lesson/shapes.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace window {

inline QColor toQColor(lesson::Colour c)
{
    return QColor(c.r, c.g, c.b);
}

// Disabled captions: readable on the window's colour, plainly lighter than the enabled black.
inline const QColor kDisabledCaption(0x70, 0x70, 0x70);

// The lesson's own font, carried in the program; registered by prepareApplication.
inline const QString kLessonFamily = QStringLiteral("Lesson Gothic");

// The application-wide look shared by the program and its tests: Fusion style, and the
// lesson's font.
void prepareApplication();

QFont fontFor(const lesson::FontSpec& face);

} // namespace window
