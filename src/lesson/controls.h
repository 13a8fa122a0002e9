#pragma once

#include <array>
#include <string_view>

namespace lesson {

// What the logic sets and reads of a window control.
struct Control {
    bool Enabled = true;
    int Value = 0; // check box: 0 or 1; option button: 1 while selected
    friend bool operator==(const Control&, const Control&) = default;
};

struct Controls {
    Control Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
        Command9, Command10, Command11;
    Control Check1, Check2;
    std::array<Control, 8> Option1{};

    Controls() { Option1[0].Value = 1; }

    // Selecting one entry of the group clears the others.
    void SelectOption(int index);
    int selectedOption() const;

    // The control the layout names; nullptr for names that have no state (labels, lines).
    Control* find(std::string_view name, int index);

    friend bool operator==(const Controls&, const Controls&) = default;
};

} // namespace lesson
