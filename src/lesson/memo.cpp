#include "lesson.h"

#include <array>

namespace lesson {

void Lesson::Command5_Click()
{
    if (state.memoMode == 0) {
        setPaletteEnabled(true);
        state.memoMode = 1;
    } else {
        setPaletteEnabled(false);
        state.memoMode = 0;
    }
}

void Lesson::Option1_Click(std::int16_t Index)
{
    struct Pen {
        std::int16_t colour;
        int width;
    };
    static constexpr std::array<Pen, 8> pens{{
        {12, 3}, {14, 3}, {9, 3}, {2, 10}, {12, 6}, {14, 6}, {9, 6}, {2, 20},
    }};
    if (Index < 0 || Index >= std::int16_t(pens.size()))
        return;
    state.penColor = pens[std::size_t(Index)].colour;
    gamen.DrawWidth = pens[std::size_t(Index)].width;
}

} // namespace lesson
