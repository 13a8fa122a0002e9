#include "paint_order.h"

namespace scene {

// From the bottom: the vertex letters and the triangle with its braces, as they never move;
// the number boxes; construction G's thick red DG; the blue sides of triangles DBF and DBG
// (DB, BF, DG of hints 2 and 3 among them) and hint 1's AD and EA with DE between them, so
// that a hint outline draws its thin core inside the thick DG as inside the white sides; the
// parallel marks; the copies; and the transparent letters on top.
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
    order.emplace_back(&b.thickDg);
    add(b.dbfDbgSides);
    for (const lesson::Line* l : {&b.hintAd, &b.de, &b.hintEa})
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
