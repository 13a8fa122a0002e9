/*
 * Turns pointer presses, moves and releases on the board into drags of DE, drags of a lifted
 * triangle copy, or memo strokes. A press picks the gesture and records it in state.drag or
 * state.penDown; a move applies the step since state.lastX and state.lastY; a release ends it.
 * state.memoOn decides which kind of gesture runs. Shape coordinates are both the picture and the
 * stored geometry, so lines must be moved before the letters and numbers that are placed from
 * them.
 */
#include "lesson.h"

namespace lesson {

namespace {

// Only the ends are copied, so the target keeps its own colour, width and visibility.
void copyEnds(Line& to, const Line& from)
{
    to.x1 = from.x1;
    to.y1 = from.y1;
    to.x2 = from.x2;
    to.y2 = from.y2;
}

} // namespace

void Lesson::pointerPressed(Button button, float x, float y)
{
    auto& s = state;
    if (button == Button::Left) {
        if (!s.memoOn) {
            Line& de = board.de;
            const float h = de.y1;
            // With DE at height 300, a press from 280 up to but not including 320 takes hold of
            // it, at any x.
            if (float(h - 20) <= y && y < float(h + 20)) {
                de.colour = colours::segmentHeld;
                s.drag = Drag::SegmentDE;
            }
            // The lift band starts 30 pixels below DE, outside the grab band, so this cannot
            // replace a drag of DE just begun.
            copyTests(x, y);
        } else {
            s.penDown = true;
        }
    }
    if (button == Button::Right) {
        showInitialScreen();
        // A right press that ends a drag would otherwise leave DE magenta for its next showing.
        board.de.colour = colours::segment;
    }
    s.lastX = x;
    s.lastY = y;
}

bool Lesson::pointerMoved(float x, float y)
{
    auto& s = state;
    if (!s.memoOn && s.drag == Drag::None)
        return false;
    bool changed = false;
    if (!s.memoOn) {
        switch (s.drag) {
        case Drag::SegmentDE: dragSegmentDE(y); break;
        case Drag::DbfCopy:
            moveCopy(board.dbfCopy, x, y);
            placeDbfCopyLetters();
            break;
        case Drag::DbgCopy:
            moveCopy(board.dbgCopy, x, y);
            placeDbgCopyLetters(30);
            break;
        case Drag::None: break;
        }
        changed = true;
    } else if (s.penDown) {
        // Each segment starts where the last move ended, which joins the stroke.
        canvas.line(s.lastX, s.lastY, x, y, s.penColour);
        changed = true;
    }
    // This must follow the drag step, which subtracts the old position.
    s.lastX = x;
    s.lastY = y;
    if (s.fShown)
        updatePointF();
    if (s.gShown)
        updatePointG();
    return changed;
}

void Lesson::pointerReleased()
{
    auto& s = state;
    if (!s.memoOn) {
        if (s.drag == Drag::SegmentDE)
            board.de.colour = colours::segment;
        s.drag = Drag::None;
    } else {
        s.penDown = false;
    }
}

void Lesson::endPointerGesture()
{
    // Must run before a handler that flips memoOn, because pointerReleased uses that flag to
    // choose whether to end the drag or the stroke.
    if (state.drag != Drag::None || state.penDown)
        pointerReleased();
}

// Moves DE by the pointer's vertical step and shifts D and E by the slopes of their sides. With A
// at (500, 100) and B at (200, 500), a step of 40 down moves D by 40 * 300 / -400 = -30 in x. A
// must not be level with B or C, since their height differences are the divisors.
void Lesson::dragSegmentDE(float y)
{
    auto& s = state;
    auto& b = board;
    Line& de = b.de;
    const double dy = double(y) - double(s.lastY);
    de.y1 = float(de.y1 + dy);
    de.y2 = de.y1;
    // D slides along AB and E along AC.
    de.x1 = float(de.x1 + (dy * (s.a.x - s.b.x)) / (s.a.y - s.b.y));
    de.x2 = float(de.x2 + (dy * (s.a.x - s.c.x)) / (s.a.y - s.c.y));

    b.hintAd.x2 = de.x1;
    b.hintAd.y2 = de.y1;
    b.hintEa.x1 = de.x2;
    b.hintEa.y1 = de.y2;

    placeSingleMark(float((double(de.x2) + de.x1) / 2), de.y1, b.parallelArrows[Arrow::DeLower],
                    b.parallelArrows[Arrow::DeUpper]);
    placeDeLetters();
    updateAdAe();
    updateAdAeDbEc();
}

// A press lifts a copy in the band top <= y < bottom, between DE and BC, and in its copy's x
// range: DBF's from the middle of DB to F, DBG's from G to the middle of DB.
struct Lesson::LiftPlace {
    float top, bottom;
    float g, middle, f;
};

Lesson::LiftPlace Lesson::liftPlace() const
{
    const auto& b = board;
    const auto& sides = b.dbfDbgSides;
    const float h = b.de.y1;
    const float bc = b.sides[Side::BC].y1;
    const Line& db = sides[DbfDbgSide::DB];
    return {float(h + 30), float(bc - 30), sides[DbfDbgSide::DG].x2, float((double(db.x2) + db.x1) / 2),
            sides[DbfDbgSide::BF].x2};
}

void Lesson::copyTests(float x, float y)
{
    const LiftPlace p = liftPlace();
    // The band is empty once DE is 60 pixels or less above BC: with BC at 560 and DE at 500, it
    // would run from 530 to 530.
    if (!(p.top <= y && y < p.bottom))
        return;
    if (p.middle <= x && x < p.f && state.fShown) {
        liftCopy(board.dbfCopy, {DbfDbgSide::DB, DbfDbgSide::BF, DbfDbgSide::FD}, controls.eraseDbfCopyButton,
                 Drag::DbfCopy);
        placeDbfCopyLetters();
    } else if (p.g <= x && x < p.middle && state.gShown) {
        liftCopy(board.dbgCopy, {DbfDbgSide::DB, DbfDbgSide::DG, DbfDbgSide::GB}, controls.eraseDbgCopyButton,
                 Drag::DbgCopy);
        placeDbgCopyLetters(15);
    }
}

std::optional<std::pair<float, float>> Lesson::copyLiftPoint(Drag copy) const
{
    const LiftPlace p = liftPlace();
    const bool dbf = copy == Drag::DbfCopy;
    const float left = dbf ? p.middle : p.g, right = dbf ? p.f : p.middle;
    if (!(dbf ? state.fShown : copy == Drag::DbgCopy && state.gShown) || !(p.top < p.bottom) || !(left < right))
        return std::nullopt;
    // The middle of a stretch one float wide rounds to its open end, where no press lifts.
    auto middle = [](float low, float high) {
        const float m = float((double(low) + high) / 2);
        return m < high ? m : low;
    };
    return std::pair{middle(left, right), middle(p.top, p.bottom)};
}

// The order of sources matters: the letter placement reads sides by position. Lifting a copy again
// puts it back on the figure.
void Lesson::liftCopy(TriangleCopy& copy, std::array<DbfDbgSide, 3> sources, Control& eraseButton, Drag drag)
{
    for (std::size_t i = 0; i < 3; ++i) {
        copy.sides[i].visible = true;
        copyEnds(copy.sides[i], board.dbfDbgSides[sources[i]]);
        copy.letters[i].visible = true;
    }
    eraseButton.enabled = true;
    state.drag = drag;
}

void Lesson::placeDbfCopyLetters()
{
    const auto& l = board.dbfCopy.sides;
    auto& t = board.dbfCopy.letters;
    t[0].left = float(double(l[0].x1) - 40);
    t[0].top = float(double(l[0].y1) - 15);
    t[1].left = float(double(l[1].x1) - 60);
    t[1].top = float(double(l[1].y1) - 15);
    t[2].left = l[1].x2;
    t[2].top = float(double(l[1].y2) + 5);
}

// The letter B rises from 15 to 30 pixels above the copy's B once the copy moves.
void Lesson::placeDbgCopyLetters(float bTopOffset)
{
    const auto& l = board.dbgCopy.sides;
    auto& t = board.dbgCopy.letters;
    t[0].left = float(double(l[0].x1) - 20);
    t[0].top = float(double(l[0].y1) - 35);
    t[1].left = float(double(l[0].x2) - 60);
    t[1].top = float(double(l[0].y2) - bTopOffset);
    t[2].left = float(double(l[1].x2) - 40);
    t[2].top = float(double(l[1].y2) - 15);
}

// Shifts by the pointer's step, so the copy doesn't jump to the pointer. The letters stay behind
// until the caller places them.
void Lesson::moveCopy(TriangleCopy& copy, float x, float y)
{
    const double dx = double(x) - state.lastX;
    const double dy = double(y) - state.lastY;
    for (Line& l : copy.sides) {
        l.x1 = float(l.x1 + dx);
        l.y1 = float(l.y1 + dy);
        l.x2 = float(l.x2 + dx);
        l.y2 = float(l.y2 + dy);
    }
}

namespace {

// The coordinates stay as they were; the next lift overwrites them.
void erase(TriangleCopy& copy, Control& button)
{
    for (std::size_t i = 0; i < 3; ++i) {
        copy.sides[i].visible = false;
        copy.letters[i].visible = false;
    }
    button.enabled = false;
}

} // namespace

void Lesson::onEraseDbfCopy()
{
    erase(board.dbfCopy, controls.eraseDbfCopyButton);
}

void Lesson::onEraseDbgCopy()
{
    erase(board.dbgCopy, controls.eraseDbgCopyButton);
}

} // namespace lesson
