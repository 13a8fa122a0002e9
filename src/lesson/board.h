#pragma once

#include "shapes.h"

#include <tuple>

namespace lesson {

// The canvas's persistent picture: what is drawn stays until cleared.
class Picture {
public:
    virtual ~Picture() = default;
    virtual void Cls(Colour back) = 0;
    virtual void Line(float x1, float y1, float x2, float y2, Colour colour, int width) = 0;
};

// The canvas gamen: its settings and its picture. Shapes live in Board.
struct Canvas {
    explicit Canvas(Picture& picture) : picture(&picture) {}
    Colour BackColor = QBColor(2);
    Colour ForeColor;
    int FontSize = 9;
    int ScaleMode = 1;
    int DrawWidth = 1;

    void Cls() { picture->Cls(BackColor); }
    void Line(float x1, float y1, float x2, float y2, Colour colour)
    {
        picture->Line(x1, y1, x2, y2, colour, DrawWidth);
    }

private:
    Picture* picture;
};

// Every retained shape of the canvas, as the layout creates them.
struct Board {
    Board();

    ShapeArray<Line, 0, 3> Line1;  // sides AB, BC, CA
    ShapeArray<Line, 0, 4> Line2;  // AD, DE, EA, thick DG
    ShapeArray<Line, 0, 4> Line3;  // single arrowheads on BC and DE
    ShapeArray<Line, 0, 5> Line4;  // DB, BF, FD, DG, GB
    ShapeArray<Line, 0, 12> Line5; // double chevrons on DF, CA, BG
    ShapeArray<Line, 0, 3> Line6;  // copy of DBF
    ShapeArray<Line, 0, 12> Line7; // dimension braces
    ShapeArray<Line, 0, 3> Line9;  // copy of DBG

    ShapeArray<Label, 0, 3> Label2; // A, B, C
    ShapeArray<Label, 1, 2> Label3; // D, E
    Label Label4;                   // F
    ShapeArray<Label, 0, 3> Label5; // letters of the DBF copy
    Label Label7;                   // G
    ShapeArray<Label, 0, 6> Label8; // length numbers
    ShapeArray<Label, 0, 3> Label9; // letters of the DBG copy

    friend bool operator==(const Board&, const Board&) = default;
};

// Every shape array, so callers can walk all shapes generically.
inline constexpr auto boardLines = std::make_tuple(&Board::Line1, &Board::Line7, &Board::Line4,
                                                   &Board::Line2, &Board::Line3, &Board::Line5,
                                                   &Board::Line6, &Board::Line9);
inline constexpr auto boardLabels = std::make_tuple(&Board::Label2, &Board::Label3, &Board::Label8,
                                                    &Board::Label5, &Board::Label9);
inline constexpr auto boardSingleLabels = std::make_tuple(&Board::Label4, &Board::Label7);

// Calls f(line) for every line, then f(label) for every label.
template <class B, class F>
void forEachShape(B& board, F&& f)
{
    std::apply([&](auto... arrays) { ((void)[&] { for (auto& s : board.*arrays) f(s); }(), ...); },
               boardLines);
    std::apply([&](auto... arrays) { ((void)[&] { for (auto& s : board.*arrays) f(s); }(), ...); },
               boardLabels);
    std::apply([&](auto... singles) { (f(board.*singles), ...); }, boardSingleLabels);
}

// Calls f(before, after) for each pair of corresponding shapes of two boards.
template <class F>
void forEachShapePair(const Board& before, const Board& after, F&& f)
{
    auto arrays = [&](auto members) {
        std::apply([&](auto... m) {
            ((void)[&] {
                for (int i = 0; i < int((before.*m).items.size()); ++i)
                    f((before.*m).items[std::size_t(i)], (after.*m).items[std::size_t(i)]);
            }(), ...);
        }, members);
    };
    arrays(boardLines);
    arrays(boardLabels);
    std::apply([&](auto... singles) { (f(before.*singles, after.*singles), ...); },
               boardSingleLabels);
}

} // namespace lesson
