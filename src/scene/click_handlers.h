#pragma once

// Which lesson handler a control of the layout runs when it is clicked, for every front-end.

#include "lesson/lesson.h"

#include <string_view>

namespace scene {

using Click = void (lesson::Lesson::*)();

// The handler of the layout control of that name; nullptr for the quit button, the pen
// palette (its handler takes the entry) and names that run nothing.
Click clickHandler(std::string_view name);

} // namespace scene
