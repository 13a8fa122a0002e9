#pragma once

#include <QApplication>

#include <memory>

namespace window {

// The application, on the display Qt's platform plugin opens. Where it cannot open one, Qt
// prints three lines and aborts with a core dump; this prints one line instead and exits with
// 1, as it does where the plugin starts with no screen at all. Qt's messages while it starts are
// held back till then, and passed on once it has started.
std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[]);

} // namespace window
