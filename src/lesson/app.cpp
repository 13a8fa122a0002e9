#include "lesson.h"

namespace lesson {

void Lesson::Form1_Load()
{
    caption = kTitle;
    gamen.FontSize = 20;
    gamen.ScaleMode = 3; // pixels
    gamen.ForeColor = QBColor(15);
    gamen.DrawWidth = 3;
    state.penColor = 12;
    controls.SelectOption(0);
    ShowInitialScreen();
}

void Lesson::Command1_Click()
{
    ShowInitialScreen();
}

void Lesson::setPaletteEnabled(bool enabled)
{
    for (auto& entry : controls.Option1)
        entry.Enabled = enabled;
}

void Lesson::ShowInitialScreen()
{
    auto& b = board;
    auto& s = state;
    gamen.Cls();
    setPaletteEnabled(false);
    s.memoMode = 0;
    s.penDown = 0;
    b.Label4.Visible = false;
    b.Label7.Visible = false;
    for (int i = 0; i <= 2; ++i) {
        b.Line6[i].Visible = false;
        b.Line9[i].Visible = false;
        b.Label5[i].Visible = false;
        b.Label9[i].Visible = false;
    }
    for (auto& l : b.Line4)
        l.Visible = false;
    for (int i = 0; i <= 11; ++i) {
        b.Line5[i].Visible = false;
        b.Line7[i].Visible = false;
    }
    for (auto& l : b.Label8)
        l.Visible = false;

    controls.Check1.Value = 0;
    controls.Check2.Value = 0;
    controls.Check1.Enabled = false;
    controls.Check2.Enabled = false;
    for (Control* c : {&controls.Command8, &controls.Command3, &controls.Command9, &controls.Command7,
                       &controls.Command10, &controls.Command4, &controls.Command11})
        c->Enabled = false;

    s.Ax = 600;
    s.Ay = 167;
    s.Bx = 124;
    s.By = 580;
    s.Cx = 676;
    s.Cy = 580;

    auto place = [](Line& l, float x1, float y1, float x2, float y2) {
        l.X1 = x1;
        l.Y1 = y1;
        l.X2 = x2;
        l.Y2 = y2;
    };
    place(b.Line1[0], s.Ax, s.Ay, s.Bx, s.By);
    place(b.Line1[1], s.Bx, s.By, s.Cx, s.Cy);
    place(b.Line1[2], s.Cx, s.Cy, s.Ax, s.Ay);

    b.Label2[0].Left = float(s.Ax - 10);
    b.Label2[0].Top = float(s.Ay - 35);
    b.Label2[1].Left = float(s.Bx - 60);
    b.Label2[1].Top = float(s.By - 15);
    b.Label2[2].Left = float(s.Cx + 30);
    b.Label2[2].Top = float(s.Cy - 15);

    for (int i = 0; i <= 3; ++i) {
        b.Line2[i].Visible = false;
        b.Line3[i].Visible = false;
    }
    b.Label3[1].Visible = false;
    b.Label3[2].Visible = false;

    s.dragMode = 0;
    s.dfShown = 0;
    s.bgShown = 0;
}

} // namespace lesson
