/*
 * Compares the window's layout and the look of a newly made board with tables written out by hand.
 * Positions are checked twice, once converted from twips and once against stated pixel values, so
 * a slip in either column shows up. The controls are looked up by name and index, while the canvas
 * shapes are read through pointers into a default Board. Nothing is drawn and no event is sent.
 */
#include "lesson/board.h"
#include "lesson/layout.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lesson;
using layout::Kind;

namespace {

// Names the few fonts that occur in the table, so that a row stays short. The test below turns
// each into the full font it stands for.
enum class Face { Default, Regular12, Bold12, Bold24 };

struct Row {
    std::string_view name;
    // Place within a group of controls that share one name, or -1 for a control that stands alone.
    int index;
    Kind kind;
    std::string_view caption;
    // For a separator, width and height hold the x and y of its second end and not a size: 12600,
    // 3480, 15360, 3480 is a level line from x 840 to x 1024 at y 232.
    int left, top, width, height; // twips, as the window was designed; a separator's two ends
    int leftPx, topPx, widthPx, heightPx; // pixels, as the design states them; a separator's ends
    Face face;
};

// Negative, so it cannot be confused with a real place in the table. The two small captions use it
// for their top, where just the converted twips are checked.
constexpr int kNoPx = -1; // the layout gives no pixel value for this place

// The window's layout table, pixels in the second group where the layout states them.
const std::vector<Row> kRows = {
    {"heading", -1, Kind::Label, "相似と比", 360, 120, 1875, 495, 24, 8, 125, 33, Face::Bold24},
    {"resetButton", -1, Kind::Button, "初期画面", 2640, 120, 1215, 495, 176, 8, 81, 33, Face::Default},
    {"memoButton", -1, Kind::Button, "メモ", 6120, 120, 975, 495, 408, 8, 65, 33, Face::Regular12},
    {"thickCaption", -1, Kind::Label, "太字", 7320, 145, 360, 180, 488, kNoPx, 24, 12, Face::Default},
    {"thinCaption", -1, Kind::Label, "細字", 7320, 385, 360, 180, 488, kNoPx, 24, 12, Face::Default},
    {"penOptions", 4, Kind::PenOption, "赤色", 7800, 120, 735, 255, 520, 8, 49, 17, Face::Default},
    {"penOptions", 5, Kind::PenOption, "黄色", 8640, 120, 735, 255, 576, 8, 49, 17, Face::Default},
    {"penOptions", 6, Kind::PenOption, "青色", 9480, 120, 735, 255, 632, 8, 49, 17, Face::Default},
    {"penOptions", 7, Kind::PenOption, "消しゴム", 10200, 120, 975, 255, 680, 8, 65, 17, Face::Default},
    {"penOptions", 0, Kind::PenOption, "赤色", 7800, 360, 735, 255, 520, 24, 49, 17, Face::Default},
    {"penOptions", 1, Kind::PenOption, "黄色", 8640, 360, 735, 255, 576, 24, 49, 17, Face::Default},
    {"penOptions", 2, Kind::PenOption, "青色", 9480, 360, 735, 255, 632, 24, 49, 17, Face::Default},
    {"penOptions", 3, Kind::PenOption, "消しゴム", 10200, 360, 975, 255, 680, 24, 65, 17, Face::Default},
    {"board", -1, Kind::Board, "", 120, 720, 12255, 9615, 8, 48, 817, 641, Face::Default},
    {"segmentButton", -1, Kind::Button, "ＤＥ", 12960, 720, 1215, 495, 864, 48, 81, 33, Face::Bold12},
    {"wholeLengthsBox", -1, Kind::CheckBox, "長さ１", 13080, 1440, 1095, 375, 872, 96, 73, 25, Face::Bold12},
    {"hint1Button", -1, Kind::Button, "Hint1", 12960, 2040, 1215, 495, 864, 136, 81, 33, Face::Bold12},
    {"partLengthsBox", -1, Kind::CheckBox, "長さ２", 13080, 2760, 1095, 375, 872, 184, 73, 25, Face::Bold12},
    {"upperSeparator", -1, Kind::Separator, "", 12600, 3480, 15360, 3480, 840, 232, 1024, 232, Face::Default},
    {"constructFButton", -1, Kind::Button, "ＤＦ", 12960, 3840, 1215, 495, 864, 256, 81, 33, Face::Bold12},
    {"hint2Button", -1, Kind::Button, "Hint2", 12960, 4560, 1215, 495, 864, 304, 81, 33, Face::Bold12},
    {"eraseDbfCopyButton", -1, Kind::Button, "コピーを消去", 12960, 5400, 2055, 495, 864, 360, 137, 33, Face::Bold12},
    {"lowerSeparator", -1, Kind::Separator, "", 12600, 6240, 15360, 6240, 840, 416, 1024, 416, Face::Default},
    {"constructGButton", -1, Kind::Button, "ＢＧ", 12960, 6600, 1095, 495, 864, 440, 73, 33, Face::Bold12},
    {"hint3Button", -1, Kind::Button, "Hint3", 12960, 7320, 1095, 495, 864, 488, 73, 33, Face::Bold12},
    {"eraseDbgCopyButton", -1, Kind::Button, "コピーを消去", 12960, 8160, 2055, 495, 864, 544, 137, 33, Face::Bold12},
    {"quitButton", -1, Kind::Button, "終了", 13680, 9840, 1335, 495, 912, 656, 89, 33, Face::Default},
};

class LayoutRow : public ::testing::TestWithParam<Row> {};

// Checks one control against its row. The lookup throws for an unknown name or index, so a control
// missing from the layout fails its own row here.
TEST_P(LayoutRow, MatchesTheWindowTable)
{
    const Row& r = GetParam();
    const auto& c = layout::control(r.name, r.index);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.caption, r.caption);
    // Fifteen twips to the pixel, to the nearest pixel.
    const auto px = [](int twips) { return (twips + 7) / 15; };
    const bool separator = r.kind == Kind::Separator;
    const auto [x, y, right, bottom] = std::tuple(c.place.x, c.place.y, c.place.right(), c.place.bottom());
    EXPECT_EQ(std::tuple(x, y), std::tuple(px(r.left), px(r.top)));
    // A separator is compared by its far end and other controls by their size, following the two
    // meanings of the last columns.
    if (separator)
        EXPECT_EQ(std::tuple(right, bottom), std::tuple(px(r.width), px(r.height)));
    else
        EXPECT_EQ(std::tuple(c.place.width, c.place.height), std::tuple(px(r.width), px(r.height)));
    EXPECT_EQ(c.place.x, r.leftPx);
    // The stated pixel is compared apart from the converted one, and skipped where the table has
    // none.
    if (r.topPx != kNoPx) {
        EXPECT_EQ(c.place.y, r.topPx);
    }
    EXPECT_EQ(separator ? right : c.place.width, r.widthPx);
    EXPECT_EQ(separator ? bottom : c.place.height, r.heightPx);

