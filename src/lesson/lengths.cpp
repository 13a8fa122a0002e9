#include "lesson.h"
#include "length_text.h"

#include <array>
#include <cmath>

namespace lesson {

namespace {

// The shown lengths are the only store of them, so every derived number starts from a text.
int shownTenths(const Label& label)
{
    return ReadLength(label.Caption).value();
}

bool showsWholeNumber(const Label& label)
{
    return label.Caption.find('.') == std::string::npos;
}

// Numbers on the left of a side shift right when whole, so their right edge keeps its place.
float leftOfSide(double middleX, const Label& label)
{
    return float(middleX - (showsWholeNumber(label) ? 33 : 58));
}

int floorDiv(int a, int b)
{
    return int(std::floor(double(a) / b));
}

} // namespace

void Lesson::measureAEAndAD()
{
    const Line& de = board.Line2[1];
    const double ex = double(de.X2) - state.Ax;
    const double ey = double(de.Y2) - state.Ay;
    const int ae = int(std::floor(std::sqrt(ex * ex + ey * ey) / 7 + 0.5));
    board.Label8[1].Caption = LengthText(ae);
    const int shownAE = shownTenths(board.Label8[1]);
    board.Label8[0].Caption = LengthText(floorDiv(15 * shownAE + 5, 10));
}

void Lesson::placeADAndAE()
{
    const Line& de = board.Line2[1];
    Label& ad = board.Label8[0];
    ad.Top = float((double(state.Ay) + de.Y1) / 2 - 20);
    ad.Left = leftOfSide((double(state.Ax) + de.X1) / 2, ad);
    Label& ae = board.Label8[1];
    ae.Top = float((double(state.Ay) + de.Y2) / 2 - 20);
    ae.Left = float((double(state.Ax) + de.X2) / 2 + 5);
}

void Lesson::UpdateLengths1()
{
    measureAEAndAD();
    placeADAndAE();
}

void Lesson::UpdateLengths2()
{
    auto& l = board.Label8;
    measureAEAndAD();
    l[4].Caption = LengthText(90 - shownTenths(l[0]));
    l[5].Caption = LengthText(60 - shownTenths(l[1]));
    placeADAndAE();

    const Line& de = board.Line2[1];
    l[4].Top = float((double(state.By) + de.Y1) / 2 - 20);
    l[4].Left = leftOfSide((double(state.Bx) + de.X1) / 2, l[4]);
    l[5].Top = float((double(state.Cy) + de.Y2) / 2 - 20);
    l[5].Left = float((double(state.Cx) + de.X2) / 2 + 5);
}

void Lesson::placeBraces()
{
    struct Segment {
        int index;
        float x1, y1, x2, y2;
    };
    const float ax = state.Ax, ay = state.Ay, bx = state.Bx, by = state.By;
    const float cx = state.Cx, cy = state.Cy;
    const std::array<Segment, 12> braces{{
        {0, ax, ay, 518, 162},    {8, 518, 162, 365, 246},  {1, 365, 246, 290, 305},
        {2, 263, 330, 227, 365},  {9, 227, 365, 154, 475},  {3, 154, 475, bx, by},
        {4, ax, ay, 648, 177},    {10, 648, 177, 700, 256}, {5, 700, 256, 715, 295},
        {6, 723, 338, 723, 394},  {11, 723, 394, 700, 500}, {7, 700, 500, cx, cy},
    }};
    for (const auto& s : braces) {
        Line& l = board.Line7[s.index];
        l.X1 = s.x1;
        l.Y1 = s.y1;
        l.X2 = s.x2;
        l.Y2 = s.y2;
    }
}

void Lesson::Check1_Click()
{
    auto& l = board.Label8;
    if (controls.Check1.Value == 1) {
        for (int i = 0; i <= 3; ++i)
            l[i].Visible = true;
        for (auto& brace : board.Line7)
            brace.Visible = true;
        l[2].Left = 270;
        l[2].Top = 300;
        l[3].Left = 710;
        l[3].Top = 300;
        placeBraces();
        UpdateLengths1();
    } else {
        const int firstHidden = controls.Check2.Value == 1 ? 2 : 0;
        for (int i = firstHidden; i <= 3; ++i)
            l[i].Visible = false;
        for (auto& brace : board.Line7)
            brace.Visible = false;
    }
}

void Lesson::Check2_Click()
{
    auto& l = board.Label8;
    if (controls.Check2.Value == 1) {
        for (int i : {0, 1, 4, 5})
            l[i].Visible = true;
        UpdateLengths2();
    } else {
        if (controls.Check1.Value == 0) {
            l[0].Visible = false;
            l[1].Visible = false;
        }
        l[4].Visible = false;
        l[5].Visible = false;
    }
}

} // namespace lesson
