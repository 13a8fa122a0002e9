/*
 * Holds the window's design: a fixed table of controls with their places, captions and fonts, and
 * the look of the shapes on the board. The small builder functions fill in what controls of one
 * kind share and convert twips to pixels. controls and control hand out views of that one table.
 * layShapes works on a Board instead, giving its lines and labels colours, widths, fonts and
 * texts, while most positions are left to the lesson's own methods.
 */
#include "layout.h"

#include "board.h"

#include <array>
#include <stdexcept>
#include <string>

namespace lesson::layout {

namespace {

constexpr FontSpec windowDefault{"", 9, false};
constexpr FontSpec bold12{kPGothic, 12, true};
// Labels keep a pointer to letterFont or numberFont, so these must live as long as the program
// does.
constexpr FontSpec letterFont{kPGothic, 21.75, true};
constexpr FontSpec numberFont{kPGothic, 24, true};

// The window was designed in twips, 15 to the pixel; every place is converted here, once.
constexpr int px(int twips)
{
    // Adding 7 before the integer division rounds to the nearest pixel: 145 twips is 9.67 pixels
    // and gives 152 / 15 = 10, where plain division would give 9. This holds for values of zero or
    // more.
    return (twips + 7) / 15;
}
constexpr Place twips(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

ControlLayout penOption(int index, std::string_view caption, int left, int top)
{
    // The eraser's longer caption gets 65 pixels, the colour names 49.
    const int width = caption == "消しゴム" ? 975 : 735;
    return {"penOptions", index, Kind::PenOption, caption, twips(left, top, width, 255), windowDefault};
}

// Index -1 marks a control outside the palette, and control must be asked for it with that same
// value. The height is 33 pixels for each button.
ControlLayout button(std::string_view name, std::string_view caption, int left, int top, int width,
                     const FontSpec& font = bold12)
{
    return {name, -1, Kind::Button, caption, twips(left, top, width, 495), font};
}

ControlLayout checkBox(std::string_view name, std::string_view caption, int top)
{
    return {name, -1, Kind::CheckBox, caption, twips(13080, top, 1095, 375), bold12};
}

// A dotted separator across the right-hand column.
ControlLayout separator(std::string_view name, int y)
{
    // The line runs from 12600 to 15360 twips, which makes it 184 pixels long with no height.
    ControlLayout l{name, -1, Kind::Separator, "", twips(12600, y, 15360 - 12600, 0), windowDefault};
    l.fore = fromBgr(0x800000);
    return l;
}

ControlLayout rowCaption(std::string_view name, std::string_view caption, int top)
{
    ControlLayout l{name, -1, Kind::Label, caption, twips(7320, top, 360, 180), windowDefault};
    l.fitsText = true;
    return l;
}

// The table is built on the first call and then kept, so references and spans into it stay valid
// until the program ends. Adding an entry means raising all three counts of 27.
const std::array<ControlLayout, 27>& table()
{
    static const std::array<ControlLayout, 27> t = [] {
        ControlLayout heading{"heading", -1, Kind::Label, "相似と比", twips(360, 120, 1875, 495),
                              {kPGothic, 24, true}};
        heading.back = colours::board;
        heading.fore = fromBgr(0x00FF00);
        heading.fitsText = true;

        // This comes to 817 by 641 pixels, which leaves room for the triangle's lowest corners at
        // y 580.
        ControlLayout board{"board", -1, Kind::Board, "", twips(120, 720, 12255, 9615), windowDefault};
        board.back = colours::board;

        // Names of controls with state must match those in Controls::find. Palette entries are
        // told apart by index, not by position here: the thick row, 4 to 7, comes before the thin
        // one.
        return std::array<ControlLayout, 27>{
            heading,
            button("resetButton", "初期画面", 2640, 120, 1215, windowDefault),
            button("memoButton", "メモ", 6120, 120, 975, {kPGothic, 12, false}),
            rowCaption("thickCaption", "太字", 145),
            rowCaption("thinCaption", "細字", 385),
            penOption(4, "赤色", 7800, 120),
            penOption(5, "黄色", 8640, 120),
            penOption(6, "青色", 9480, 120),
            penOption(7, "消しゴム", 10200, 120),
            penOption(0, "赤色", 7800, 360),
            penOption(1, "黄色", 8640, 360),
            penOption(2, "青色", 9480, 360),
            penOption(3, "消しゴム", 10200, 360),
            board,
            button("segmentButton", "ＤＥ", 12960, 720, 1215),
            checkBox("wholeLengthsBox", "長さ１", 1440),
            button("hint1Button", "Hint1", 12960, 2040, 1215),
            checkBox("partLengthsBox", "長さ２", 2760),
            separator("upperSeparator", 3480),
            button("constructFButton", "ＤＦ", 12960, 3840, 1215),
            button("hint2Button", "Hint2", 12960, 4560, 1215),
            button("eraseDbfCopyButton", "コピーを消去", 12960, 5400, 2055),
            separator("lowerSeparator", 6240),
            button("constructGButton", "ＢＧ", 12960, 6600, 1095),
            button("hint3Button", "Hint3", 12960, 7320, 1095),
            button("eraseDbgCopyButton", "コピーを消去", 12960, 8160, 2055),
            button("quitButton", "終了", 13680, 9840, 1335, windowDefault),
        };
    }();
    return t;
}

// Sets only the look; the line's ends and its visibility are left alone.
void layLine(Line& l, std::uint32_t bgr, int width)
{
    l.colour = fromBgr(bgr);
    l.width = width;
    l.style = BorderStyle::Solid;
}

// Works on both std::array and Indexed, since it needs no more than a loop over lines. The double
// arrows are arrays within an array, so layShapes goes through them mark by mark.
template <class Lines>
void layLines(Lines& lines, std::uint32_t bgr, int width)
{
    for (Line& l : lines)
        layLine(l, bgr, width);
}

// The text is copied into the label, but the font is kept by address: pass a font that outlives
// the label, never a temporary.
void layLabel(Label& label, std::string_view text, std::uint32_t textBgr, const FontSpec& font,
              BackStyle back)
{
    label.text = std::string(text);
    label.fore = fromBgr(textBgr);
    label.back = colours::board;
    label.backStyle = back;
    label.font = &font;
}

} // namespace

std::span<const ControlLayout> controls()
{
    return table();
}

// Name and index must both match: 0 to 7 for penOptions, -1 for the rest. An unknown pair throws,
// so the returned reference is always to a real entry.
const ControlLayout& control(std::string_view name, int index)
{
    for (const auto& c : table())
        if (c.name == name && c.index == index)
            return c;
    throw std::out_of_range("no such control in the layout");
}

// Run by Board's constructor. The ends of the other lines come later, from showInitialScreen for
// triangle ABC and from the construction methods for the rest.
void layShapes(Board& b)
{
    layLines(b.sides, 0xFFFFFF, 4);
    layLine(b.hintAd, 0x0000FF, 2);
    layLine(b.de, 0x0000FF, 4);
    layLine(b.hintEa, 0x0000FF, 2);
    layLine(b.thickDg, 0x0000FF, 4);
    layLines(b.parallelArrows, 0x00FFFF, 2);
    layLines(b.dbfDbgSides, 0xFF0000, 2);
    for (auto& mark : b.doubleArrows)
        layLines(mark, 0x00FFFF, 2);
    layLines(b.dbfCopy.sides, 0x0080FF, 2);
    layLines(b.braces, 0xFFFFFF, 1);
    layLines(b.dbgCopy.sides, 0x80C0FF, 2);

    // Only DE's design place matters: the grab test reads it before DE is first shown.
    b.de.x1 = 283;
    b.de.y1 = 442;
    b.de.x2 = 651;
    b.de.y2 = 442;

    constexpr std::array<std::string_view, 3> abc{"Ａ", "Ｂ", "Ｃ"};
    // Filled by position, so the texts must follow the order of Vertex.
    for (std::size_t i = 0; i < 3; ++i)
        layLabel(b.vertexLetters.items[i], abc[i], 0xFFFFFF, letterFont, BackStyle::Opaque);
    layLabel(b.deLetters[DeEnd::D], "Ｄ", 0x0000FF, letterFont, BackStyle::Transparent);
    layLabel(b.deLetters[DeEnd::E], "Ｅ", 0x0000FF, letterFont, BackStyle::Transparent);
    layLabel(b.letterF, "Ｆ", 0xFF0000, letterFont, BackStyle::Transparent);
    layLabel(b.letterG, "Ｇ", 0xFF0000, letterFont, BackStyle::Transparent);

    constexpr std::array<std::string_view, 3> dbf{"Ｄ", "Ｂ", "Ｆ"};
    constexpr std::array<std::string_view, 3> dbg{"Ｄ", "Ｂ", "Ｇ"};
    // The letters stand in the order that placeDbfCopyLetters and placeDbgCopyLetters expect: D,
    // B, then F or G.
    for (std::size_t i = 0; i < 3; ++i) {
        layLabel(b.dbfCopy.letters[i], dbf[i], 0x0080FF, letterFont, BackStyle::Transparent);
        layLabel(b.dbgCopy.letters[i], dbg[i], 0x80C0FF, letterFont, BackStyle::Transparent);
    }

    // Both lists follow the order of Length: AD, AE, AB, AC, DB, EC. AD to AB is 6 to 9 and AE to
    // AC is 4 to 6, both 2/3, which fits DE's start 275/413 of the way down, about 0.666. Each
    // pair shares the colour value of its lines: DE, the sides of ABC, then the small triangles.
    constexpr std::array<std::string_view, 6> numbers{"6", "4", "9", "6", "3.2", "3.2"};
    constexpr std::array<std::uint32_t, 6> numberColours{0x0000FF, 0x0000FF, 0xFFFFFF,
                                                         0xFFFFFF, 0xFF0000, 0xFF0000};
    for (std::size_t i = 0; i < 6; ++i)
        layLabel(b.lengthNumbers.items[i], numbers[i], numberColours[i], numberFont, BackStyle::Opaque);
    // AD and DB stand left of side AB, placed so that their right edge keeps its distance from it.
    b.lengthNumbers[Length::AD].anchor = TextAnchor::LayoutNumberEnd;
    b.lengthNumbers[Length::DB].anchor = TextAnchor::LayoutNumberEnd;
}

} // namespace lesson::layout
