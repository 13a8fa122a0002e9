#include "paint_order.h"

namespace scene {

// The vertex letters and the triangle with its braces lie lowest, as they never move; the
// number boxes come next, then the constructions, and the transparent letters on top.
std::vector<ShapeRef> paintOrder(const lesson::Board& b)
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

} // namespace scene
