/*
 * Keeps the pen palette to a single choice and turns layout names into the controls that hold
 * their state.
 */
#include "controls.h"

namespace lesson {

// An index outside 0 to 7 matches no entry, so it clears the whole palette and selectedPen then
// gives -1.
void Controls::selectPen(int index)
{
    for (int i = 0; i < int(penOptions.size()); ++i)
        penOptions[std::size_t(i)].checked = i == index;
}

int Controls::selectedPen() const
{
    for (int i = 0; i < int(penOptions.size()); ++i)
        if (penOptions[std::size_t(i)].checked)
            return i;
    return -1;
}

// Searches a table of member pointers, so one static table serves any Controls object. The index
// counts for penOptions alone, where the default -1 gives nullptr. A new control needs a row here,
// spelt as in the layout table.
Control* Controls::find(std::string_view name, int index)
{
    struct Named {
        std::string_view name;
        Control Controls::*member;
    };
    static constexpr std::array<Named, 13> named{{
        {"resetButton", &Controls::resetButton},
        {"quitButton", &Controls::quitButton},
        {"memoButton", &Controls::memoButton},
        {"segmentButton", &Controls::segmentButton},
        {"wholeLengthsBox", &Controls::wholeLengthsBox},
        {"partLengthsBox", &Controls::partLengthsBox},
        {"hint1Button", &Controls::hint1Button},
        {"hint2Button", &Controls::hint2Button},
        {"hint3Button", &Controls::hint3Button},
        {"constructFButton", &Controls::constructFButton},
        {"constructGButton", &Controls::constructGButton},
        {"eraseDbfCopyButton", &Controls::eraseDbfCopyButton},
        {"eraseDbgCopyButton", &Controls::eraseDbgCopyButton},
    }};
    if (name == "penOptions")
        return index >= 0 && index < int(penOptions.size()) ? &penOptions[std::size_t(index)] : nullptr;
    for (const auto& n : named)
        if (n.name == name)
            return &(this->*n.member);
    return nullptr;
}

} // namespace lesson
