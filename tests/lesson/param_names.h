#pragma once

// Test parameters print as their names, not as bytes. The printer lives in the unnamed
// namespace that the including test file's parameter types share, so GoogleTest finds it.

#include <ostream>

namespace {

template <class T>
    requires requires(const T& t, std::ostream& os) { os << t.name; }
void PrintTo(const T& param, std::ostream* os)
{
    *os << param.name;
}

} // namespace
