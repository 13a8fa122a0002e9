#pragma once

#include <QString>

namespace window {

// Without a Japanese face every caption is drawn as empty boxes and nothing says why. The one
// line to print then, naming the Debian fonts to install; empty while the faces the captions
// resolve to draw all their characters.
QString missingCaptionFontWarning();

// Prints that line on stderr, if there is one; the program runs on either way.
void warnIfCaptionFontMissing();

} // namespace window
