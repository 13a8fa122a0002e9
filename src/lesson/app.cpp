/*
 * Sets the lesson up once and returns it to its opening picture. load fixes the canvas settings
 * and the pen, then runs showInitialScreen, which onReset runs as well. That method hides the
 * constructions, stands triangle ABC at its fixed corners and clears the flags that the pointer
 * and button handlers read. The canvas settings and the chosen pen survive a reset.
 */
#include "lesson.h"

namespace lesson {

void Lesson::load()
{
    caption = kTitle;
    canvas.fontSize = 20;
    canvas.pixelUnits = true;
    canvas.fore = colours::white;
    canvas.drawWidth = 3;
    state.penColour = colours::red;
    // Entry 0 is the thin red pen, so the palette agrees with the pen colour set above.
    controls.selectPen(0);
    showInitialScreen();
}

void Lesson::onReset()
{
    showInitialScreen();
}

void Lesson::setPaletteEnabled(bool enabled)
{
    for (auto& entry : controls.penOptions)
        entry.enabled = enabled;
}

// For the constructions this changes visibility, not position: DE, F and G keep their old ends
// until a button places them again.
void Lesson::showInitialScreen()
{
    auto& b = board;
    auto& s = state;
    canvas.clear();
    setPaletteEnabled(false);
    s.memoOn = false;
    s.penDown = false;
    b.letterF.visible = false;
    b.letterG.visible = false;
    for (TriangleCopy* copy : {&b.dbfCopy, &b.dbgCopy}) {
        for (auto& l : copy->sides)
            l.visible = false;
        for (auto& l : copy->letters)
            l.visible = false;
    }
    for (auto& l : b.dbfDbgSides)
        l.visible = false;
    for (auto& mark : b.doubleArrows)
        for (auto& l : mark)
            l.visible = false;
    for (auto& l : b.braces)
        l.visible = false;
    for (auto& l : b.lengthNumbers)
        l.visible = false;

    auto& c = controls;
    c.wholeLengthsBox.checked = false;
    c.partLengthsBox.checked = false;
    c.wholeLengthsBox.enabled = false;
    c.partLengthsBox.enabled = false;
    for (Control* button : {&c.hint1Button, &c.constructFButton, &c.constructGButton, &c.hint2Button,
                            &c.hint3Button, &c.eraseDbfCopyButton, &c.eraseDbgCopyButton})
        button->enabled = false;

    // BC lies level at y 580, and finding F and G relies on that: they take BC's height from its
    // first end.
    s.a = {600, 167};
    s.b = {124, 580};
    s.c = {676, 580};

    auto place = [](Line& l, Point from, Point to) {
        l.x1 = float(from.x);
        l.y1 = float(from.y);
        l.x2 = float(to.x);
        l.y2 = float(to.y);
    };
    // The directions matter: updatePointF and updatePointG read B as the first end of BC.
    place(b.sides[Side::AB], s.a, s.b);
    place(b.sides[Side::BC], s.b, s.c);
    place(b.sides[Side::CA], s.c, s.a);

    auto letter = [](Label& l, int left, int top) {
        l.left = float(left);
        l.top = float(top);
    };
    letter(b.vertexLetters[Vertex::A], s.a.x - 10, s.a.y - 35);
    letter(b.vertexLetters[Vertex::B], s.b.x - 60, s.b.y - 15);
    letter(b.vertexLetters[Vertex::C], s.c.x + 30, s.c.y - 15);

    for (Line* l : {&b.hintAd, &b.de, &b.hintEa, &b.thickDg})
        l->visible = false;
    for (auto& l : b.parallelArrows)
        l.visible = false;
    b.deLetters[DeEnd::D].visible = false;
    b.deLetters[DeEnd::E].visible = false;

    s.drag = Drag::None;
    s.fShown = false;
    s.gShown = false;
}

} // namespace lesson
