/*
 * Checks the words the lesson offers a screen reader, and which toggles read as pressed. Control
 * names come straight from the layout table; the other tests drive a loaded lesson through its
 * handlers and pointer calls, then compare what `scene` reads from it. The narrator keeps state
 * between calls: `after` reports what is new since the call before, so where a test calls it
 * matters as much as what it expects. The step tables build up too, one lesson running through all
 * rows, so a row cannot be moved or dropped without changing the rows after it.
 */
#include "lesson/layout.h"
#include "lesson_fixture.h"
#include "scene/spoken.h"

#include <map>
#include <set>
#include <string>

using namespace lesson;
using scene::Narrator;

namespace {

// A second call on the same box turns it off again, which the tests below use to take lengths
// away. The caller must pair the box with its own handler.
void tick(Lesson& l, Control& box, void (Lesson::*click)())
{
    box.checked = !box.checked; // as the toolkit sets it before raising Click
    (l.*click)();
}

// Every control a pupil can reach has a name, and no two share one; the captions that repeat
// on screen are told apart only in the name.
TEST(Spoken, EveryControlHasItsOwnName)
{
    std::set<std::string> names;
    std::map<std::string, std::string> byPlace;
    for (const layout::ControlLayout& c : layout::controls()) {
        if (c.kind == layout::Kind::Label || c.kind == layout::Kind::Separator)
            continue;
        const std::string name = scene::spokenName(c);
        EXPECT_FALSE(name.empty()) << c.name;
        // What is read aloud must contain what is seen: コピーを消去 lies within 三角形DBFのコピーを消去. An empty
        // caption passes, since it is found at position 0.
        EXPECT_NE(name.find(c.caption), std::string::npos) << name << " holds the caption " << c.caption;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        // The index is appended only where there is one, so the fifth pen becomes "penOptions4"
        // while "board" stays bare.
        byPlace[std::string(c.name) + (c.index >= 0 ? std::to_string(c.index) : "")] = name;
    }
    // The window's 21 buttons, boxes and pens, and the board.
    EXPECT_EQ(names.size(), 22u);
    const std::map<std::string, std::string> told{
        {"penOptions0", "赤色 細字"},          {"penOptions3", "消しゴム 細字"},
        {"penOptions4", "赤色 太字"},          {"penOptions7", "消しゴム 太字"},
        {"eraseDbfCopyButton", "三角形DBFのコピーを消去"}, {"eraseDbgCopyButton", "三角形DBGのコピーを消去"},
        {"board", "図: 三角形ABC"},            {"segmentButton", "ＤＥ"},
    };
    // A place missing from the layout reads as an empty string here, so it fails the comparison
    // instead of throwing.
    for (const auto& [place, name] : told)
        EXPECT_EQ(byPlace[place], name) << place;
}

TEST_F(LessonTest, ShownLengthsAreReadInOrderAndOnlyWhenShown)
{
    EXPECT_EQ(scene::shownLengths(lesson.board), "");
    lesson.onSegment();
    EXPECT_EQ(scene::shownLengths(lesson.board), "") << "DE alone shows no length";
    tick(lesson, lesson.controls.partLengthsBox, &Lesson::onPartLengths);
    EXPECT_EQ(scene::shownLengths(lesson.board), "AD 6, AE 4, DB 3, EC 2");
    tick(lesson, lesson.controls.wholeLengthsBox, &Lesson::onWholeLengths);
    EXPECT_EQ(scene::shownLengths(lesson.board), "AD 6, AE 4, AB 9, AC 6, DB 3, EC 2");
    // Both boxes show AD and AE, so turning this one off removes only DB and EC.
    tick(lesson, lesson.controls.partLengthsBox, &Lesson::onPartLengths);
    EXPECT_EQ(scene::shownLengths(lesson.board), "AD 6, AE 4, AB 9, AC 6");
}

// The description grows with each thing put on the board and goes back with the reset.
TEST_F(LessonTest, TheDescriptionSaysWhatIsOnTheBoard)
{
    const std::string start = scene::boardDescription(lesson);
    EXPECT_EQ(start, "三角形ABC。");
    struct Step {
        void (*run)(Lesson&);
        const char* adds;
    };
    const Step steps[] = {
        {[](Lesson& l) { l.onSegment(); }, "BCに平行な線分DE。"},
        {[](Lesson& l) { l.onConstructF(); }, "点F（DFはCAに平行）。"},
        {[](Lesson& l) { l.onConstructG(); }, "点G（BGはCAに平行）。"},
        {[](Lesson& l) { l.onHint1(); }, "ヒント1: 三角形ADE。"},
        {[](Lesson& l) { l.onHint2(); }, "ヒント2: 三角形DBF。"},
        {[](Lesson& l) { l.onHint3(); }, "ヒント3: 三角形DBG。"},
        {[](Lesson& l) {
             // A press and release without a move is enough to leave a copy. At y = 500 side DB is
             // at about x = 216, so 250 falls to its right, inside DBF, and 150 in the next step
             // to its left, inside DBG.
             l.pointerPressed(Button::Left, 250, 500);
             l.pointerReleased();
         },
         "三角形DBFのコピー。"},
        {[](Lesson& l) {
             l.pointerPressed(Button::Left, 150, 500);
             l.pointerReleased();
         },
         "三角形DBGのコピー。"},
        {[](Lesson& l) { tick(l, l.controls.partLengthsBox, &Lesson::onPartLengths); }, "長さ: AD 6, AE 4, DB 3, EC 2。"},
        {[](Lesson& l) { l.onMemo(); }, "メモを書けます。"},
    };
    std::string expected = start;
    for (const Step& s : steps) {
        s.run(lesson);
        // Each sentence must come last and leave the earlier ones untouched, so the table has to
        // follow the order of the description itself.
        expected += s.adds;
        EXPECT_EQ(scene::boardDescription(lesson), expected);
    }
    lesson.onReset();
    EXPECT_EQ(scene::boardDescription(lesson), start);
}

class Narration : public LessonTest {
protected:
    // Takes in the opening state first, so that a test's first `after` reports only what the test
    // did.
    Narration() { narrator.after(lesson); }
    Narrator narrator;
};

// A drag says nothing while it moves; its end tells the lengths once, and the new description.
TEST_F(Narration, ADragOfDETellsTheLengthsOnceAtItsEnd)
{
    lesson.onSegment();
    tick(lesson, lesson.controls.wholeLengthsBox, &Lesson::onWholeLengths);
    Narrator::News news = narrator.after(lesson);
    EXPECT_EQ(news.announcement, "AD 6, AE 4, AB 9, AC 6") << "the lengths as they come";
    lesson.pointerPressed(Button::Left, 400, 442);
    for (int y = 450; y <= 540; y += 10) {
        lesson.pointerMoved(400, float(y));
        news = narrator.after(lesson);
        EXPECT_FALSE(news.announcement);
        EXPECT_FALSE(news.description);
    }
    lesson.pointerReleased();
    news = narrator.after(lesson);
    // A lies 413 pixels above BC and DE started 275 below A; 98 more make 373, so AD is 9 × 373 /
    // 413 = 8.13 and AE is 6 × 373 / 413 = 5.42, each shown to one decimal.
    EXPECT_EQ(news.announcement, "AD 8.1, AE 5.4, AB 9, AC 6");
    // Stops the test here when there is no description, as the next line dereferences it.
    ASSERT_TRUE(news.description);
    EXPECT_NE(news.description->find("長さ: AD 8.1, AE 5.4, AB 9, AC 6。"), std::string::npos);
    news = narrator.after(lesson);
    EXPECT_FALSE(news.announcement) << "once";
    EXPECT_FALSE(news.description) << "unchanged";

    // A press and release that moves nothing still ends a move: the lengths again.
    lesson.pointerPressed(Button::Left, 400, 542);
    // Called between press and release, so the narrator meets the drag before its end.
    narrator.after(lesson);
    lesson.pointerReleased();
    news = narrator.after(lesson);
    EXPECT_EQ(news.announcement, "AD 8.1, AE 5.4, AB 9, AC 6");
    EXPECT_FALSE(news.description);
}

TEST_F(Narration, WithNoLengthShownAMoveAnnouncesNothing)
{
    lesson.onSegment();
    EXPECT_TRUE(narrator.after(lesson).description);
    lesson.pointerPressed(Button::Left, 400, 442);
    lesson.pointerMoved(400, 500);
    narrator.after(lesson);
    lesson.pointerReleased();
    const Narrator::News news = narrator.after(lesson);
    EXPECT_FALSE(news.announcement);
    // DE has moved, but without lengths the description says only that DE is there, so its text is
    // the same.
    EXPECT_FALSE(news.description);
}

// Whatever takes the lengths off the board says so, for the front-ends to empty what they
// announced; a change that leaves lengths shown, or no change, does not.
TEST_F(Narration, LengthsTakenOffTheBoardAreToldGone)
{
    lesson.onSegment();
    tick(lesson, lesson.controls.wholeLengthsBox, &Lesson::onWholeLengths);
    EXPECT_FALSE(narrator.after(lesson).noLengths);
    struct Step {
        const char* what;
        void (*run)(Lesson&);
        bool noLengths;
    };
    // The flag goes with any change that leaves no length shown, not only the one that removes the
    // last: adding F sets it although the lengths went earlier.
    const Step steps[] = {
        {"長さ２ on, 長さ１ still shown", [](Lesson& l) { tick(l, l.controls.partLengthsBox, &Lesson::onPartLengths); }, false},
        {"nothing changed", [](Lesson&) {}, false},
        {"長さ１ off, 長さ２ still shown", [](Lesson& l) { tick(l, l.controls.wholeLengthsBox, &Lesson::onWholeLengths); }, false},
        {"長さ２ off", [](Lesson& l) { tick(l, l.controls.partLengthsBox, &Lesson::onPartLengths); }, true},
        {"nothing changed after", [](Lesson&) {}, false},
        {"F, with no lengths", [](Lesson& l) { l.onConstructF(); }, true},
        {"長さ１ on again", [](Lesson& l) { tick(l, l.controls.wholeLengthsBox, &Lesson::onWholeLengths); }, false},
        {"初期画面", [](Lesson& l) { l.onReset(); }, true},
    };
    for (const Step& s : steps) {
        s.run(lesson);
        EXPECT_EQ(narrator.after(lesson).noLengths, s.noLengths) << s.what;
    }
}

} // namespace

