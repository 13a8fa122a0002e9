#pragma once

// What a board's persistent picture keeps of the memo to draw it afresh at a new resolution,
// shared by the front-ends: the latest segments as they were drawn, and a base picture that
// holds every older one. Drawing the picture again then costs the same, and the memo takes
// the same memory, whether the lesson has had a hundred pen moves or a million.

#include "lesson/shapes.h"

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace scene {

// A memo segment as the lesson drew it, in board pixels.
struct MemoSegment {
    float x1, y1, x2, y2;
    lesson::Colour colour;
    int width;
    friend bool operator==(const MemoSegment&, const MemoSegment&) = default;
};

// A segment of no length, a move to the very point of the last (a pen held still while its
// pressure changes), draws nothing in either edition: Qt strokes nothing there, nor do Chromium
// and WebKit, where Firefox would put a round cap's dot.
constexpr bool drawsNothing(const MemoSegment& s)
{
    return s.x1 == s.x2 && s.y1 == s.y2;
}

// Segments in one pen, each starting where the one before ended: one polyline, which the
// painters stroke in a fraction of the time of its segments one by one.
struct MemoStroke {
    lesson::Colour colour;
    int width;
    std::vector<float> points; // x, y, x, y, ...
    std::size_t size() const { return points.size() / 2; }
};

// The base's size in pixels and its pixels per board pixel.
struct BaseSize {
    int width, height;
    double resolution;
    // Its extent in the pixels of a picture at another resolution, the same board pixel on both.
    double widthAt(double r) const { return width * r / resolution; }
    double heightAt(double r) const { return height * r / resolution; }
};

// The recent segments, oldest first, up to kRecent of them; once there are that many, the
// oldest kHandedOver go to the front-end as strokes, to be drawn into the base. The base is
// drawn at the largest resolution the board can be shown at, so that a new size takes it
// scaled down, which keeps lines crisp, then draws the recent segments over it.
class MemoHistory {
public:
    // Drawing this many segments again takes about a millisecond at a projector's resolution.
    static constexpr std::size_t kRecent = 128;
    // Handed over together, so that the base is drawn in polylines.
    static constexpr std::size_t kHandedOver = 32;
    // All the memo may hold: the recent segments and the base at four bytes a pixel.
    static constexpr std::size_t kBudgetBytes = 16'000'000;
    static constexpr std::size_t kBaseBytesPerPixel = 4;

    // Keeps the segment, unless it draws nothing; once kRecent are kept, hands the oldest
    // kHandedOver to f as strokes, oldest first, and forgets them.
    void add(const MemoSegment& segment, const std::function<void(const MemoStroke&)>& handOver);
    void clear();
    std::size_t size() const { return count_; }
    // Calls f(stroke) for the recent segments, oldest first, joined into strokes as they are
    // when handed over.
    void forEachStroke(const std::function<void(const MemoStroke&)>& f) const;

    // The base for a board of boardWidth × boardHeight pixels that may be shown at up to
    // `largest` device pixels per board pixel, as far as the budget allows.
    static BaseSize baseSize(double largest, int boardWidth, int boardHeight);
    // Bytes kept for the recent segments, whatever their number.
    static constexpr std::size_t recentBytes() { return sizeof(ring_); }

private:
    // Joins the count segments from the oldest on into strokes, each given to f in `into`.
    void join(std::size_t count, MemoStroke& into, const std::function<void(const MemoStroke&)>& f) const;

    std::array<MemoSegment, kRecent> ring_{};
    std::size_t first_ = 0, count_ = 0;
    MemoStroke stroke_; // the one being handed over
};

} // namespace scene
