#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lesson {

// A length in tenths of a unit as the lesson shows it: "6", "0", "-1", "4.5", "-0.8".
std::string lengthText(int tenths);

// Reads back exactly the form lengthText writes; anything else has no value.
std::optional<int> readLength(std::string_view text);

} // namespace lesson
