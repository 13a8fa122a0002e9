#include "lesson.h"

namespace lesson {

namespace {

void copyEnds(Line& to, const Line& from)
{
    to.X1 = from.X1;
    to.Y1 = from.Y1;
    to.X2 = from.X2;
    to.Y2 = from.Y2;
}

} // namespace

void Lesson::gamen_MouseDown(std::int16_t Button, std::int16_t /*Shift*/, float X, float Y)
{
    auto& s = state;
    if (Button == kLeftButton) {
        if (s.memoMode == 0) {
            Line& de = board.Line2[1];
            const float h = de.Y1;
            if (float(h - 20) <= Y && Y < float(h + 20)) {
                de.BorderColor = QBColor(13);
                s.dragMode = 1;
            }
            copyTests(X, Y);
        } else {
            s.penDown = 1;
        }
    }
    if (Button == kRightButton) {
        ShowInitialScreen();
        // A right press that ends a drag would otherwise leave DE magenta for its next showing.
        board.Line2[1].BorderColor = QBColor(12);
    }
    s.lastX = X;
    s.lastY = Y;
}

void Lesson::gamen_MouseMove(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y)
{
    auto& s = state;
    if (s.memoMode == 0 && s.dragMode == 0)
        return;
    if (s.memoMode != 1) {
        if (s.dragMode == 1) {
            dragSegmentDE(Y);
        } else if (s.dragMode == 2) {
            moveCopy(board.Line6, X, Y);
            placeLettersDBF();
        } else if (s.dragMode == 3) {
            moveCopy(board.Line9, X, Y);
            placeLettersDBG(30);
        }
    } else if (s.penDown == 1) {
        gamen.Line(s.lastX, s.lastY, X, Y, QBColor(s.penColor));
    }
    s.lastX = X;
    s.lastY = Y;
    if (s.dfShown == 1)
        UpdatePointF();
    if (s.bgShown == 1)
        UpdatePointG();
}

void Lesson::gamen_MouseUp(std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/)
{
    auto& s = state;
    if (s.memoMode != 1) {
        if (s.dragMode == 1) {
            board.Line2[1].BorderColor = QBColor(12);
            s.dragMode = 0;
        } else if (s.dragMode == 2 || s.dragMode == 3) {
            s.dragMode = 0;
        }
    } else if (s.penDown == 1) {
        s.penDown = 0;
    }
}

void Lesson::dragSegmentDE(float Y)
{
    auto& s = state;
    auto& b = board;
    Line& de = b.Line2[1];
    const double dy = double(Y) - double(s.lastY);
    de.Y1 = float(de.Y1 + dy);
    de.Y2 = de.Y1;
    de.X1 = float(de.X1 + (dy * (s.Ax - s.Bx)) / (s.Ay - s.By));
    de.X2 = float(de.X2 + (dy * (s.Ax - s.Cx)) / (s.Ay - s.Cy));

    b.Line2[0].X2 = de.X1;
    b.Line2[0].Y2 = de.Y1;
    b.Line2[2].X1 = de.X2;
    b.Line2[2].Y1 = de.Y2;

    PlaceSingleMark(float((double(de.X2) + de.X1) / 2), de.Y1, b.Line3[2], b.Line3[3]);
    placeLetterDE();
    UpdateLengths1();
    UpdateLengths2();
}

void Lesson::copyTests(float X, float Y)
{
    const auto& b = board;
    const float h = b.Line2[1].Y1;
    const float bc = b.Line1[1].Y1;
    if (!(float(h + 30) <= Y && Y < float(bc - 30)))
        return;
    const float m = float((double(b.Line4[0].X2) + b.Line4[0].X1) / 2);
    if (m <= X && X < b.Line4[1].X2 && state.dfShown == 1)
        liftCopyDBF();
    else if (b.Line4[3].X2 <= X && X < m && state.bgShown == 1)
        liftCopyDBG();
}

void Lesson::liftCopyDBF()
{
    auto& b = board;
    for (int i = 0; i <= 2; ++i) {
        b.Line6[i].Visible = true;
        copyEnds(b.Line6[i], b.Line4[i]);
        b.Label5[i].Visible = true;
    }
    placeLettersDBF();
    controls.Command4.Enabled = true;
    state.dragMode = 2;
}

void Lesson::liftCopyDBG()
{
    auto& b = board;
    const std::array<const Line*, 3> sources{&b.Line4[0], &b.Line4[3], &b.Line4[4]};
    for (int i = 0; i <= 2; ++i) {
        b.Line9[i].Visible = true;
        copyEnds(b.Line9[i], *sources[std::size_t(i)]);
        b.Label9[i].Visible = true;
    }
    placeLettersDBG(15);
    controls.Command11.Enabled = true;
    state.dragMode = 3;
}

void Lesson::placeLettersDBF()
{
    auto& b = board;
    b.Label5[0].Left = float(double(b.Line6[0].X1) - 40);
    b.Label5[0].Top = float(double(b.Line6[0].Y1) - 15);
    b.Label5[1].Left = float(double(b.Line6[1].X1) - 60);
    b.Label5[1].Top = float(double(b.Line6[1].Y1) - 15);
    b.Label5[2].Left = b.Line6[1].X2;
    b.Label5[2].Top = float(double(b.Line6[1].Y2) + 5);
}

// The letter B rises from 15 to 30 pixels above the copy's B once the copy moves.
void Lesson::placeLettersDBG(float bTopOffset)
{
    auto& b = board;
    b.Label9[0].Left = float(double(b.Line9[0].X1) - 20);
    b.Label9[0].Top = float(double(b.Line9[0].Y1) - 35);
    b.Label9[1].Left = float(double(b.Line9[0].X2) - 60);
    b.Label9[1].Top = float(double(b.Line9[0].Y2) - bTopOffset);
    b.Label9[2].Left = float(double(b.Line9[1].X2) - 40);
    b.Label9[2].Top = float(double(b.Line9[1].Y2) - 15);
}

void Lesson::moveCopy(ShapeArray<Line, 0, 3>& copy, float X, float Y)
{
    const double dx = double(X) - state.lastX;
    const double dy = double(Y) - state.lastY;
    for (Line& l : copy) {
        l.X1 = float(l.X1 + dx);
        l.Y1 = float(l.Y1 + dy);
        l.X2 = float(l.X2 + dx);
        l.Y2 = float(l.Y2 + dy);
    }
}

void Lesson::Command4_Click()
{
    for (int i = 0; i <= 2; ++i) {
        board.Line6[i].Visible = false;
        board.Label5[i].Visible = false;
    }
    controls.Command4.Enabled = false;
}

void Lesson::Command11_Click()
{
    for (int i = 0; i <= 2; ++i) {
        board.Line9[i].Visible = false;
        board.Label9[i].Visible = false;
    }
    controls.Command11.Enabled = false;
}

} // namespace lesson
