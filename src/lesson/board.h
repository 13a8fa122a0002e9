#pragma once

#include "shapes.h"

#include <array>

namespace lesson {

// The board's persistent picture: what is drawn stays until cleared.
class Picture {
public:
    virtual ~Picture() = default;
    virtual void clear(Colour back) = 0;
    virtual void line(float x1, float y1, float x2, float y2, Colour colour, int width) = 0;
};

// The board's canvas settings and its picture. The shapes live in Board.
struct Canvas {
    explicit Canvas(Picture& picture) : picture(&picture) {}
    Colour back = colours::board;
    Colour fore;
    int fontSize = 9;
    bool pixelUnits = false;
    int drawWidth = 1; // the memo pen's width in pixels

    void clear() { picture->clear(back); }
    void line(float x1, float y1, float x2, float y2, Colour colour)
    {
        picture->line(x1, y1, x2, y2, colour, drawWidth);
    }

private:
    Picture* picture;
};

// Named places in the figure's arrays.
enum class Side { AB, BC, CA };
enum class Vertex { A, B, C };
enum class DeEnd { D, E };
// The single arrowheads that mark DE ∥ BC, two strokes each.
enum class Arrow { BcLower, BcUpper, DeLower, DeUpper };
// The sides of the small triangles DBF and DBG.
enum class DbfDbgSide { DB, BF, FD, DG, GB };
// The double chevrons that mark DF ∥ CA ∥ BG, four strokes each.
enum class DoubleArrow { OnDf, OnCa, OnBg };
enum class Length { AD, AE, AB, AC, DB, EC };

// A coloured copy of a small triangle, lifted off the figure.
struct TriangleCopy {
    std::array<Line, 3> sides;    // DBF: DB, BF, FD; DBG: DB, DG, GB
    std::array<Label, 3> letters; // DBF: D, B, F;    DBG: D, B, G
    friend bool operator==(const TriangleCopy&, const TriangleCopy&) = default;
};

// Every retained shape of the board, grouped as the figure shows and hides them.
struct Board {
    Board();

    // Triangle ABC, always shown.
    Indexed<Line, Side, 3> sides;
    Indexed<Label, Vertex, 3> vertexLetters;

    // Segment DE with its letters and the arrowheads on BC and DE.
    Line de;
    Indexed<Label, DeEnd, 2> deLetters;
    Indexed<Line, Arrow, 4> parallelArrows;

    // Hint 1: the rest of triangle ADE.
    Line hintAd, hintEa;

    // The constructions of F and G; hints 2 and 3 show DB, BF and DG.
    Indexed<Line, DbfDbgSide, 5> dbfDbgSides;
    Line thickDg; // construction G prolongs DE to G
    Indexed<std::array<Line, 4>, DoubleArrow, 3> doubleArrows;
    Label letterF, letterG;

    // The length readouts.
    std::array<Line, 12> braces; // along AB, then along AC
    Indexed<Label, Length, 6> lengthNumbers;

    TriangleCopy dbfCopy, dbgCopy;

    friend bool operator==(const Board&, const Board&) = default;
};

// Calls f(line) for every line of the board, then f(label) for every label.
template <class B, class F>
void forEachShape(B& b, F&& f)
{
    for (auto& l : b.sides)
        f(l);
    f(b.de);
    for (auto& l : b.parallelArrows)
        f(l);
    f(b.hintAd);
    f(b.hintEa);
    for (auto& l : b.dbfDbgSides)
        f(l);
    f(b.thickDg);
    for (auto& mark : b.doubleArrows)
        for (auto& l : mark)
            f(l);
    for (auto& l : b.braces)
        f(l);
    for (auto* copy : {&b.dbfCopy, &b.dbgCopy})
        for (auto& l : copy->sides)
            f(l);

    for (auto& l : b.vertexLetters)
        f(l);
    for (auto& l : b.deLetters)
        f(l);
    f(b.letterF);
    f(b.letterG);
    for (auto& l : b.lengthNumbers)
        f(l);
    for (auto* copy : {&b.dbfCopy, &b.dbgCopy})
        for (auto& l : copy->letters)
            f(l);
}

} // namespace lesson
