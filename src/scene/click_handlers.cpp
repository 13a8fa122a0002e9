/*
 * Finds the Lesson member function for a control's name by searching a small constant table. The
 * result is not bound to an object: the caller checks it for nullptr and calls it on its own
 * Lesson.
 */
#include "click_handlers.h"

#include <array>

namespace scene {

Click clickHandler(std::string_view name)
{
    struct Named {
        std::string_view name;
        Click click;
    };
    // The size must follow the rows: a larger one would leave entries with an empty name and a
    // null handler.
    static constexpr std::array<Named, 12> clicks{{
        {"resetButton", &lesson::Lesson::onReset},
        {"memoButton", &lesson::Lesson::onMemo},
        {"segmentButton", &lesson::Lesson::onSegment},
        {"wholeLengthsBox", &lesson::Lesson::onWholeLengths},
        {"partLengthsBox", &lesson::Lesson::onPartLengths},
        {"hint1Button", &lesson::Lesson::onHint1},
        {"hint2Button", &lesson::Lesson::onHint2},
        {"hint3Button", &lesson::Lesson::onHint3},
        {"constructFButton", &lesson::Lesson::onConstructF},
        {"constructGButton", &lesson::Lesson::onConstructG},
        {"eraseDbfCopyButton", &lesson::Lesson::onEraseDbfCopy},
        {"eraseDbgCopyButton", &lesson::Lesson::onEraseDbgCopy},
    }};
    // Names must match exactly, including case.
    for (const Named& n : clicks)
        if (n.name == name)
            return n.click;
    return nullptr;
}

} // namespace scene
