/*
 * Turns the state of a lesson's board and controls into sets of names, so that a test can check
 * everything shown or usable with one equality. visibleShapes and enabledControls read the actual
 * state, while range, named and doubleArrows build the expected sets, which + and - then combine.
 * Both sides must spell a name identically, down to the index text, or the comparison fails. The
 * remaining helpers compare coordinates and drive a Lesson through its handlers, so a test can
 * alternate clicks or drags with checks.
 */
#pragma once

#include "lesson/lesson.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Shapes and controls named as the layout names them, so a failure says which one is wrong.
using Names = std::set<std::string>;

// Set union: a name in both operands is kept once, so kConstructionF + kConstructionG holds the
// strokes on CA a single time. The left operand is taken by value and becomes the result.
inline Names operator+(Names a, const Names& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

inline Names operator-(Names a, const Names& b)
{
    // Erasing a name that is absent does nothing, so b may hold more than a.
    for (const auto& n : b)
        a.erase(n);
    return a;
}

// "braces", 0, 3 -> braces[0] .. braces[3]
inline Names range(std::string_view name, int first, int last)
{
    Names n;
    // Both bounds are included, and last below first gives an empty set.
    for (int i = first; i <= last; ++i)
        n.insert(std::string(name) + "[" + std::to_string(i) + "]");
    return n;
}

// "sides", "Side", {"AB", "BC"} -> sides[Side::AB], sides[Side::BC]
inline Names named(std::string_view array, std::string_view index, std::initializer_list<std::string_view> which)
{
    Names n;
    for (auto w : which)
        n.insert(std::string(array) + "[" + std::string(index) + "::" + std::string(w) + "]");
    return n;
}

// The strokes of the double arrows on the given segments: "OnCa" -> its four strokes.
inline Names doubleArrows(std::initializer_list<std::string_view> marks)
{
    Names n;
    for (auto m : marks)
        for (int i = 0; i < 4; ++i)
            n.insert("doubleArrows[DoubleArrow::" + std::string(m) + "][" + std::to_string(i) + "]");
    return n;
}

// Every visible shape, named as the code names it.
inline Names visibleShapes(const lesson::Board& b)
{
    Names out;
    auto add = [&](std::string_view name, const auto& shape) {
        if (shape.visible)
            out.insert(std::string(name));
    };
    // The names are matched to the shapes by position alone. The list must follow the order of the
    // array and have at least as many entries as it, because index is advanced once per shape
    // without an end check.
    auto each = [&](std::string_view name, const auto& shapes, std::initializer_list<std::string_view> indices) {
        auto index = indices.begin();
        for (const auto& shape : shapes)
            add(std::string(name) + "[" + std::string(*index++) + "]", shape);
    };
    auto numbered = [&](std::string_view name, const auto& shapes) {
        int i = 0;
        for (const auto& shape : shapes)
            add(std::string(name) + "[" + std::to_string(i++) + "]", shape);
    };
    each("sides", b.sides, {"Side::AB", "Side::BC", "Side::CA"});
    each("vertexLetters", b.vertexLetters, {"Vertex::A", "Vertex::B", "Vertex::C"});
    add("de", b.de);
    each("deLetters", b.deLetters, {"DeEnd::D", "DeEnd::E"});
    each("parallelArrows", b.parallelArrows, {"Arrow::BcLower", "Arrow::BcUpper", "Arrow::DeLower", "Arrow::DeUpper"});
    add("hintAd", b.hintAd);
    add("hintEa", b.hintEa);
    each("dbfDbgSides", b.dbfDbgSides,
         {"DbfDbgSide::DB", "DbfDbgSide::BF", "DbfDbgSide::FD", "DbfDbgSide::DG", "DbfDbgSide::GB"});
    add("thickDg", b.thickDg);
    // The stroke number is appended to the mark's name, giving for example
    // doubleArrows[DoubleArrow::OnDf][0], the same text that doubleArrows() builds.
    each("doubleArrows[DoubleArrow::OnDf]", b.doubleArrows[lesson::DoubleArrow::OnDf], {"0", "1", "2", "3"});
    each("doubleArrows[DoubleArrow::OnCa]", b.doubleArrows[lesson::DoubleArrow::OnCa], {"0", "1", "2", "3"});
    each("doubleArrows[DoubleArrow::OnBg]", b.doubleArrows[lesson::DoubleArrow::OnBg], {"0", "1", "2", "3"});
    add("letterF", b.letterF);
    add("letterG", b.letterG);
    numbered("braces", b.braces);
    each("lengthNumbers", b.lengthNumbers,
         {"Length::AD", "Length::AE", "Length::AB", "Length::AC", "Length::DB", "Length::EC"});
    numbered("dbfCopy.sides", b.dbfCopy.sides);
    numbered("dbfCopy.letters", b.dbfCopy.letters);
    numbered("dbgCopy.sides", b.dbgCopy.sides);
    numbered("dbgCopy.letters", b.dbgCopy.letters);
    return out;
}

// Calls f(before, after) for each pair of corresponding shapes of two boards.
template <class F>
void forEachShapePair(const lesson::Board& before, const lesson::Board& after, F&& f)
{
    // One traversal sees one board, so the first pass stores pointers into before and the second
    // walks after and picks the partner by its count within the same type. This relies on both
    // boards being visited in the same order. f receives two Lines or two Labels, so it must
    // accept either pair.
    std::vector<const lesson::Line*> lines;
    std::vector<const lesson::Label*> labels;
    lesson::forEachShape(before, [&](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, lesson::Line>)
            lines.push_back(&shape);
        else
            labels.push_back(&shape);
    });
    std::size_t line = 0, label = 0;
    lesson::forEachShape(after, [&](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, lesson::Line>)
            f(*lines[line++], shape);
        else
            f(*labels[label++], shape);
    });
}

