#include "lesson.h"

namespace lesson {

namespace {

void setEnds(Line& l, double x1, double y1, double x2, double y2)
{
    l.X1 = float(x1);
    l.Y1 = float(y1);
    l.X2 = float(x2);
    l.Y2 = float(y2);
}

template <class Array>
void setVisible(Array& lines, int from, int to, bool visible)
{
    for (int i = from; i <= to; ++i)
        lines[i].Visible = visible;
}

// Hints 2 and 3 each add their own side and the shared DB (Line4(0)); DB goes with the
// last of the two.
void toggleTriangleHint(ShapeArray<Line, 0, 5>& l, int own, int other)
{
    if (!l[own].Visible) {
        l[0].Visible = true;
        l[own].Visible = true;
    } else {
        l[own].Visible = false;
        if (!l[other].Visible)
            l[0].Visible = false;
    }
}

} // namespace

void Lesson::PlaceSingleMark(float tx, float ty, Line& lower, Line& upper)
{
    setEnds(lower, tx, ty, double(tx) - 20, double(ty) + 10);
    setEnds(upper, tx, ty, double(tx) - 20, double(ty) - 10);
}

void Lesson::placeLetterDE()
{
    const Line& de = board.Line2[1];
    board.Label3[1].Left = float(double(de.X1) - 20);
    board.Label3[1].Top = float(double(de.Y1) - 35);
    board.Label3[2].Left = float(double(de.X2) + 5);
    board.Label3[2].Top = float(double(de.Y2) - 35);
}

void Lesson::PlaceSegmentDE()
{
    auto& s = state;
    auto& b = board;
    s.Dx = 283;
    s.Dy = 442;
    s.Ex = 651;
    s.Ey = 442;

    b.Line2[1].Visible = true;
    setEnds(b.Line2[1], s.Dx, s.Dy, s.Ex, s.Ey);

    b.Label3[1].Visible = true;
    b.Label3[2].Visible = true;
    b.Label3[1].Left = float(s.Dx - 20);
    b.Label3[1].Top = float(s.Dy - 35);
    b.Label3[2].Left = float(s.Ex + 5);
    b.Label3[2].Top = float(std::int16_t(s.Ey - 35));

    setVisible(b.Line3, 0, 3, true);
    PlaceSingleMark(float((s.Cx + s.Bx) / 2.0 + 100), float(s.By), b.Line3[0], b.Line3[1]);
    PlaceSingleMark(float((s.Dx + s.Ex) / 2.0), float(s.Dy), b.Line3[2], b.Line3[3]);

    controls.Check1.Enabled = true;
    controls.Check2.Enabled = true;
    controls.Command8.Enabled = true;
    controls.Command3.Enabled = true;
    controls.Command9.Enabled = true;
}

void Lesson::Command6_Click()
{
    if (board.Line2[1].Visible)
        ShowInitialScreen();
    else
        PlaceSegmentDE();
}

void Lesson::PlaceDoubleMark(float mx, float my, int k)
{
    auto& m = board.Line5;
    auto chevron = [](Line& left, Line& right, double x, double y) {
        setEnds(left, x, y, x - 8, y + 20);
        setEnds(right, x, y, x + 15, y + 15);
    };
    chevron(m[k], m[k + 1], mx, my);
    chevron(m[k + 2], m[k + 3], double(mx) - 2, double(my) - 10);
}

void Lesson::UpdatePointF()
{
    auto& b = board;
    const Line& de = b.Line2[1];
    const Line& bc = b.Line1[1];
    const Line& ca = b.Line1[2];
    Line& db = b.Line4[0];
    setEnds(db, de.X1, de.Y1, bc.X1, bc.Y1);

    const double fx = (double(ca.X2 - ca.X1) * (double(db.Y2) - db.Y1)) / double(ca.Y2 - ca.Y1) + db.X1;
    setEnds(b.Line4[1], bc.X1, bc.Y1, fx, bc.Y1);
    setEnds(b.Line4[2], b.Line4[1].X2, bc.Y1, de.X1, de.Y1);

    const Line& fd = b.Line4[2];
    PlaceDoubleMark(float((double(fd.X2) + fd.X1) / 2), float((double(fd.Y2) + fd.Y1) / 2), 0);
    PlaceDoubleMark(float((double(ca.X2) + ca.X1) / 2), float((double(ca.Y2) + ca.Y1) / 2), 4);

    b.Label4.Left = b.Line4[1].X2;
    b.Label4.Top = float(double(b.Line4[1].Y2) + 5);
}

void Lesson::UpdatePointG()
{
    auto& b = board;
    const Line& de = b.Line2[1];
    const Line& bc = b.Line1[1];
    const Line& ca = b.Line1[2];
    Line& db = b.Line4[0];
    setEnds(db, de.X1, de.Y1, bc.X1, bc.Y1);

    const double gx = db.X2 - (double(ca.X2 - ca.X1) * (double(db.Y2) - db.Y1)) / double(ca.Y2 - ca.Y1);
    Line& dg = b.Line4[3];
    setEnds(dg, db.X1, db.Y1, gx, db.Y1);
    setEnds(b.Line4[4], dg.X2, dg.Y2, bc.X1, bc.Y1);
    if (state.bgShown == 1)
        setEnds(b.Line2[3], dg.X1, dg.Y1, dg.X2, dg.Y2);

    const Line& gb = b.Line4[4];
    PlaceDoubleMark(float((double(gb.X2) + gb.X1) / 2), float((double(gb.Y2) + gb.Y1) / 2), 8);
    PlaceDoubleMark(float((double(ca.X2) + ca.X1) / 2), float((double(ca.Y2) + ca.Y1) / 2), 4);

    b.Label7.Left = float(double(dg.X2) - 40);
    b.Label7.Top = float(double(dg.Y2) - 15);
}

void Lesson::Command3_Click()
{
    auto& b = board;
    if (state.dfShown == 0) {
        b.Label4.Visible = true;
        b.Line4[2].Visible = true;
        setVisible(b.Line5, 0, 7, true);
        state.dfShown = 1;
        controls.Command7.Enabled = true;
    } else {
        b.Label4.Visible = false;
        b.Line4[2].Visible = false;
        setVisible(b.Line5, 0, 7, false);
        state.dfShown = 0;
        b.Line4[0].Visible = false;
        b.Line4[1].Visible = false;
        controls.Command7.Enabled = false;
    }
    UpdatePointF();
}

void Lesson::Command9_Click()
{
    auto& b = board;
    if (state.bgShown == 0) {
        b.Label7.Visible = true;
        b.Line4[4].Visible = true;
        b.Line2[3].Visible = true;
        setVisible(b.Line5, 4, 11, true);
        state.bgShown = 1;
        controls.Command10.Enabled = true;
    } else {
        b.Label7.Visible = false;
        b.Line4[4].Visible = false;
        b.Line2[3].Visible = false;
        setVisible(b.Line5, 4, 11, false);
        b.Line4[0].Visible = false;
        b.Line4[3].Visible = false;
        state.bgShown = 0;
        controls.Command10.Enabled = false;
    }
    UpdatePointG();
}

void Lesson::ShowHint1()
{
    auto& b = board;
    const Line& de = b.Line2[1];
    setEnds(b.Line2[0], state.Ax, state.Ay, de.X1, de.Y1);
    setEnds(b.Line2[2], de.X2, de.Y2, state.Ax, state.Ay);
    b.Line2[0].Visible = true;
    b.Line2[2].Visible = true;
}

void Lesson::Command8_Click()
{
    if (!board.Line2[0].Visible) {
        ShowHint1();
    } else {
        board.Line2[0].Visible = false;
        board.Line2[2].Visible = false;
    }
}

void Lesson::Command7_Click()
{
    toggleTriangleHint(board.Line4, 1, 3);
    UpdatePointF();
}

void Lesson::Command10_Click()
{
    toggleTriangleHint(board.Line4, 3, 1);
    UpdatePointG();
}

} // namespace lesson
