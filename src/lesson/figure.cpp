/*
 * Places and shows the figure's constructions: segment DE, the triangles DBF and DBG, and the
 * hints. Button handlers toggle visibility, while updatePointF and updatePointG compute ends from
 * DE and the sides of ABC, so the same two methods serve a button press and a drag. Both get DB
 * from placeDb first, because F and G are found by a shift along CA over DB's height. Visibility
 * and position are separate: a hidden line can still be moved.
 */
#include "lesson.h"

namespace lesson {

namespace {

// Takes doubles so that callers' sums are done in double and narrowed to float once, on storing.
void setEnds(Line& l, double x1, double y1, double x2, double y2)
{
    l.x1 = float(x1);
    l.y1 = float(y1);
    l.x2 = float(x2);
    l.y2 = float(y2);
}

void setVisible(std::array<Line, 4>& mark, bool visible)
{
    for (Line& l : mark)
        l.visible = visible;
}

// Hints 2 and 3 each add their own side and the shared DB; DB goes with the last of the two.
void toggleTriangleHint(Indexed<Line, DbfDbgSide, 5>& sides, DbfDbgSide own, DbfDbgSide other)
{
    // With both hints on, turning hint 2 off leaves DB because DG still shows; turning hint 3 off
    // after that hides DB too.
    Line& db = sides[DbfDbgSide::DB];
    if (!sides[own].visible) {
        db.visible = true;
        sides[own].visible = true;
    } else {
        sides[own].visible = false;
        if (!sides[other].visible)
            db.visible = false;
    }
}

// The shift from D or B parallel to CA across the height between DB's ends.
double shiftAlongCa(const Line& ca, const Line& db)
{
    // CA runs 76 left and 413 up from C, and at the start DB falls 138, so the shift is -76 * 138
    // / -413, about 25.4 pixels. CA must not be level, or this would divide by zero.
    return (double(ca.x2 - ca.x1) * (double(db.y2) - db.y1)) / double(ca.y2 - ca.y1);
}

} // namespace

// The tip is at (tx, ty) and both strokes go back 20 pixels to the left, so the arrowhead points
// right.
void Lesson::placeSingleMark(float tx, float ty, Line& lower, Line& upper)
{
    setEnds(lower, tx, ty, double(tx) - 20, double(ty) + 10);
    setEnds(upper, tx, ty, double(tx) - 20, double(ty) - 10);
}

void Lesson::placeDeLetters()
{
    const Line& de = board.de;
    Label& d = board.deLetters[DeEnd::D];
    Label& e = board.deLetters[DeEnd::E];
    d.left = float(double(de.x1) - 20);
    d.top = float(double(de.y1) - 35);
    e.left = float(double(de.x2) + 5);
    e.top = float(double(de.y2) - 35);
}

void Lesson::placeSegmentDE()
{
    auto& s = state;
    auto& b = board;
    // Both points lie on the sides to the nearest pixel: y 442 is 275/413 of the way down from A,
    // where AB is at x 283.05 and AC at 650.6.
    s.dStart = {283, 442};
    s.eStart = {651, 442};

    b.de.visible = true;
    setEnds(b.de, s.dStart.x, s.dStart.y, s.eStart.x, s.eStart.y);

    b.deLetters[DeEnd::D].visible = true;
    b.deLetters[DeEnd::E].visible = true;
    placeDeLetters();

    for (auto& l : b.parallelArrows)
        l.visible = true;
    auto& arrows = b.parallelArrows;
    // The mark on BC stands 100 pixels right of BC's midpoint.
    placeSingleMark(float((s.c.x + s.b.x) / 2.0 + 100), float(s.b.y), arrows[Arrow::BcLower],
                    arrows[Arrow::BcUpper]);
    placeSingleMark(float((s.dStart.x + s.eStart.x) / 2.0), float(s.dStart.y), arrows[Arrow::DeLower],
                    arrows[Arrow::DeUpper]);

    // Hints 2 and 3 are not enabled here; each waits for its own construction.
    auto& c = controls;
    c.wholeLengthsBox.enabled = true;
    c.partLengthsBox.enabled = true;
    c.hint1Button.enabled = true;
    c.constructFButton.enabled = true;
    c.constructGButton.enabled = true;
}

// A second press takes the whole lesson back to the opening screen, memo drawing included, not
// just DE.
void Lesson::onSegment()
{
    if (board.de.visible)
        showInitialScreen();
    else
        placeSegmentDE();
}

void Lesson::placeDoubleMark(float mx, float my, DoubleArrow which)
{
    auto& m = board.doubleArrows[which];
    auto chevron = [](Line& left, Line& right, double x, double y) {
        setEnds(left, x, y, x - 8, y + 20);
        setEnds(right, x, y, x + 15, y + 15);
    };
    // The second chevron sits 2 pixels left of the first and 10 above it. On CA, whose middle is
    // (638, 373.5), its tip falls at (636, 363.5).
    chevron(m[0], m[1], mx, my);
    chevron(m[2], m[3], double(mx) - 2, double(my) - 10);
}

// Both constructions start from DB, from D to B, and mark CA alike.
Line& Lesson::placeDb()
{
    Line& db = board.dbfDbgSides[DbfDbgSide::DB];
    const Line& bc = board.sides[Side::BC];
    // D is the first end and B the second; shiftAlongCa's callers and the letters of the lifted
    // copies count on this.
    setEnds(db, board.de.x1, board.de.y1, bc.x1, bc.y1);
    markMiddleOf(board.sides[Side::CA], DoubleArrow::OnCa);
    return db;
}

void Lesson::markMiddleOf(const Line& l, DoubleArrow mark)
{
    placeDoubleMark(float((double(l.x2) + l.x1) / 2), float((double(l.y2) + l.y1) / 2), mark);
}

void Lesson::updatePointF()
{
    auto& b = board;
    auto& sides = b.dbfDbgSides;
    const Line& bc = b.sides[Side::BC];
    const Line& db = placeDb();

    // From D parallel to CA down to the height of BC.
    const double fx = shiftAlongCa(b.sides[Side::CA], db) + db.x1;
    Line& bf = sides[DbfDbgSide::BF];
    // With DE at its start, fx is 283 + 25.4, about 308.4. BF is set before FD, which takes F from
    // BF's second end.
    setEnds(bf, bc.x1, bc.y1, fx, bc.y1);
    Line& fd = sides[DbfDbgSide::FD];
    setEnds(fd, bf.x2, bc.y1, b.de.x1, b.de.y1);
    markMiddleOf(fd, DoubleArrow::OnDf);

    b.letterF.left = bf.x2;
    b.letterF.top = float(double(bf.y2) + 5);
}

void Lesson::updatePointG()
{
    auto& b = board;
    auto& sides = b.dbfDbgSides;
    const Line& bc = b.sides[Side::BC];
    const Line& db = placeDb();

    // From B parallel to CA up to the height of DE.
    const double gx = db.x2 - shiftAlongCa(b.sides[Side::CA], db);
    Line& dg = sides[DbfDbgSide::DG];
    // G lies left of B: at the start gx is 124 - 25.4, about 98.6. DG is set first because GB,
    // thickDg and the letter read G from its second end.
    setEnds(dg, db.x1, db.y1, gx, db.y1);
    Line& gb = sides[DbfDbgSide::GB];
    setEnds(gb, dg.x2, dg.y2, bc.x1, bc.y1);
    if (state.gShown)
        setEnds(b.thickDg, dg.x1, dg.y1, dg.x2, dg.y2);
    markMiddleOf(gb, DoubleArrow::OnBg);

    b.letterG.left = float(double(dg.x2) - 40);
    b.letterG.top = float(double(dg.y2) - 15);
}

void Lesson::onConstructF()
{
    auto& b = board;
    auto& sides = b.dbfDbgSides;
    const bool on = !state.fShown;
    b.letterF.visible = on;
    sides[DbfDbgSide::FD].visible = on;
    setVisible(b.doubleArrows[DoubleArrow::OnDf], on);
    setVisible(b.doubleArrows[DoubleArrow::OnCa], on);
    state.fShown = on;
    if (!on) {
        sides[DbfDbgSide::DB].visible = false;
        sides[DbfDbgSide::BF].visible = false;
    }
    controls.hint2Button.enabled = on;
    updatePointF();
}

void Lesson::onConstructG()
{
    auto& b = board;
    auto& sides = b.dbfDbgSides;
    const bool on = !state.gShown;
    b.letterG.visible = on;
    sides[DbfDbgSide::GB].visible = on;
    b.thickDg.visible = on;
    setVisible(b.doubleArrows[DoubleArrow::OnCa], on);
    setVisible(b.doubleArrows[DoubleArrow::OnBg], on);
    if (!on) {
        sides[DbfDbgSide::DB].visible = false;
        sides[DbfDbgSide::DG].visible = false;
    }
    // Must be set before updatePointG runs, as that method gives thickDg its ends only while
    // gShown is true.
    state.gShown = on;
    controls.hint3Button.enabled = on;
    updatePointG();
}

void Lesson::showHint1()
{
    auto& b = board;
    const Line& de = b.de;
    // The directions matter: dragSegmentDE rewrites only the second end of hintAd, at D, and the
    // first end of hintEa, at E.
    setEnds(b.hintAd, state.a.x, state.a.y, de.x1, de.y1);
    setEnds(b.hintEa, de.x2, de.y2, state.a.x, state.a.y);
    b.hintAd.visible = true;
    b.hintEa.visible = true;
}

void Lesson::onHint1()
{
    if (!board.hintAd.visible) {
        showHint1();
    } else {
        board.hintAd.visible = false;
        board.hintEa.visible = false;
    }
}

void Lesson::onHint2()
{
    toggleTriangleHint(board.dbfDbgSides, DbfDbgSide::BF, DbfDbgSide::DG);
    updatePointF();
}

void Lesson::onHint3()
{
    toggleTriangleHint(board.dbfDbgSides, DbfDbgSide::DG, DbfDbgSide::BF);
    updatePointG();
}

} // namespace lesson
