#pragma once

class QAbstractButton;
class QWidget;

namespace window {

// What assistive technology is told a widget is, where Qt's own guess would mislead it.

// The frame round the board, a plain pane: a QFrame is a "frame" to AT-SPI, which Orca takes
// for a window of its own, never active, and then leaves the board's focus unspoken.
void markBoardFrame(QWidget& frame);
// The board, a drawing.
void markBoard(QWidget& board);
// What tells the lengths once a move ends, a notification.
void markAnnouncer(QWidget& announcer);
// A button that puts something on and takes it off again, told as a check box that is checked
// while setPressed says so, as Qt tells its own checkable buttons: Qt's AT-SPI has no toggle
// button, and a check box's state is what screen readers speak. The button keeps its look.
void markToggle(QAbstractButton& button);
// Tells the change, so call it only when the state changes.
void setPressed(QAbstractButton& button, bool pressed);

} // namespace window
