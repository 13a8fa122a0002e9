#pragma once

// The lesson: similarity and ratio in triangle ABC, with no toolkit in it.
//
// Where things are, by what the user sees:
//
// | on screen                     | control             | handler                |
// |-------------------------------|---------------------|------------------------|
// | 初期画面                       | resetButton         | onReset                |
// | 終了                           | quitButton          | (the window quits)     |
// | メモ                           | memoButton          | onMemo                 |
// | 赤色 黄色 青色 消しゴム, 細字/太字 | penOptions[0..7]    | onPenChosen(index)     |
// | ＤＥ                           | segmentButton       | onSegment              |
// | 長さ１ (AD, AE with AB, AC)    | wholeLengthsBox     | onWholeLengths         |
// | 長さ２ (AD, AE with DB, EC)    | partLengthsBox      | onPartLengths          |
// | Hint1 / Hint2 / Hint3          | hint1..hint3Button  | onHint1..onHint3       |
// | ＤＦ / ＢＧ                    | constructF/GButton  | onConstructF/G         |
// | コピーを消去 (DBF / DBG)        | eraseDbf/DbgCopyButton | onEraseDbf/DbgCopy  |
// | the board                      | (BoardView)         | pointerPressed/Moved/Released |
//
// | shapes (Board)                 | what they draw                                   |
// |--------------------------------|--------------------------------------------------|
// | sides, vertexLetters           | triangle ABC and A, B, C                         |
// | de, deLetters, parallelArrows  | segment DE, D and E, the arrowheads on BC and DE |
// | hintAd, hintEa                 | hint 1: the rest of triangle ADE                 |
// | dbfDbgSides                    | DB, BF, FD, DG, GB of constructions F, G, hints 2, 3 |
// | thickDg, letterF, letterG      | construction G's DG; the letters F and G         |
// | doubleArrows                   | the chevrons on DF, CA and BG                    |
// | braces, lengthNumbers          | the length readouts                              |
// | dbfCopy, dbgCopy               | the lifted copies of triangles DBF and DBG       |

#include "board.h"
#include "controls.h"

#include <optional>
#include <string>
#include <utility>

namespace lesson {

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

enum class Drag { None, SegmentDE, DbfCopy, DbgCopy };

enum class Button { Left, Right, Other };

// The lesson's own record, beside the shapes, which hold every moving point.
struct LessonState {
    Point a, b, c;        // the triangle's vertices
    Point dStart, eStart; // where DE is first shown
    Drag drag = Drag::None;
    // Single precision, as the board reports the pointer: every drag step is the difference
    // from these.
    float lastX = 0, lastY = 0;
    bool fShown = false, gShown = false; // constructions F and G
    bool memoOn = false, penDown = false;
    Colour penColour;
    friend bool operator==(const LessonState&, const LessonState&) = default;
};

// Lengths are measured in tenths of a unit, seven pixels each.
inline constexpr int kPixelsPerTenth = 7;

inline constexpr const char* kTitle = "相似と比 ― 三角形の中の平行線と線分の比";

// The lesson: its state, the board's shapes, the controls' state and one handler per event.
class Lesson {
public:
    explicit Lesson(Picture& picture) : canvas(picture) {}

    LessonState state;
    Board board;
    Controls controls;
    Canvas canvas;
    std::string caption;

    // Window and initial screen
    void load();
    void onReset();
    void showInitialScreen();

    // Segment DE
    void onSegment();
    void placeSegmentDE();
    static void placeSingleMark(float tx, float ty, Line& lower, Line& upper);

    // Constructions F and G
    void onConstructF();
    void onConstructG();
    void updatePointF();
    void updatePointG();
    void placeDoubleMark(float mx, float my, DoubleArrow mark);

    // Hints
    void onHint1();
    void onHint2();
    void onHint3();
    void showHint1();

    // The board's pointer
    void pointerPressed(Button button, float x, float y);
    // Whether the move changed what the board shows: a drag step or a memo segment. Hovering,
    // the pen up, leaves every shape as it was (F and G are placed again where they are).
    bool pointerMoved(float x, float y);
    void pointerReleased();

    // Every front-end runs a control's handler through here, whether the keyboard or the
    // pointer activated it: Space clicks the focused control while a mouse button is
    // still held on the board, so a drag or pen stroke in progress first ends exactly as its
    // release would end it.
    template <class Handler>
    void activate(Handler&& handler)
    {
        endPointerGesture();
        std::forward<Handler>(handler)();
    }
    void endPointerGesture();
    // Where a left press lifts that copy now: the middle of the place where one does; none
    // while no press can (its point not shown, or DE too near BC).
    std::optional<std::pair<float, float>> copyLiftPoint(Drag copy) const;

    // Triangle copies
    void onEraseDbfCopy();
    void onEraseDbgCopy();

    // Lengths
    void onWholeLengths();
    void onPartLengths();
    void updateAdAe();
    void updateAdAeDbEc();

    // Memo
    void onMemo();
    void onPenChosen(int index);

private:
    void dragSegmentDE(float y);
    void placeDeLetters();
    Line& placeDb();
    void markMiddleOf(const Line& line, DoubleArrow mark);
    struct LiftPlace; // where a press lifts a copy
    LiftPlace liftPlace() const;
    void copyTests(float x, float y);
    void liftCopy(TriangleCopy& copy, std::array<DbfDbgSide, 3> sources, Control& eraseButton, Drag drag);
    void placeDbfCopyLetters();
    void placeDbgCopyLetters(float bTopOffset);
    void moveCopy(TriangleCopy& copy, float x, float y);
    void placeBraces();
    void measureAeAndAd();
    void placeAdAndAe();
    void setPaletteEnabled(bool enabled);
};

} // namespace lesson