inline Names enabledControls(lesson::Controls& c)
{
    Names out;
    // A control that is not listed here is never reported. Each name must be one that find knows,
    // as the result is dereferenced at once.
    for (std::string_view name : {"resetButton", "quitButton", "constructFButton", "eraseDbfCopyButton", "memoButton",
                                  "segmentButton", "hint2Button", "hint1Button", "constructGButton", "hint3Button",
                                  "eraseDbgCopyButton", "wholeLengthsBox", "partLengthsBox"})
        if (c.find(name, -1)->enabled)
            out.insert(std::string(name));
    for (int i = 0; i < 8; ++i)
        if (c.penOptions[std::size_t(i)].enabled)
            out.insert("penOptions[" + std::to_string(i) + "]");
    return out;
}

// What each step of the lesson adds to the canvas.
inline const Names kTriangle =
    named("sides", "Side", {"AB", "BC", "CA"}) + named("vertexLetters", "Vertex", {"A", "B", "C"});
inline const Names kSegmentDE =
    Names{"de"} + named("deLetters", "DeEnd", {"D", "E"}) +
    named("parallelArrows", "Arrow", {"BcLower", "BcUpper", "DeLower", "DeUpper"});
// The strokes on CA belong to this set and to kConstructionG, so removing one construction's names
// with - would also take the mark from the other.
inline const Names kConstructionF = Names{"letterF", "dbfDbgSides[DbfDbgSide::FD]"} + doubleArrows({"OnDf", "OnCa"});
inline const Names kConstructionG =
    Names{"letterG", "dbfDbgSides[DbfDbgSide::GB]", "thickDg"} + doubleArrows({"OnCa", "OnBg"});

inline const Names kAlwaysUsable = {"resetButton", "quitButton", "memoButton", "segmentButton"};
// hint2Button and hint3Button are left out because the tests expect them only once F or G is
// shown.
inline const Names kUsableWithDE = {"wholeLengthsBox", "partLengthsBox", "hint1Button", "constructFButton", "constructGButton"};

// The order of the ends matters: a line drawn from the other end fails. With the default tolerance
// of 0 the coordinates must be exactly equal.
inline void expectEnds(const lesson::Line& l, double x1, double y1, double x2, double y2,
                       double tolerance = 0)
{
    EXPECT_NEAR(l.x1, x1, tolerance);
    EXPECT_NEAR(l.y1, y1, tolerance);
    EXPECT_NEAR(l.x2, x2, tolerance);
    EXPECT_NEAR(l.y2, y2, tolerance);
}

inline void expectPlace(const lesson::Label& l, double left, double top, double tolerance = 0)
{
    EXPECT_NEAR(l.left, left, tolerance);
    EXPECT_NEAR(l.top, top, tolerance);
}

// Clicks what the user would click for a step of the lesson; a check box toggles its value.
inline void click(lesson::Lesson& l, std::string_view step)
{
    // The handler gets no argument, so the box has to be flipped before the call, as a real check
    // box would be.
    auto toggle = [&](lesson::Control& box, void (lesson::Lesson::*handler)()) {
        box.checked = !box.checked;
        (l.*handler)();
    };
    if (step == "DE")
        l.onSegment();
    else if (step == "DF")
        l.onConstructF();
    else if (step == "BG")
        l.onConstructG();
    else if (step == "Hint1")
        l.onHint1();
    else if (step == "Hint2")
        l.onHint2();
    else if (step == "Hint3")
        l.onHint3();
    else if (step == "Home")
        l.onReset();
    else if (step == "Memo")
        l.onMemo();
    else if (step == "Length1")
        toggle(l.controls.wholeLengthsBox, &lesson::Lesson::onWholeLengths);
    else if (step == "Length2")
        toggle(l.controls.partLengthsBox, &lesson::Lesson::onPartLengths);
    else
        FAIL() << "unknown step " << step;
}

inline void clicks(lesson::Lesson& l, std::initializer_list<std::string_view> steps)
{
    // An unknown step fails the test but returns only from click, so the later steps still run.
    for (auto step : steps)
        click(l, step);
}

// Grabs DE at its height and moves the pointer dy pixels down through the canvas handlers.
inline void dragDE(lesson::Lesson& l, float dy)
{
    // The height is read before the press, since the move changes it.
    const float h = l.board.de.y1;
    l.pointerPressed(lesson::Button::Left, 400, h);
    l.pointerMoved(400, h + dy);
    l.pointerReleased();
}