// A toggle reads pressed while what it added is there, also when something else took it off.
TEST_F(LessonTest, TogglesReadPressedWhileWhatTheyAddedIsThere)
{
    const char* const toggles[] = {"memoButton",  "segmentButton", "constructFButton", "constructGButton",
                                   "hint1Button", "hint2Button",   "hint3Button"};
    auto pressedNow = [&] {
        std::string out;
        // `value()` throws for a control that is no toggle, so a wrong name in the list fails the
        // test instead of reading as off.
        for (const char* t : toggles)
            out += scene::pressed(lesson, t).value() ? '1' : '0';
        return out;
    };
    struct Step {
        void (*run)(Lesson&);
        const char* pressed; // in the order of `toggles`
    };
    // "0110100" is DE, F and hint 1 on. The last row's right press clears the whole board,
    // whatever was on.
    const Step steps[] = {
        {[](Lesson&) {}, "0000000"},
        {[](Lesson& l) { l.onSegment(); }, "0100000"},
        {[](Lesson& l) { l.onHint1(); }, "0100100"},
        {[](Lesson& l) { l.onConstructF(); }, "0110100"},
        {[](Lesson& l) { l.onConstructG(); }, "0111100"},
        {[](Lesson& l) { l.onHint2(); }, "0111110"},
        {[](Lesson& l) { l.onHint3(); }, "0111111"},
        // Taking F away takes hint 2's outline with it; hint 3's stays.
        {[](Lesson& l) { l.onConstructF(); }, "0101101"},
        {[](Lesson& l) { l.onMemo(); }, "1101101"},
        {[](Lesson& l) { l.onMemo(); }, "0101101"},
        {[](Lesson& l) { l.onHint1(); }, "0101001"},
        {[](Lesson& l) { l.pointerPressed(Button::Right, 10, 10); }, "0000000"},
    };
    for (const Step& s : steps) {
        s.run(lesson);
        EXPECT_EQ(pressedNow(), s.pressed);
    }
    // These must give no value at all, which differs from a toggle that is off and gives false.
    for (const char* plain : {"resetButton", "quitButton", "penOptions", "partLengthsBox", "eraseDbfCopyButton", "board"})
        EXPECT_FALSE(scene::pressed(lesson, plain).has_value()) << plain;
}
