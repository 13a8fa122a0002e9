// A million random but possible events on the lesson core, with every invariant checked after
// each one. LESSON_SOAK_SEED=<n> replays a run; a failure prints the seed and a shrunk prefix.

#include "soak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

constexpr std::uint64_t kDefaultSeed = 0x5eed2024;
constexpr std::size_t kEvents = 1'000'000;

// How often the soak reached each part of the lesson, so a generator that stops reaching one
// fails instead of passing vacuously.
struct Coverage {
    long deSteps = 0, copySteps = 0, strokes = 0, lifts = 0, resets = 0, clicks = 0, clicksMidGesture = 0;
    long bothConstructions = 0, aboveA = 0, belowBC = 0, lengthsShown = 0;

    // Runs once the event has been applied: was is the copy taken before it, l the lesson after
    // it. Moves are judged by was, since they act on a drag already under way, and moves in memo
    // mode are left out because strokes are counted apart, from the picture.
    void count(const lesson::Lesson& l, const lesson::LessonState& was, const soak::Event& e)
    {
        const auto& s = l.state;
        const bool move = e.kind == soak::Kind::Move && !was.memoOn;
        deSteps += move && was.drag == soak::Drag::SegmentDE;
        copySteps += move && (was.drag == soak::Drag::DbfCopy || was.drag == soak::Drag::DbgCopy);
        // A lift is read from the state after the press, since the press itself starts the drag
        // and was.drag still holds the old value.
        lifts += e.kind == soak::Kind::Down && (s.drag == soak::Drag::DbfCopy || s.drag == soak::Drag::DbgCopy);
        clicks += e.kind == soak::Kind::Click;
        clicksMidGesture += e.kind == soak::Kind::Click && (was.drag != soak::Drag::None || was.penDown);
        resets += e.kind == soak::Kind::Down && e.code == soak::kRight;
        // From here on a counter grows on each event that leaves the lesson in that state, so 500
        // events in a row with F and G both shown add 500.
        bothConstructions += s.fShown && s.gShown;
        aboveA += l.board.de.visible && l.board.de.y1 < 167;
        belowBC += l.board.de.visible && l.board.de.y1 > 580;
        lengthsShown += l.controls.wholeLengthsBox.checked && l.controls.partLengthsBox.checked;
    }
};

// Hands the failing prefix and its message to the shrinker, then replays the shorter sequence, so
// the text printed for it is that sequence's own failure. If the replay finds none, the report
// says (nothing) instead of reading an empty result.
std::string report(std::uint64_t seed, const soak::Failure& failure, const std::vector<soak::Event>& prefix)
{
    std::ostringstream o;
    o << "invariant failed after event " << failure.index << " of seed " << seed << " (replay with LESSON_SOAK_SEED="
      << seed << "):\n  " << failure.what << "\n";
    const auto shrunk = soak::shrink(prefix, failure.what);
    const auto again = soak::replay(shrunk);
    o << "shortest failing sequence found: " << shrunk.size() << " of the first " << prefix.size()
      << " events; it fails with:\n  " << (again ? again->what : std::string("(nothing)")) << "\n";
    constexpr std::size_t kShown = 400;
    const std::size_t from = shrunk.size() > kShown ? shrunk.size() - kShown : 0;
    if (from > 0)
        o << "  ... " << from << " earlier events left out\n";
    for (std::size_t i = from; i < shrunk.size(); ++i)
        o << "  " << i << ": " << soak::describe(shrunk[i]) << "\n";
    return o.str();
}

TEST(Soak, RandomEventSequencesKeepEveryInvariant)
{
    const std::uint64_t seed = soak::seedFromEnvironment(kDefaultSeed);
    std::printf("soak: seed %llu, %zu events\n", static_cast<unsigned long long>(seed), kEvents);

    soak::CountingPicture picture;
    lesson::Lesson l(picture);
    l.load();
    soak::Checker checker(l, &picture);
    soak::Mouse mouse;
    soak::Generator generator(seed, false);
    std::vector<soak::Event> events;
    events.reserve(kEvents);
    Coverage coverage;

    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kEvents; ++i) {
        // The generator reads the live lesson and mouse, so the order next, allows, apply, note
        // has to stay. allows must see the mouse as it was before e, and note then brings it up to
        // date for the checker and the next event.
        const soak::Event e = generator.next(l, mouse);
        ASSERT_TRUE(mouse.allows(l, e)) << "generator made an impossible event " << soak::describe(e);
        events.push_back(e);
        const lesson::LessonState was = l.state;
        const long segmentsBefore = picture.segments;
        soak::apply(l, e);
        mouse.note(e);
        coverage.strokes += picture.segments > segmentsBefore;
        coverage.count(l, was, e);
        if (const std::string what = checker.after(l, &e, &mouse); !what.empty()) {
            const soak::Failure failure{i, what};
            // A failure is worth shrinking only if the same events, run again, break at the same
            // index; otherwise the outcome would depend on something beyond the events.
            const auto replayed = soak::replay(events);
            ASSERT_TRUE(replayed && replayed->index == i) << "the failure did not replay from the events";
            FAIL() << report(seed, failure, events);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %.0f events/s; clicks %ld (%ld mid-drag or stroke), DE steps %ld, copy steps %ld, lifts %ld, memo segments %ld, right presses %ld,\n"
                "      both constructions %ld, DE above A %ld, DE below BC %ld, both lengths %ld events\n",
                double(kEvents) / seconds, coverage.clicks, coverage.clicksMidGesture, coverage.deSteps, coverage.copySteps, coverage.lifts, coverage.strokes,
                coverage.resets, coverage.bothConstructions, coverage.aboveA, coverage.belowBC, coverage.lengthsShown);

    // Each part of the lesson is reached often, else the run proves little about it.
    for (long reached : {coverage.clicks, coverage.clicksMidGesture, coverage.deSteps, coverage.copySteps, coverage.lifts, coverage.strokes, coverage.resets,
                         coverage.bothConstructions, coverage.aboveA, coverage.belowBC, coverage.lengthsShown})
        EXPECT_GE(reached, 1000);
}

// Compares the last event and the final board of runs of 20000 events, two with seed 7 and one
// with seed 8. The third run shows that the seed matters: a generator that ignored it would still
// pass the first two checks.
TEST(Soak, TheSameSeedGivesTheSameRun)
{
    auto run = [](std::uint64_t seed) {
        soak::CountingPicture picture;
        lesson::Lesson l(picture);
        l.load();
        soak::Mouse mouse;
        soak::Generator generator(seed, false);
        std::vector<soak::Event> events;
        for (int i = 0; i < 20000; ++i) {
            events.push_back(generator.next(l, mouse));
            soak::apply(l, events.back());
            mouse.note(events.back());
        }
        return std::pair{events.back(), l.board};
    };
    const auto first = run(7), second = run(7), other = run(8);
    EXPECT_EQ(soak::describe(first.first), soak::describe(second.first));
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.second, other.second);
}

} // namespace
