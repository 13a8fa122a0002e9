#include "layout.h"

#include "board.h"

#include <array>
#include <stdexcept>
#include <string>

namespace lesson::layout {

namespace {

constexpr FontSpec windowDefault{"", 9, false};
constexpr FontSpec bold12{kPGothic, 12, true};
constexpr FontSpec letterFont{kPGothic, 21.75, true};
constexpr FontSpec numberFont{kPGothic, 24, true};

const Colour canvasGreen = fromBgr(0x008000);

ControlLayout option(int index, std::string_view caption, int left, int top)
{
    const int width = caption == "消しゴム" ? 975 : 735;
    return {"Option1", index, Kind::OptionButton, caption, left, top, width, 255, windowDefault};
}

ControlLayout button(std::string_view name, std::string_view caption, int left, int top, int width,
                     const FontSpec& font = bold12)
{
    return {name, -1, Kind::CommandButton, caption, left, top, width, 495, font};
}

ControlLayout checkBox(std::string_view name, std::string_view caption, int top)
{
    return {name, -1, Kind::CheckBox, caption, 13080, top, 1095, 375, bold12};
}

ControlLayout separator(int index, int y)
{
    ControlLayout l{"Line8", index, Kind::Line, "", 12600, y, 15360, y, windowDefault};
    l.fore = fromBgr(0x800000);
    return l;
}

const std::array<ControlLayout, 27>& table()
{
    static const std::array<ControlLayout, 27> t = [] {
        ControlLayout heading{"Label1", -1, Kind::Label, "相似と比", 360, 120, 1875, 495,
                              {kPGothic, 24, true}};
        heading.back = canvasGreen;
        heading.fore = fromBgr(0x00FF00);
        heading.autoSize = true;

        auto rowCaption = [](int index, std::string_view caption, int top) {
            ControlLayout l{"Label6", index, Kind::Label, caption, 7320, top, 360, 180, windowDefault};
            l.autoSize = true;
            return l;
        };

        ControlLayout canvas{"gamen", -1, Kind::PictureBox, "", 120, 720, 12255, 9615, windowDefault};
        canvas.back = canvasGreen;

        return std::array<ControlLayout, 27>{
            heading,
            button("Command1", "初期画面", 2640, 120, 1215, windowDefault),
            button("Command5", "メモ", 6120, 120, 975, {kPGothic, 12, false}),
            rowCaption(0, "太字", 145),
            rowCaption(1, "細字", 385),
            option(4, "赤色", 7800, 120),
            option(5, "黄色", 8640, 120),
            option(6, "青色", 9480, 120),
            option(7, "消しゴム", 10200, 120),
            option(0, "赤色", 7800, 360),
            option(1, "黄色", 8640, 360),
            option(2, "青色", 9480, 360),
            option(3, "消しゴム", 10200, 360),
            canvas,
            button("Command6", "ＤＥ", 12960, 720, 1215),
            checkBox("Check1", "長さ１", 1440),
            button("Command8", "Hint1", 12960, 2040, 1215),
            checkBox("Check2", "長さ２", 2760),
            separator(0, 3480),
            button("Command3", "ＤＦ", 12960, 3840, 1215),
            button("Command7", "Hint2", 12960, 4560, 1215),
            button("Command4", "コピーを消去", 12960, 5400, 2055),
            separator(1, 6240),
            button("Command9", "ＢＧ", 12960, 6600, 1095),
            button("Command10", "Hint3", 12960, 7320, 1095),
            button("Command11", "コピーを消去", 12960, 8160, 2055),
            button("Command2", "終了", 13680, 9840, 1335, windowDefault),
        };
    }();
    return t;
}

template <class Array>
void layLines(Array& lines, std::uint32_t bgr, int width)
{
    for (auto& l : lines) {
        l.BorderColor = fromBgr(bgr);
        l.BorderWidth = width;
        l.Style = BorderStyle::Solid;
    }
}

void layLabel(Label& label, std::string_view caption, std::uint32_t textBgr, const FontSpec& font,
              BackStyle back)
{
    label.Caption = std::string(caption);
    label.ForeColor = fromBgr(textBgr);
    label.BackColor = canvasGreen;
    label.Back = back;
    label.AutoSize = true;
    label.Font = &font;
}

} // namespace

std::span<const ControlLayout> controls()
{
    return table();
}

const ControlLayout& control(std::string_view name, int index)
{
    for (const auto& c : table())
        if (c.name == name && c.index == index)
            return c;
    throw std::out_of_range("no such control in the layout");
}

void layShapes(Board& b)
{
    layLines(b.Line1, 0xFFFFFF, 4);
    layLines(b.Line2, 0x0000FF, 2);
    b.Line2[1].BorderWidth = 4;
    b.Line2[3].BorderWidth = 4;
    layLines(b.Line3, 0x00FFFF, 2);
    layLines(b.Line4, 0xFF0000, 2);
    layLines(b.Line5, 0x00FFFF, 2);
    layLines(b.Line6, 0x0080FF, 2);
    layLines(b.Line7, 0xFFFFFF, 1);
    layLines(b.Line9, 0x80C0FF, 2);

    // Only DE's design place matters: the grab test reads it before DE is first shown.
    b.Line2[1].X1 = 283;
    b.Line2[1].Y1 = 442;
    b.Line2[1].X2 = 651;
    b.Line2[1].Y2 = 442;

    constexpr std::array<std::string_view, 3> abc{"Ａ", "Ｂ", "Ｃ"};
    for (int i = 0; i < 3; ++i)
        layLabel(b.Label2[i], abc[std::size_t(i)], 0xFFFFFF, letterFont, BackStyle::Opaque);
    layLabel(b.Label3[1], "Ｄ", 0x0000FF, letterFont, BackStyle::Transparent);
    layLabel(b.Label3[2], "Ｅ", 0x0000FF, letterFont, BackStyle::Transparent);
    layLabel(b.Label4, "Ｆ", 0xFF0000, letterFont, BackStyle::Transparent);
    layLabel(b.Label7, "Ｇ", 0xFF0000, letterFont, BackStyle::Transparent);

    constexpr std::array<std::string_view, 3> dbf{"Ｄ", "Ｂ", "Ｆ"};
    constexpr std::array<std::string_view, 3> dbg{"Ｄ", "Ｂ", "Ｇ"};
    for (int i = 0; i < 3; ++i) {
        layLabel(b.Label5[i], dbf[std::size_t(i)], 0x0080FF, letterFont, BackStyle::Transparent);
        layLabel(b.Label9[i], dbg[std::size_t(i)], 0x80C0FF, letterFont, BackStyle::Transparent);
    }

    constexpr std::array<std::string_view, 6> numbers{"6", "4", "9", "6", "3.2", "3.2"};
    constexpr std::array<std::uint32_t, 6> numberColours{0x0000FF, 0x0000FF, 0xFFFFFF,
                                                         0xFFFFFF, 0xFF0000, 0xFF0000};
    for (int i = 0; i < 6; ++i)
        layLabel(b.Label8[i], numbers[std::size_t(i)], numberColours[std::size_t(i)], numberFont,
                 BackStyle::Opaque);
}

} // namespace lesson::layout
