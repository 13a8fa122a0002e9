// A control activated while the board still holds a drag or a pen stroke, as Space on a
// focused button does while the mouse button stays down: the drag or stroke ends first, as its
// release would, and no later move with no button held changes the figure or draws.

#include "lesson_fixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace lesson;

namespace {

struct Step {
    enum Kind { Press, Move, Release, Click } kind;
    float x = 0, y = 0;
    std::function<void(Lesson&)> click = {};
};

Step press(float x, float y) { return {Step::Press, x, y}; }
Step move(float x, float y) { return {Step::Move, x, y}; }
Step release() { return {Step::Release}; }
Step click(void (Lesson::*handler)()) { return {Step::Click, 0, 0, [handler](Lesson& l) { (l.*handler)(); }}; }
Step clickBox(Control Controls::*box, void (Lesson::*handler)())
{
    return {Step::Click, 0, 0, [box, handler](Lesson& l) {
                (l.controls.*box).checked = !(l.controls.*box).checked;
                (l.*handler)();
            }};
}
Step clickPen(int index)
{
    return {Step::Click, 0, 0, [index](Lesson& l) {
                l.controls.selectPen(index);
                l.onPenChosen(index);
            }};
}

struct Road {
    std::string name;
    std::vector<Step> steps;
    bool deShown;
    float deHeight;        // where DE is left
    std::size_t segments;  // memo segments drawn in all
    bool memoOn;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

// Each road ends with moves while no button is held: they must change nothing but the pointer.
const Road kRoads[] = {
    {"MemoMidStrokeThenMemoTwice",
     {click(&Lesson::onMemo), press(400, 300), move(410, 300), click(&Lesson::onMemo), release(),
      click(&Lesson::onMemo), move(420, 310), move(430, 320)},
     false, 442, 1, true},
    {"MemoMidDragOfDE",
     {click(&Lesson::onSegment), press(400, 442), move(400, 452), click(&Lesson::onMemo), release(),
      click(&Lesson::onMemo), move(400, 500), move(400, 300)},
     true, 452, 0, false},
    {"SegmentButtonMidDragOfDE",
     {click(&Lesson::onSegment), press(400, 442), move(400, 452), click(&Lesson::onSegment), release(),
      click(&Lesson::onSegment), move(400, 500)},
     true, 442, 0, false},
    {"ResetMidDragOfDE",
     {click(&Lesson::onSegment), press(400, 442), move(400, 430), click(&Lesson::onReset), move(400, 400), release(),
      click(&Lesson::onSegment), move(400, 500)},
     true, 442, 0, false},
    {"LengthsBoxMidDragOfDE",
     {click(&Lesson::onSegment), press(400, 442), move(400, 460),
      clickBox(&Controls::partLengthsBox, &Lesson::onPartLengths), move(400, 520), release(), move(400, 300)},
     true, 460, 0, false},
    {"HintMidCopyDrag",
     {click(&Lesson::onSegment), click(&Lesson::onConstructF), press(300, 520), move(320, 500),
      click(&Lesson::onHint2), move(500, 300), release()},
     true, 442, 0, false},
    {"PenChosenMidStroke",
     {click(&Lesson::onMemo), press(400, 300), move(410, 300), clickPen(5), move(420, 310), release(), move(430, 320)},
     false, 442, 1, true},
};

class ControlsMidGesture : public LessonParamTest<Road> {};

TEST_P(ControlsMidGesture, EndTheDragOrStrokeFirst)
{
    Lesson& l = lesson;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Press: l.pointerPressed(Button::Left, step.x, step.y); break;
        case Step::Move: l.pointerMoved(step.x, step.y); break;
        case Step::Release: l.pointerReleased(); break;
        case Step::Click: {
            l.activate([&] { step.click(l); });
            // Exactly as a release: DE red again, nothing dragged, the pen up.
            EXPECT_EQ(l.state.drag, Drag::None);
            EXPECT_FALSE(l.state.penDown);
            EXPECT_EQ(l.board.de.colour, colours::segment);
            break;
        }
        }
    }
    const Road& road = GetParam();
    EXPECT_EQ(l.state.drag, Drag::None);
    EXPECT_FALSE(l.state.penDown);
    EXPECT_EQ(l.state.memoOn, road.memoOn);
    EXPECT_EQ(l.board.de.colour, colours::segment);
    EXPECT_EQ(l.board.de.visible, road.deShown);
    EXPECT_EQ(l.board.de.y1, road.deHeight);
    EXPECT_EQ(picture.segments.size(), road.segments);
}

INSTANTIATE_TEST_SUITE_P(Roads, ControlsMidGesture, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return info.param.name; });

// The copy lifted before the click stays where the drag left it.
TEST_F(LessonTest, ACopyStaysWhereTheClickEndedItsDrag)
{
    lesson.onSegment();
    lesson.onConstructF();
    lesson.pointerPressed(Button::Left, 300, 520);
    ASSERT_EQ(lesson.state.drag, Drag::DbfCopy);
    lesson.pointerMoved(320, 500);
    const auto copy = lesson.board.dbfCopy;
    lesson.activate([&] { lesson.onHint2(); });
    lesson.pointerMoved(500, 300);
    lesson.pointerReleased();
    EXPECT_TRUE(lesson.board.dbfCopy == copy);
}

// With nothing held, activation runs the handler alone.
TEST_F(LessonTest, ActivationWithNothingHeldIsTheHandlerAlone)
{
    RecordingPicture otherPicture;
    Lesson direct(otherPicture);
    direct.load();
    for (auto handler : {&Lesson::onSegment, &Lesson::onConstructG, &Lesson::onHint3, &Lesson::onMemo}) {
        lesson.activate([&] { (lesson.*handler)(); });
        (direct.*handler)();
        EXPECT_TRUE(lesson.board == direct.board);
        EXPECT_TRUE(lesson.state == direct.state);
        EXPECT_TRUE(lesson.controls == direct.controls);
    }
}

} // namespace
