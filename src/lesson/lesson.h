#pragma once

#include "board.h"
#include "controls.h"

#include <cstdint>
#include <string>

namespace lesson {

// The window's own record. Integer fields hold 16-bit values; lastX, lastY are single.
struct LessonState {
    std::int16_t Ax = 0, Ay = 0, Bx = 0, By = 0, Cx = 0, Cy = 0;
    std::int16_t Dx = 0, Dy = 0, Ex = 0, Ey = 0; // DE's start place, set by PlaceSegmentDE
    std::int16_t dragMode = 0; // 0 none, 1 DE, 2 DBF copy, 3 DBG copy
    float lastX = 0, lastY = 0;
    std::int16_t dfShown = 0, bgShown = 0, memoMode = 0;
    std::int16_t penColor = 0;
    std::int16_t penDown = 0;
    friend bool operator==(const LessonState&, const LessonState&) = default;
};

// Mouse buttons as the canvas reports them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

inline constexpr const char* kTitle = "相似と比 ― 三角形の中の平行線と線分の比";

// The lesson: its state, the canvas shapes, the controls' state and one handler per event.
class Lesson {
public:
    explicit Lesson(Picture& picture) : gamen(picture) {}

    LessonState state;
    Board board;
    Controls controls;
    Canvas gamen;
    std::string caption = "Form1";

    // Window and initial screen
    void Form1_Load();
    void Command1_Click();
    void ShowInitialScreen();

    // Segment DE
    void Command6_Click();
    void PlaceSegmentDE();
    static void PlaceSingleMark(float tx, float ty, Line& lower, Line& upper);

    // Constructions F and G
    void Command3_Click();
    void Command9_Click();
    void UpdatePointF();
    void UpdatePointG();
    void PlaceDoubleMark(float mx, float my, int k);

    // Hints
    void Command8_Click();
    void Command7_Click();
    void Command10_Click();
    void ShowHint1();

    // Pointer
    void gamen_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void gamen_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void gamen_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);

    // Triangle copies
    void Command4_Click();
    void Command11_Click();

    // Lengths
    void Check1_Click();
    void Check2_Click();
    void UpdateLengths1();
    void UpdateLengths2();

    // Memo
    void Command5_Click();
    void Option1_Click(std::int16_t Index);

private:
    void dragSegmentDE(float Y);
    void placeLetterDE();
    void copyTests(float X, float Y);
    void liftCopyDBF();
    void liftCopyDBG();
    void placeLettersDBF();
    void placeLettersDBG(float bTopOffset);
    void moveCopy(ShapeArray<Line, 0, 3>& copy, float X, float Y);
    void placeBraces();
    void measureAEAndAD();
    void placeADAndAE();
    void setPaletteEnabled(bool enabled);
};

} // namespace lesson
