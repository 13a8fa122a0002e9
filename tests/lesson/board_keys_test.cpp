#include "lesson_fixture.h"
#include "lesson/length_text.h"
#include "scene/board_keys.h"

#include <cmath>
#include <string>
#include <vector>

using namespace lesson;
using scene::BoardKeys;
using scene::Key;

namespace {

// A lesson worked by keys beside one worked by the pointer, both with DE shown.
struct TwoLessons {
    StartedLesson byKeys, byPointer;
    BoardKeys keys{byKeys.lesson};
    TwoLessons()
    {
        byKeys.lesson.onSegment();
        byPointer.lesson.onSegment();
    }
    void pointerStep(float dy)
    {
        Lesson& l = byPointer.lesson;
        const float x = float((double(l.board.de.x1) + l.board.de.x2) / 2), y = l.board.de.y1;
        l.pointerPressed(Button::Left, x, y);
        l.pointerMoved(x, float(y + dy));
        l.pointerReleased();
    }
    void tap(Key key, bool shift = false)
    {
        EXPECT_TRUE(keys.press(key, shift, true));
        keys.release(key);
    }
};

// The vertical move for AE to change by a tenth: E slides seven pixels along AC.
const double kTenth = 7 * 413 / std::sqrt(76.0 * 76 + 413.0 * 413);

struct DeKey {
    const char* name;
    Key key;
    bool shift;
    double dy;
};

class DEByKey : public ::testing::TestWithParam<DeKey> {};

// Each press and release is a pointer's press on DE, one move of that size and the release: the
// lessons end alike in every shape, length and field.
TEST_P(DEByKey, IsThePointersMoveOfThatSize)
{
    const DeKey k = GetParam();
    TwoLessons t;
    for (int i = 0; i < 3; ++i) {
        t.tap(k.key, k.shift);
        t.pointerStep(float(k.dy));
    }
    EXPECT_EQ(t.byKeys.lesson.board, t.byPointer.lesson.board);
    EXPECT_EQ(t.byKeys.lesson.state, t.byPointer.lesson.state);
    EXPECT_NEAR(t.byKeys.lesson.board.de.y1, 442 + 3 * k.dy, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Keys, DEByKey,
                         ::testing::Values(DeKey{"Up", Key::Up, false, -1}, DeKey{"Down", Key::Down, false, 1},
                                           DeKey{"ShiftUp", Key::Up, true, -10},
                                           DeKey{"ShiftDown", Key::Down, true, 10},
                                           DeKey{"PageUp", Key::PageUp, false, -kTenth},
                                           DeKey{"PageDown", Key::PageDown, false, kTenth}));

TEST(BoardKeys, DEIsMagentaWhileTheKeyIsDownAndItsRepeatsMoveItOn)
{
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    BoardKeys keys(l);
    ASSERT_TRUE(keys.press(Key::Down, false, true));
    EXPECT_EQ(l.board.de.colour, colours::segmentHeld);
    EXPECT_EQ(l.state.drag, Drag::SegmentDE);
    EXPECT_TRUE(keys.press(Key::Down, false, true)); // the key repeats
    EXPECT_TRUE(keys.press(Key::Down, true, true));  // Shift joins it
    EXPECT_FLOAT_EQ(l.board.de.y1, 454);
    keys.release(Key::Down);
    EXPECT_EQ(l.board.de.colour, colours::segment);
    EXPECT_EQ(l.state.drag, Drag::None);
    EXPECT_FALSE(keys.holding());
}

TEST(BoardKeys, ThirtyDownsAndThirtyUpsBringDEBackTo442)
{
    TwoLessons t;
    for (int i = 0; i < 30; ++i)
        t.tap(Key::Down);
    EXPECT_FLOAT_EQ(t.byKeys.lesson.board.de.y1, 472);
    for (int i = 0; i < 30; ++i)
        t.tap(Key::Up);
    const Line& de = t.byKeys.lesson.board.de;
    EXPECT_FLOAT_EQ(de.y1, 442);
    EXPECT_NEAR(de.x1, 283, 1e-3);
    EXPECT_NEAR(de.x2, 651, 1e-3);
}

// From its start AE is 4; each PageDown adds exactly a tenth, past C too, and PageUp takes it
// back; AD stays 1.5 AE.
TEST(BoardKeys, PageKeysChangeAEByATenthEach)
{
    TwoLessons t;
    Lesson& l = t.byKeys.lesson;
    const auto& n = l.board.lengthNumbers;
    std::vector<std::string> down, up;
    for (int i = 0; i < 25; ++i) {
        t.tap(Key::PageDown);
        down.push_back(n[Length::AE].text);
    }
    for (int i = 0; i < 50; ++i) {
        t.tap(Key::PageUp);
        up.push_back(n[Length::AE].text);
    }
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(down[std::size_t(i)], lengthText(41 + i)) << "PageDown " << i + 1;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(up[std::size_t(i)], lengthText(64 - i)) << "PageUp " << i + 1;
    EXPECT_EQ(n[Length::AD].text, "2.3"); // 1.5 × 1.5, halves upward
}

struct Refused {
    const char* name;
    void (*set)(Lesson&);
    Key key;
    bool onBoard;
};

class KeysRefused : public ::testing::TestWithParam<Refused> {};

// Keys that must leave the lesson as it was, and go on to the rest of the window.
TEST_P(KeysRefused, LeaveTheLessonAlone)
{
    const Refused r = GetParam();
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    r.set(l);
    const Board board = l.board;
    const std::size_t drawn = s.picture.segments.size();
    BoardKeys keys(l);
    EXPECT_FALSE(keys.press(r.key, false, r.onBoard));
    keys.release(r.key);
    EXPECT_EQ(l.board, board);
    EXPECT_EQ(s.picture.segments.size(), drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysRefused,
    ::testing::Values(
        Refused{"DEHidden", [](Lesson& l) { l.onSegment(); }, Key::Down, true},
        Refused{"MemoWritingIsThePointers", [](Lesson& l) { l.onMemo(); }, Key::Down, true},
        Refused{"MemoAlsoForPageDown", [](Lesson& l) { l.onMemo(); }, Key::PageDown, false},
        Refused{"ArrowsOffTheBoard", [](Lesson&) {}, Key::Down, false},
        Refused{"SidewaysMovesNoDE", [](Lesson&) {}, Key::Left, true},
        Refused{"EnterWithNoCopyHeld", [](Lesson&) {}, Key::Enter, true},
        Refused{"PointerDragging",
                [](Lesson& l) {
                    l.pointerPressed(Button::Left, 400, 442);
                    l.pointerMoved(400, 450);
                },
                Key::Down, true}));

// A presenter's remote sends PageDown to whatever has the focus.
TEST(BoardKeys, PageDownMovesDEWhereverTheFocusIs)
{
    TwoLessons t;
    ASSERT_TRUE(t.keys.press(Key::PageDown, false, false));
    t.keys.release(Key::PageDown);
    EXPECT_NEAR(t.byKeys.lesson.board.de.y1, 442 + kTenth, 1e-3);
}

// A control that ends the drag meanwhile leaves nothing held: the next press grabs DE afresh.
TEST(BoardKeys, AControlEndingTheDragLeavesTheKeysFree)
{
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    BoardKeys keys(l);
    keys.press(Key::Down, false, true);
    l.activate([&] { l.onHint1(); });
    EXPECT_FALSE(keys.holding());
    EXPECT_EQ(l.board.de.colour, colours::segment);
    keys.press(Key::Down, false, true);
    EXPECT_FLOAT_EQ(l.board.de.y1, 444);
    EXPECT_EQ(l.board.de.colour, colours::segmentHeld);
    keys.drop();
    EXPECT_EQ(l.board.de.colour, colours::segment);
}

struct CopyKeys {
    const char* name;
    bool shift;
    Drag drag;
    TriangleCopy Board::*copy;
    Control Controls::*erase;
};

class CopyByKey : public ::testing::TestWithParam<CopyKeys> {
protected:
    CopyByKey()
    {
        l.onSegment();
        l.onConstructF();
        l.onConstructG();
    }
    StartedLesson s;
    Lesson& l = s.lesson;
    BoardKeys keys{l};
};

// C (DBF) or Shift+C (DBG) lifts the copy as a press inside its triangle does, the arrows move
// it, Enter lays it down where it is; C again takes it back onto its triangle.
TEST_P(CopyByKey, LiftMoveAndLayDown)
{
    const CopyKeys c = GetParam();
    const auto [x, y] = *l.copyLiftPoint(c.drag);
    StartedLesson pointer;
    Lesson& p = pointer.lesson;
    p.onSegment();
    p.onConstructF();
    p.onConstructG();
    p.pointerPressed(Button::Left, x, y);
    ASSERT_EQ(p.state.drag, c.drag);

    ASSERT_TRUE(keys.press(Key::C, c.shift, true));
    keys.release(Key::C);
    EXPECT_EQ(l.state.drag, c.drag);
    EXPECT_EQ(l.board, p.board);
    EXPECT_TRUE((l.controls.*c.erase).enabled);

    const TriangleCopy lifted = l.board.*c.copy;
    struct Step {
        Key key;
        bool shift;
        int dx, dy;
    };
    float px = x, py = y;
    for (Step k : {Step{Key::Right, true, 10, 0}, Step{Key::Right, false, 1, 0}, Step{Key::Up, true, 0, -10},
                   Step{Key::Up, true, 0, -10}, Step{Key::Down, false, 0, 1}, Step{Key::Left, false, -1, 0}}) {
        EXPECT_TRUE(keys.press(k.key, k.shift, true));
        keys.release(k.key);
        px = float(px + k.dx);
        py = float(py + k.dy);
        p.pointerMoved(px, py);
    }
    EXPECT_EQ(l.state.drag, c.drag) << "arrows keep it held";
    EXPECT_EQ(l.board, p.board);
    EXPECT_FLOAT_EQ((l.board.*c.copy).sides[0].x1, lifted.sides[0].x1 + 10);
    EXPECT_FLOAT_EQ(l.board.de.y1, 442) << "DE stays";

    EXPECT_TRUE(keys.press(Key::Enter, false, true));
    EXPECT_EQ(l.state.drag, Drag::None);
    EXPECT_FALSE(keys.press(Key::Right, false, true)) << "laid down: arrows no longer move it";
    EXPECT_TRUE(keys.press(Key::C, c.shift, true));
    EXPECT_EQ((l.board.*c.copy).sides, lifted.sides);
    EXPECT_TRUE(keys.press(Key::Escape, false, true));
    EXPECT_EQ(l.state.drag, Drag::None);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyByKey,
                         ::testing::Values(CopyKeys{"DBF", false, Drag::DbfCopy, &Board::dbfCopy,
                                                    &Controls::eraseDbfCopyButton},
                                           CopyKeys{"DBG", true, Drag::DbgCopy, &Board::dbgCopy,
                                                    &Controls::eraseDbgCopyButton}));

struct NoLift {
    const char* name;
    void (*set)(Lesson&);
};

class NoCopyToLift : public ::testing::TestWithParam<NoLift> {};

// Where no press could lift the copy, C lifts nothing and grabs nothing else either.
TEST_P(NoCopyToLift, CLiftsNothing)
{
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    GetParam().set(l);
    const Board board = l.board;
    BoardKeys keys(l);
    EXPECT_FALSE(l.copyLiftPoint(Drag::DbfCopy));
    keys.press(Key::C, false, true);
    EXPECT_EQ(l.state.drag, Drag::None);
    EXPECT_EQ(l.board, board);
}

INSTANTIATE_TEST_SUITE_P(Copies, NoCopyToLift,
                         ::testing::Values(NoLift{"FHidden", [](Lesson& l) { l.onConstructG(); }},
                                           // 30 below DE to 30 above BC: an empty band
                                           NoLift{"DETooNearBC", [](Lesson& l) {
                                                      setDEHeight(l, 520);
                                                      l.onConstructF();
                                                  }}));

struct NarrowBand {
    const char* name;
    float height; // of DE
    float liftY;
};

// DE 61 pixels above BC, and one float short of 60, where the band from float(h + 30) up to
// 550 holds that one float: its middle rounds to 550, where no press lifts.
const NarrowBand kNarrowBands[] = {
    {"SixtyOnePixelsAboveBC", 519, 549.5f},
    {"OneFloatShortOfSixty", std::nextafter(520.0f, 0.0f), std::nextafter(550.0f, 0.0f)},
};

class LiftPoint : public ::testing::TestWithParam<NarrowBand> {};

// Just inside the band and just outside it.
TEST_P(LiftPoint, IsInsideTheBandWhileThereIsOne)
{
    StartedLesson s;
    Lesson& l = s.lesson;
    l.onSegment();
    setDEHeight(l, GetParam().height);
    l.onConstructF();
    l.onConstructG();
    for (Drag copy : {Drag::DbfCopy, Drag::DbgCopy}) {
        const auto at = l.copyLiftPoint(copy);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->second, GetParam().liftY);
        BoardKeys keys(l);
        keys.press(Key::C, copy == Drag::DbgCopy, true);
        EXPECT_EQ(l.state.drag, copy);
        keys.drop();
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, LiftPoint, ::testing::ValuesIn(kNarrowBands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
