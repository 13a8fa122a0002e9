#pragma once

#include <array>
#include <string_view>

namespace lesson {

// What the lesson sets and reads of a window control.
struct Control {
    bool enabled = true;
    bool checked = false; // a check box's tick; the selected entry of the pen palette
    friend bool operator==(const Control&, const Control&) = default;
};

// Every control whose state the lesson keeps, by what it does.
struct Controls {
    Control resetButton, quitButton, memoButton;
    std::array<Control, 8> penOptions{}; // 0-3 thin, 4-7 thick: red, yellow, blue, eraser
    Control segmentButton;
    Control wholeLengthsBox, partLengthsBox;
    Control hint1Button, hint2Button, hint3Button;
    Control constructFButton, constructGButton;
    Control eraseDbfCopyButton, eraseDbgCopyButton;

    Controls() { penOptions[0].checked = true; }

    // Selecting one entry of the palette clears the others.
    void selectPen(int index);
    int selectedPen() const;

    // The control of that layout name (index for the palette only); nullptr for names that
    // have no state, such as labels and lines.
    Control* find(std::string_view name, int index = -1);

    friend bool operator==(const Controls&, const Controls&) = default;
};

} // namespace lesson
