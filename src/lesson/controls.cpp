#include "controls.h"

namespace lesson {

void Controls::SelectOption(int index)
{
    for (int i = 0; i < int(Option1.size()); ++i)
        Option1[std::size_t(i)].Value = i == index ? 1 : 0;
}

int Controls::selectedOption() const
{
    for (int i = 0; i < int(Option1.size()); ++i)
        if (Option1[std::size_t(i)].Value == 1)
            return i;
    return -1;
}

Control* Controls::find(std::string_view name, int index)
{
    struct Named {
        std::string_view name;
        Control Controls::*member;
    };
    static constexpr std::array<Named, 13> named{{
        {"Command1", &Controls::Command1},   {"Command2", &Controls::Command2},
        {"Command3", &Controls::Command3},   {"Command4", &Controls::Command4},
        {"Command5", &Controls::Command5},   {"Command6", &Controls::Command6},
        {"Command7", &Controls::Command7},   {"Command8", &Controls::Command8},
        {"Command9", &Controls::Command9},   {"Command10", &Controls::Command10},
        {"Command11", &Controls::Command11}, {"Check1", &Controls::Check1},
        {"Check2", &Controls::Check2},
    }};
    if (name == "Option1")
        return index >= 0 && index < int(Option1.size()) ? &Option1[std::size_t(index)] : nullptr;
    for (const auto& n : named)
        if (n.name == name)
            return &(this->*n.member);
    return nullptr;
}

} // namespace lesson
