#include "scene.h"

namespace web {

std::vector<ShapeRef> stackingOrder(const lesson::Board& b)
{
    std::vector<ShapeRef> order;
    auto add = [&](const auto& shapes) {
        for (const auto& s : shapes)
            order.emplace_back(&s);
    };
    add(b.vertexLetters);
    add(b.sides);
    add(b.braces);
    add(b.lengthNumbers);
    add(b.dbfDbgSides);
    for (const lesson::Line* l : {&b.hintAd, &b.de, &b.hintEa, &b.thickDg})
        order.emplace_back(l);
    add(b.parallelArrows);
    for (const auto& mark : b.doubleArrows)
        add(mark);
    add(b.dbfCopy.sides);
    add(b.dbgCopy.sides);
    add(b.deLetters);
    order.emplace_back(&b.letterF);
    order.emplace_back(&b.letterG);
    add(b.dbfCopy.letters);
    add(b.dbgCopy.letters);
    return order;
}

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
