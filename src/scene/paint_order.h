#pragma once

// What every front-end needs of the board's shapes to paint them, with no toolkit in it.

#include "lesson/board.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace scene {

using ShapeRef = std::variant<const lesson::Line*, const lesson::Label*>;

// The board's shapes from the bottom to the top.
std::vector<ShapeRef> paintOrder(const lesson::Board& board);

// Calls changed(i, before, after) for each shape of the paint order that looks different on
// `after` than on `before`; both orders must come from paintOrder.
template <class F>
void forEachChange(const std::vector<ShapeRef>& before, const std::vector<ShapeRef>& after, F&& changed)
{
    for (std::size_t i = 0; i < after.size(); ++i)
        std::visit([&](const auto* now) {
            const auto* was = std::get<decltype(now)>(before[i]);
            if (*was == *now || (!was->visible && !now->visible))
                return;
            changed(i, *was, *now);
        }, after[i]);
}

} // namespace scene
