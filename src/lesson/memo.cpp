#include "lesson.h"

#include <array>

namespace lesson {

void Lesson::onMemo()
{
    state.memoOn = !state.memoOn;
    setPaletteEnabled(state.memoOn);
}

void Lesson::onPenChosen(int index)
{
    struct Pen {
        Colour colour;
        int width;
    };
    // Thin, then thick: red, yellow, blue and the eraser, which paints in the board's green.
    static constexpr std::array<Pen, 8> pens{{
        {colours::red, 3}, {colours::yellow, 3}, {colours::blue, 3}, {colours::board, 10},
        {colours::red, 6}, {colours::yellow, 6}, {colours::blue, 6}, {colours::board, 20},
    }};
    if (index < 0 || index >= int(pens.size()))
        return;
    state.penColour = pens[std::size_t(index)].colour;
    canvas.drawWidth = pens[std::size_t(index)].width;
}

} // namespace lesson
