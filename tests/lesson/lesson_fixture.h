#pragma once

#include "lesson/lesson.h"
#include "param_names.h"
#include "recording_picture.h"

#include <gtest/gtest.h>

// The tolerance for coordinates the lesson gives as "about".
inline constexpr double kTol = 0.01;

// With DE at its start, D = (283, 442): F and G lie 76 * 138 / 413 from D and B along CA.
inline constexpr double kShift = 76.0 * 138 / 413;
inline constexpr double kFx = 283 + kShift; // about 308.39
inline constexpr double kGx = 124 - kShift; // about 98.61

// A lesson that has been loaded, drawing into a recording picture.
struct StartedLesson {
    RecordingPicture picture;
    lesson::Lesson lesson{picture};
    StartedLesson() { lesson.load(); }
};

class LessonTest : public ::testing::Test, protected StartedLesson {};

template <class Param>
class LessonParamTest : public ::testing::TestWithParam<Param>, protected StartedLesson {};

// Puts DE at height y with D on line AB and E on line AC, as a drag would leave it.
inline void setDEHeight(lesson::Lesson& l, double y)
{
    const auto& s = l.state;
    auto& de = l.board.de;
    const double t = (y - s.a.y) / double(s.b.y - s.a.y);
    de.x1 = float(s.a.x + t * (s.b.x - s.a.x));
    de.x2 = float(s.a.x + t * (s.c.x - s.a.x));
    de.y1 = float(y);
    de.y2 = float(y);
}
