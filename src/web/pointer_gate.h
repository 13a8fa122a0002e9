#pragma once

#include <optional>

namespace web {

// The board follows one pointer at a time: the one that pressed first, until it is released or
// cancelled. Another finger meanwhile is ignored; with nothing held, a hovering mouse passes.
class PointerGate {
public:
    bool holding() const { return held_.has_value(); }

    bool press(int id)
    {
        if (held_)
            return false;
        held_ = id;
        return true;
    }
    bool move(int id) const { return !held_ || *held_ == id; }
    bool release(int id)
    {
        if (!held_ || *held_ != id)
            return false;
        held_.reset();
        return true;
    }
    // The held pointer's id, and the gate open again.
    std::optional<int> take() { return std::exchange(held_, std::nullopt); }

private:
    std::optional<int> held_;
};

} // namespace web
