#pragma once

// What a screen reader hears of the lesson, for every front-end, built from the lesson's
// state in this one place; each front-end only hands it to its platform.

#include "lesson/layout.h"
#include "lesson/lesson.h"

#include <optional>
#include <string>
#include <string_view>

namespace scene {

inline constexpr std::string_view kBoardName = "図: 三角形ABC";

// A control's accessible name: its caption, and what tells it apart where two share one
// ("赤色 太字", "三角形DBFのコピーを消去"), so the caption on screen stays as it is.
std::string spokenName(const lesson::layout::ControlLayout& control);

// Whether a toggle is in, for a screen reader: a toggle button holds its state in what it put
// on the board (DE, F or G, a hint's outline) or in the memo mode. None for any other control.
std::optional<bool> pressed(const lesson::Lesson& lesson, std::string_view controlName);

// The lengths the board shows, as read: "AD 3.5, AE 2.3, DB 5.5, EC 3.7"; empty when none is.
std::string shownLengths(const lesson::Board& board);

// What is on the board, in sentences.
std::string boardDescription(const lesson::Lesson& lesson);

// Tells what changed for a screen reader, after every handler: nothing while something is
// dragged, so a pointer's moves say nothing; at rest the description when it changed, and one
// announcement of the shown lengths once a move of DE ends or the lengths shown change.
class Narrator {
public:
    struct News {
        std::optional<std::string> description;
        std::optional<std::string> announcement;
        // The description changed and the board shows no lengths: what was announced goes too,
        // so that nothing still reads lengths no longer shown.
        bool noLengths = false;
    };
    News after(const lesson::Lesson& lesson);

private:
    bool started_ = false;
    bool movedDE_ = false;
    std::string description_, lengths_;
};

} // namespace scene