    switch (r.face) {
    case Face::Default:
        // An empty family means that the layout names no font for this control. Its size and
        // weight are not checked.
        EXPECT_TRUE(c.font.family.empty());
        break;
    case Face::Regular12:
        // The outer parentheses are needed: without them the commas inside the braces would split
        // the macro's arguments.
        EXPECT_EQ(c.font, (FontSpec{layout::kPGothic, 12, false}));
        break;
    case Face::Bold12:
        EXPECT_EQ(c.font, (FontSpec{layout::kPGothic, 12, true}));
        break;
    case Face::Bold24:
        EXPECT_EQ(c.font, (FontSpec{layout::kPGothic, 24, true}));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, LayoutRow, ::testing::ValuesIn(kRows), [](const auto& info) {
    // Test names must be unique within a suite, and eight rows share the name penOptions, so the
    // index is added: penOptions4. Rows with -1 get no number, as a minus sign is not allowed in a
    // test name.
    std::string name(info.param.name);
    if (info.param.index >= 0)
        name += std::to_string(info.param.index);
    return name;
});

// Shows that the layout has no control beyond the table. The row tests find a control for each row
// and this one finds exactly one row for each control; with equal counts, neither side can have an
// extra or doubled entry.
TEST(Layout, HoldsExactlyTheTableRows)
{
    EXPECT_EQ(layout::controls().size(), kRows.size());
    for (const auto& c : layout::controls()) {
        int matches = 0;
        for (const auto& r : kRows)
            matches += r.name == c.name && r.index == c.index ? 1 : 0;
        EXPECT_EQ(matches, 1) << c.name << " " << c.index;
    }
    EXPECT_THROW(layout::control("noSuchButton"), std::out_of_range);
    // The valid indexes run from 0 to 7, so 8 is the first one past the end.
    EXPECT_THROW(layout::control("penOptions", 8), std::out_of_range);
}

TEST(Layout, ColoursOfTheWindowAndItsControls)
{
    // The separators reach to x 1024, and the board and the quit button both end at y 689, so this
    // size leaves 12 px free on the right and 11 px below.
    EXPECT_EQ(layout::clientWidth, 1036);
    EXPECT_EQ(layout::clientHeight, 700);
    const Colour lightGreen{192, 255, 192};
    const Colour boardGreen{0, 128, 0};
    EXPECT_EQ(layout::windowBack, lightGreen);

    const auto& heading = layout::control("heading");
    EXPECT_EQ(heading.back, boardGreen);
    EXPECT_EQ(heading.fore, (Colour{0, 255, 0}));
    EXPECT_TRUE(heading.fitsText);

    EXPECT_EQ(layout::control("board").back, boardGreen);
    // The board control and the canvas colour must be the same value. Opaque labels are filled
    // with colours::board, and a difference would show as a patch around each of them.
    EXPECT_EQ(layout::control("board").back, colours::board);
    for (std::string_view row : {"thickCaption", "thinCaption"}) {
        EXPECT_EQ(layout::control(row).back, lightGreen);
        EXPECT_TRUE(layout::control(row).fitsText);
    }
    for (std::string_view separator : {"upperSeparator", "lowerSeparator"})
        EXPECT_EQ(layout::control(separator).fore, (Colour{0, 0, 128}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(layout::control("penOptions", i).back, lightGreen);
    EXPECT_EQ(layout::control("wholeLengthsBox").back, lightGreen);
    EXPECT_EQ(layout::control("partLengthsBox").back, lightGreen);
}

// The design of the canvas shapes, array by array.
struct ShapeRow {
    std::string name;
    // Pointers into the tested Board, so that lines from different members can share one row. The
    // Board has to outlive the rows.
    std::vector<const Line*> lines;
    Colour colour;
    std::vector<int> widths;
};

TEST(Layout, CanvasLinesHaveTheirColourAndWidth)
{
    const Board b;
    // Takes the array by reference and collects the addresses of its elements. Passing it by value
    // would leave the pointers aimed at a copy that is gone when the call returns.
    auto all = [](const auto& array) {
        std::vector<const Line*> out;
        for (const auto& l : array)
            out.push_back(&l);
        return out;
    };
    const Colour white{255, 255, 255}, red{255, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255};
    // Each row has one colour for all its lines but a width for each. The second row gathers four
    // single red lines: the hints are 2 wide, DE and the thick DG are 4.
    const std::vector<ShapeRow> rows = {
        {"sides", all(b.sides), white, {4, 4, 4}},
        {"hintAd, de, hintEa, thickDg", {&b.hintAd, &b.de, &b.hintEa, &b.thickDg}, red, {2, 4, 2, 4}},
        {"parallelArrows", all(b.parallelArrows), yellow, {2, 2, 2, 2}},
        {"dbfDbgSides", all(b.dbfDbgSides), blue, {2, 2, 2, 2, 2}},
        {"doubleArrows[OnDf]", all(b.doubleArrows[DoubleArrow::OnDf]), yellow, {2, 2, 2, 2}},
        {"doubleArrows[OnCa]", all(b.doubleArrows[DoubleArrow::OnCa]), yellow, {2, 2, 2, 2}},
        {"doubleArrows[OnBg]", all(b.doubleArrows[DoubleArrow::OnBg]), yellow, {2, 2, 2, 2}},
        {"dbfCopy.sides", all(b.dbfCopy.sides), {255, 128, 0}, {2, 2, 2}},
        {"braces", all(b.braces), white, std::vector<int>(12, 1)},
        {"dbgCopy.sides", all(b.dbgCopy.sides), {255, 192, 128}, {2, 2, 2}},
    };
    for (const auto& row : rows) {
        // Must come before the loop, which uses one index for both lists: a row with too few
        // widths would otherwise be read past its end.
        ASSERT_EQ(row.lines.size(), row.widths.size()) << row.name;
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            SCOPED_TRACE(row.name + "[" + std::to_string(i) + "]");
            EXPECT_EQ(row.lines[i]->colour, row.colour);
            EXPECT_EQ(row.lines[i]->width, row.widths[i]);
            EXPECT_EQ(row.lines[i]->style, BorderStyle::Solid);
        }
    }
}

TEST(Layout, CanvasLabelsHaveTheirCaptionColourFontAndBack)
{
    // A Board with no events applied, so the captions below are the starting ones, the length
    // numbers included.
    const Board b;
    const FontSpec letter{layout::kPGothic, 21.75, true};
    const FontSpec number{layout::kPGothic, 24, true};
    const Colour white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};
    const Colour orange{255, 128, 0}, lightOrange{255, 192, 128};
    struct LabelRow {
        std::string name;
        const Label* label;
        std::string caption;
        Colour text;
        // Points to one of the two fonts above. The fonts are compared by value further down, so
        // the label need not use the same object.
        const FontSpec* font;
        BackStyle back;
    };
    // One-letter names keep the table narrow. The letters of D, E, F, G and the copies let the
    // lines behind them show through; the letters of A, B, C and the length numbers cover what
    // lies behind.
    const auto T = BackStyle::Transparent, O = BackStyle::Opaque;
    const std::vector<LabelRow> rows = {
        {"vertexLetters[Vertex::A]", &b.vertexLetters[Vertex::A], "Ａ", white, &letter, O},
        {"vertexLetters[Vertex::B]", &b.vertexLetters[Vertex::B], "Ｂ", white, &letter, O},
        {"vertexLetters[Vertex::C]", &b.vertexLetters[Vertex::C], "Ｃ", white, &letter, O},
        {"deLetters[DeEnd::D]", &b.deLetters[DeEnd::D], "Ｄ", red, &letter, T},
        {"deLetters[DeEnd::E]", &b.deLetters[DeEnd::E], "Ｅ", red, &letter, T},
        {"letterF", &b.letterF, "Ｆ", blue, &letter, T},
        {"letterG", &b.letterG, "Ｇ", blue, &letter, T},
        {"dbfCopy.letters[0]", &b.dbfCopy.letters[0], "Ｄ", orange, &letter, T},
        {"dbfCopy.letters[1]", &b.dbfCopy.letters[1], "Ｂ", orange, &letter, T},
        {"dbfCopy.letters[2]", &b.dbfCopy.letters[2], "Ｆ", orange, &letter, T},
        {"dbgCopy.letters[0]", &b.dbgCopy.letters[0], "Ｄ", lightOrange, &letter, T},
        {"dbgCopy.letters[1]", &b.dbgCopy.letters[1], "Ｂ", lightOrange, &letter, T},
        {"dbgCopy.letters[2]", &b.dbgCopy.letters[2], "Ｇ", lightOrange, &letter, T},
        {"lengthNumbers[Length::AD]", &b.lengthNumbers[Length::AD], "6", red, &number, O},
        {"lengthNumbers[Length::AE]", &b.lengthNumbers[Length::AE], "4", red, &number, O},
        {"lengthNumbers[Length::AB]", &b.lengthNumbers[Length::AB], "9", white, &number, O},
        {"lengthNumbers[Length::AC]", &b.lengthNumbers[Length::AC], "6", white, &number, O},
        {"lengthNumbers[Length::DB]", &b.lengthNumbers[Length::DB], "3.2", blue, &number, O},
        {"lengthNumbers[Length::EC]", &b.lengthNumbers[Length::EC], "3.2", blue, &number, O},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.label->text, row.caption);
        EXPECT_EQ(row.label->fore, row.text);
        EXPECT_EQ(row.label->back, colours::board);
        EXPECT_EQ(row.label->backStyle, row.back);
        // Stops the test on a null font, since the next line reads through the pointer.
        ASSERT_NE(row.label->font, nullptr);
        EXPECT_EQ(*row.label->font, *row.font);
    }
}

// At 96 pixels to the inch a point is 96 / 72 = 4/3 pixel, the same scale as 15 twips to the
// pixel. So 21.75 points make exactly 29 pixels and 9 make 12; none of the four cases needs
// rounding.
TEST(Layout, FontsAreSizedInPixels)
{
    struct Case {
        double points;
        int pixels;
    };
    for (const auto [points, pixels] : {Case{24, 32}, Case{21.75, 29}, Case{12, 16}, Case{9, 12}})
        EXPECT_EQ((FontSpec{layout::kPGothic, points, true}.pixelSize()), pixels) << points;
}

} // namespace
