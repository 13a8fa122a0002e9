#pragma once

// Where a label's text stands once a front-end knows how wide its face draws it, with no
// toolkit in it.

#include "lesson/shapes.h"

namespace scene {

// The x where the label's text starts, given the width the front-end's face draws the text
// with. The lesson places AD and DB for the layout's font, where a one-digit number is 17 px
// wide and a one-decimal one 42 px, so that their right edge stays 16 px left of the side's
// midpoint; a wider face or a longer text grows to the left, away from the side.
double textLeft(const lesson::Label& label, double drawnWidth);

} // namespace scene
