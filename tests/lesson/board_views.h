#pragma once

#include "lesson/lesson.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

// Shapes and controls named as the layout names them, so a failure says which one is wrong.
using Names = std::set<std::string>;

inline Names operator+(Names a, const Names& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

inline Names operator-(Names a, const Names& b)
{
    for (const auto& n : b)
        a.erase(n);
    return a;
}

// "Line5", 0, 3 -> Line5[0] .. Line5[3]
inline Names range(std::string_view name, int first, int last)
{
    Names n;
    for (int i = first; i <= last; ++i)
        n.insert(std::string(name) + "[" + std::to_string(i) + "]");
    return n;
}

inline Names visibleShapes(const lesson::Board& b)
{
    Names out;
    auto add = [&](std::string_view name, const auto& array) {
        for (int i = array.first; i < array.first + array.count; ++i)
            if (array[i].Visible)
                out.insert(std::string(name) + "[" + std::to_string(i) + "]");
    };
    add("Line1", b.Line1);
    add("Line2", b.Line2);
    add("Line3", b.Line3);
    add("Line4", b.Line4);
    add("Line5", b.Line5);
    add("Line6", b.Line6);
    add("Line7", b.Line7);
    add("Line9", b.Line9);
    add("Label2", b.Label2);
    add("Label3", b.Label3);
    add("Label5", b.Label5);
    add("Label8", b.Label8);
    add("Label9", b.Label9);
    if (b.Label4.Visible)
        out.insert("Label4");
    if (b.Label7.Visible)
        out.insert("Label7");
    return out;
}

inline Names enabledControls(lesson::Controls& c)
{
    Names out;
    for (std::string_view name : {"Command1", "Command2", "Command3", "Command4", "Command5",
                                  "Command6", "Command7", "Command8", "Command9", "Command10",
                                  "Command11", "Check1", "Check2"})
        if (c.find(name, -1)->Enabled)
            out.insert(std::string(name));
    for (int i = 0; i < 8; ++i)
        if (c.Option1[std::size_t(i)].Enabled)
            out.insert("Option1[" + std::to_string(i) + "]");
    return out;
}

// What each step of the lesson adds to the canvas.
inline const Names kTriangle = range("Line1", 0, 2) + range("Label2", 0, 2);
inline const Names kSegmentDE =
    Names{"Line2[1]"} + range("Label3", 1, 2) + range("Line3", 0, 3);
inline const Names kConstructionF = Names{"Label4", "Line4[2]"} + range("Line5", 0, 7);
inline const Names kConstructionG =
    Names{"Label7", "Line4[4]", "Line2[3]"} + range("Line5", 4, 11);

inline const Names kAlwaysUsable = {"Command1", "Command2", "Command5", "Command6"};
inline const Names kUsableWithDE = {"Check1", "Check2", "Command8", "Command3", "Command9"};

inline void expectEnds(const lesson::Line& l, double x1, double y1, double x2, double y2,
                       double tolerance = 0)
{
    EXPECT_NEAR(l.X1, x1, tolerance);
    EXPECT_NEAR(l.Y1, y1, tolerance);
    EXPECT_NEAR(l.X2, x2, tolerance);
    EXPECT_NEAR(l.Y2, y2, tolerance);
}

inline void expectPlace(const lesson::Label& l, double left, double top, double tolerance = 0)
{
    EXPECT_NEAR(l.Left, left, tolerance);
    EXPECT_NEAR(l.Top, top, tolerance);
}

// Clicks what the user would click for a step of the lesson; a check box toggles its value.
inline void click(lesson::Lesson& l, std::string_view step)
{
    auto toggle = [&](lesson::Control& box, void (lesson::Lesson::*handler)()) {
        box.Value = 1 - box.Value;
        (l.*handler)();
    };
    if (step == "DE")
        l.Command6_Click();
    else if (step == "DF")
        l.Command3_Click();
    else if (step == "BG")
        l.Command9_Click();
    else if (step == "Hint1")
        l.Command8_Click();
    else if (step == "Hint2")
        l.Command7_Click();
    else if (step == "Hint3")
        l.Command10_Click();
    else if (step == "Home")
        l.Command1_Click();
    else if (step == "Memo")
        l.Command5_Click();
    else if (step == "Length1")
        toggle(l.controls.Check1, &lesson::Lesson::Check1_Click);
    else if (step == "Length2")
        toggle(l.controls.Check2, &lesson::Lesson::Check2_Click);
    else
        FAIL() << "unknown step " << step;
}

inline void clicks(lesson::Lesson& l, std::initializer_list<std::string_view> steps)
{
    for (auto step : steps)
        click(l, step);
}

// Grabs DE at its height and moves the pointer dy pixels down through the canvas handlers.
inline void dragDE(lesson::Lesson& l, float dy)
{
    const float h = l.board.Line2[1].Y1;
    l.gamen_MouseDown(lesson::kLeftButton, 0, 400, h);
    l.gamen_MouseMove(lesson::kLeftButton, 0, 400, h + dy);
    l.gamen_MouseUp(lesson::kLeftButton, 0, 400, h + dy);
}
