#pragma once

#include <QString>

#include <optional>

namespace window {

// How the window should open, from the command line.
struct StartOptions {
    bool fullScreen = false;
    std::optional<double> scale; // × the designed size
};

// The largest scale the window and its picture are allowed: 8 × the board is a 6.5k-pixel
// image, well clear of the raster painter's limits.
inline constexpr double kMaxScale = 8;

// A factor the window can be scaled by: a positive finite number, at most kMaxScale.
std::optional<double> parseScale(const QString& text);

// A user's text as a message repeats it: at most 40 characters, the cut marked with "…", so a
// pasted paragraph still leaves a one-line message.
QString echoed(const QString& text);

// Must run before QApplication exists: a QT_SCALE_FACTOR that Qt cannot use (not a positive
// finite number, or above kMaxScale) is taken out of the environment with a warning on stderr.
void dropUnusableScaleFactor();

// Sets the application's name and version.
void describeApplication();
// Sets the application's display name. Qt adds it to the titles of windows created after this,
// and the lesson's title already begins with it, so this comes after the window is shown.
void nameApplicationForDisplay();

// Reads the program's arguments before any display is needed: --help and --version print and
// exit with 0; an unusable argument prints one line and exits with 2. Qt's own options
// (-platform, -display, -style, ...) are let through for QApplication, which takes them out.
StartOptions readCommandLine(int argc, char* argv[]);

} // namespace window
