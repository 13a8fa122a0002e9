#pragma once

class QWidget;

namespace window {

// What assistive technology is told a widget is, where Qt's own guess would mislead it. Each
// mark must come before the widget is first shown to assistive technology (before its caption
// is set), as Qt keeps the first interface it made for a widget.

// The frame round the board, a plain pane: a QFrame is a "frame" to AT-SPI, which Orca takes
// for a window of its own, never active, and then leaves the board's focus unspoken.
void markBoardFrame(QWidget& frame);
// The board, a drawing.
void markBoard(QWidget& board);
// What tells the lengths once a move ends, a notification.
void markAnnouncer(QWidget& announcer);

} // namespace window
