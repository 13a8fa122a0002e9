#include "text_anchor.h"

#include <string>

namespace web {

namespace {

// The layout's bold 32-pixel face: 17 pixels a digit; the point is the 25 pixels that the
// lesson moves a decimal number left by, less a digit.
double layoutTextWidth(const std::string& text)
{
    double width = 0;
    for (char c : text)
        width += c == '.' ? 8 : 17;
    return width;
}

} // namespace

double textLeft(const lesson::Board& b, const lesson::Label& label, double measuredWidth)
{
    using lesson::Length;
    if (&label == &b.lengthNumbers[Length::AD] || &label == &b.lengthNumbers[Length::DB])
        return label.left + layoutTextWidth(label.text) - measuredWidth;
    return label.left;
}

} // namespace web
