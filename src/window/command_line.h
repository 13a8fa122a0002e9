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
// The smallest factor Qt's scale variables may give the window: below a device pixel ratio of 1,
// Qt 6.4's widgets paint only part of the window, at a hundredth not even that. A smaller
// window is what --scale is for.
inline constexpr double kMinQtScale = 1;

// A factor the window can be scaled by: a positive finite number, at most kMaxScale.
std::optional<double> parseScale(const QString& text);

// A user's text as a message repeats it: at most 40 characters, the cut marked with "…", so a
// pasted paragraph still leaves a one-line message.
QString echoed(const QString& text);

// Must run before QApplication exists. QT_SCALE_FACTOR scales every screen and each factor of
// QT_SCREEN_SCALE_FACTORS one screen on top of it; a variable that Qt cannot read, or that
// would open the window below kMinQtScale or above kMaxScale × its designed size, is taken out
// of the environment with one warning on stderr.
void dropUnusableScaleFactors();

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
