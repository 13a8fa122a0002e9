#pragma once

#include "lesson/board.h"

#include <vector>

// A persistent picture that remembers what was drawn on it since the last clear.
struct RecordingPicture final : lesson::Picture {
    struct Segment {
        float x1, y1, x2, y2;
        lesson::Colour colour;
        int width;
    };
    int clears = 0;
    lesson::Colour back;
    std::vector<Segment> segments;

    void clear(lesson::Colour b) override
    {
        ++clears;
        back = b;
        segments.clear();
    }
    void line(float x1, float y1, float x2, float y2, lesson::Colour c, int width) override
    {
        segments.push_back({x1, y1, x2, y2, c, width});
    }
};
