// Where a front-end starts a label's text once it knows how wide its face draws it.

#include "lesson/board.h"
#include "scene/text_anchor.h"

#include <gtest/gtest.h>

using namespace lesson;

namespace {

// AD and DB keep the right edge the layout's font gives them, 17 px right of their left for a
// whole number and 42 px with a decimal, and grow to the left; the others start at their left.
TEST(TextAnchor, NumbersLeftOfABKeepTheirLayoutRightEdge)
{
    const Board board;
    struct Case {
        Length number;
        const char* text;
        double drawnWidth, start; // for a label at left 100
    };
    for (const Case& c : {Case{Length::AD, "6", 20.2, 96.8}, Case{Length::AD, "6", 17, 100},
                          Case{Length::DB, "3.4", 48.8, 93.2}, Case{Length::DB, "12.6", 70, 72},
                          Case{Length::DB, "-1", 31, 86}, Case{Length::AE, "4.3", 48.8, 100},
                          Case{Length::EC, "-0.5", 60, 100}, Case{Length::AB, "9", 20.2, 100}}) {
        Label label = board.lengthNumbers[c.number];
        label.text = c.text;
        label.left = 100;
        EXPECT_DOUBLE_EQ(scene::textLeft(label, c.drawnWidth), c.start) << int(c.number) << " " << c.text;
    }
    EXPECT_EQ(scene::textLeft(board.vertexLetters[Vertex::A], 40), board.vertexLetters[Vertex::A].left);
}

} // namespace
