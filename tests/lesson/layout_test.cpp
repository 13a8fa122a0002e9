#include "lesson/board.h"
#include "lesson/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lesson;
using layout::Kind;

namespace {

enum class Face { Default, Regular12, Bold12, Bold24 };

struct Row {
    std::string_view name;
    int index;
    Kind kind;
    std::string_view caption;
    int left, top, width, height; // twips; a line's X1, Y1, X2, Y2
    int leftPx, topPx, widthPx, heightPx;
    Face face;
};

constexpr int kNoPx = -1; // the layout gives no pixel value for this place

// The window's layout table, pixels in the second group where the layout states them.
const std::vector<Row> kRows = {
    {"Label1", -1, Kind::Label, "相似と比", 360, 120, 1875, 495, 24, 8, 125, 33, Face::Bold24},
    {"Command1", -1, Kind::CommandButton, "初期画面", 2640, 120, 1215, 495, 176, 8, 81, 33, Face::Default},
    {"Command5", -1, Kind::CommandButton, "メモ", 6120, 120, 975, 495, 408, 8, 65, 33, Face::Regular12},
    {"Label6", 0, Kind::Label, "太字", 7320, 145, 360, 180, 488, kNoPx, 24, 12, Face::Default},
    {"Label6", 1, Kind::Label, "細字", 7320, 385, 360, 180, 488, kNoPx, 24, 12, Face::Default},
    {"Option1", 4, Kind::OptionButton, "赤色", 7800, 120, 735, 255, 520, 8, 49, 17, Face::Default},
    {"Option1", 5, Kind::OptionButton, "黄色", 8640, 120, 735, 255, 576, 8, 49, 17, Face::Default},
    {"Option1", 6, Kind::OptionButton, "青色", 9480, 120, 735, 255, 632, 8, 49, 17, Face::Default},
    {"Option1", 7, Kind::OptionButton, "消しゴム", 10200, 120, 975, 255, 680, 8, 65, 17, Face::Default},
    {"Option1", 0, Kind::OptionButton, "赤色", 7800, 360, 735, 255, 520, 24, 49, 17, Face::Default},
    {"Option1", 1, Kind::OptionButton, "黄色", 8640, 360, 735, 255, 576, 24, 49, 17, Face::Default},
    {"Option1", 2, Kind::OptionButton, "青色", 9480, 360, 735, 255, 632, 24, 49, 17, Face::Default},
    {"Option1", 3, Kind::OptionButton, "消しゴム", 10200, 360, 975, 255, 680, 24, 65, 17, Face::Default},
    {"gamen", -1, Kind::PictureBox, "", 120, 720, 12255, 9615, 8, 48, 817, 641, Face::Default},
    {"Command6", -1, Kind::CommandButton, "ＤＥ", 12960, 720, 1215, 495, 864, 48, 81, 33, Face::Bold12},
    {"Check1", -1, Kind::CheckBox, "長さ１", 13080, 1440, 1095, 375, 872, 96, 73, 25, Face::Bold12},
    {"Command8", -1, Kind::CommandButton, "Hint1", 12960, 2040, 1215, 495, 864, 136, 81, 33, Face::Bold12},
    {"Check2", -1, Kind::CheckBox, "長さ２", 13080, 2760, 1095, 375, 872, 184, 73, 25, Face::Bold12},
    {"Line8", 0, Kind::Line, "", 12600, 3480, 15360, 3480, 840, 232, 1024, 232, Face::Default},
    {"Command3", -1, Kind::CommandButton, "ＤＦ", 12960, 3840, 1215, 495, 864, 256, 81, 33, Face::Bold12},
    {"Command7", -1, Kind::CommandButton, "Hint2", 12960, 4560, 1215, 495, 864, 304, 81, 33, Face::Bold12},
    {"Command4", -1, Kind::CommandButton, "コピーを消去", 12960, 5400, 2055, 495, 864, 360, 137, 33, Face::Bold12},
    {"Line8", 1, Kind::Line, "", 12600, 6240, 15360, 6240, 840, 416, 1024, 416, Face::Default},
    {"Command9", -1, Kind::CommandButton, "ＢＧ", 12960, 6600, 1095, 495, 864, 440, 73, 33, Face::Bold12},
    {"Command10", -1, Kind::CommandButton, "Hint3", 12960, 7320, 1095, 495, 864, 488, 73, 33, Face::Bold12},
    {"Command11", -1, Kind::CommandButton, "コピーを消去", 12960, 8160, 2055, 495, 864, 544, 137, 33, Face::Bold12},
    {"Command2", -1, Kind::CommandButton, "終了", 13680, 9840, 1335, 495, 912, 656, 89, 33, Face::Default},
};

class LayoutRow : public ::testing::TestWithParam<Row> {};

TEST_P(LayoutRow, MatchesTheWindowTable)
{
    const Row& r = GetParam();
    const auto& c = layout::control(r.name, r.index);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.caption, r.caption);
    EXPECT_EQ(std::tuple(c.left, c.top, c.width, c.height),
              std::tuple(r.left, r.top, r.width, r.height));
    EXPECT_EQ(c.leftPx(), r.leftPx);
    if (r.topPx != kNoPx) {
        EXPECT_EQ(c.topPx(), r.topPx);
    }
    EXPECT_EQ(c.widthPx(), r.widthPx);
    EXPECT_EQ(c.heightPx(), r.heightPx);

    switch (r.face) {
    case Face::Default:
        EXPECT_TRUE(c.font.family.empty());
        break;
    case Face::Regular12:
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
    std::string name(info.param.name);
    if (info.param.index >= 0)
        name += std::to_string(info.param.index);
    return name;
});

TEST(Layout, HoldsExactlyTheTableRows)
{
    EXPECT_EQ(layout::controls().size(), kRows.size());
    for (const auto& c : layout::controls()) {
        int matches = 0;
        for (const auto& r : kRows)
            matches += r.name == c.name && r.index == c.index ? 1 : 0;
        EXPECT_EQ(matches, 1) << c.name << " " << c.index;
    }
    EXPECT_THROW(layout::control("Command12"), std::out_of_range);
    EXPECT_THROW(layout::control("Option1", 8), std::out_of_range);
}

TEST(Layout, ColoursOfTheWindowAndItsControls)
{
    EXPECT_EQ(layout::clientWidth, 1036);
    EXPECT_EQ(layout::clientHeight, 700);
    const Colour lightGreen{192, 255, 192};
    const Colour boardGreen{0, 128, 0};
    EXPECT_EQ(layout::windowBack, lightGreen);

    const auto& heading = layout::control("Label1");
    EXPECT_EQ(heading.back, boardGreen);
    EXPECT_EQ(heading.fore, (Colour{0, 255, 0}));
    EXPECT_TRUE(heading.opaque);
    EXPECT_TRUE(heading.autoSize);

    EXPECT_EQ(layout::control("gamen").back, boardGreen);
    EXPECT_EQ(layout::control("gamen").back, QBColor(2));
    for (int i : {0, 1}) {
        const auto& row = layout::control("Label6", i);
        EXPECT_EQ(row.back, lightGreen);
        EXPECT_TRUE(row.opaque);
        EXPECT_TRUE(row.autoSize);
        EXPECT_EQ(layout::control("Line8", i).fore, (Colour{0, 0, 128}));
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(layout::control("Option1", i).back, lightGreen);
    EXPECT_EQ(layout::control("Check1").back, lightGreen);
    EXPECT_EQ(layout::control("Check2").back, lightGreen);
}

// The design of the canvas shapes, array by array.
struct ShapeRow {
    std::string name;
    std::vector<const Line*> lines;
    Colour colour;
    std::vector<int> widths;
};

TEST(Layout, CanvasLinesHaveTheirColourAndWidth)
{
    const Board b;
    auto all = [](const auto& array) {
        std::vector<const Line*> out;
        for (const auto& l : array)
            out.push_back(&l);
        return out;
    };
    const Colour white{255, 255, 255}, red{255, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255};
    const std::vector<ShapeRow> rows = {
        {"Line1", all(b.Line1), white, {4, 4, 4}},
        {"Line2", all(b.Line2), red, {2, 4, 2, 4}},
        {"Line3", all(b.Line3), yellow, {2, 2, 2, 2}},
        {"Line4", all(b.Line4), blue, {2, 2, 2, 2, 2}},
        {"Line5", all(b.Line5), yellow, std::vector<int>(12, 2)},
        {"Line6", all(b.Line6), {255, 128, 0}, {2, 2, 2}},
        {"Line7", all(b.Line7), white, std::vector<int>(12, 1)},
        {"Line9", all(b.Line9), {255, 192, 128}, {2, 2, 2}},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(row.lines.size(), row.widths.size()) << row.name;
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            SCOPED_TRACE(row.name + "[" + std::to_string(i) + "]");
            EXPECT_EQ(row.lines[i]->BorderColor, row.colour);
            EXPECT_EQ(row.lines[i]->BorderWidth, row.widths[i]);
            EXPECT_EQ(row.lines[i]->Style, BorderStyle::Solid);
        }
    }
}

TEST(Layout, CanvasLabelsHaveTheirCaptionColourFontAndBack)
{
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
        const FontSpec* font;
        BackStyle back;
    };
    const auto T = BackStyle::Transparent, O = BackStyle::Opaque;
    const std::vector<LabelRow> rows = {
        {"Label2[0]", &b.Label2[0], "Ａ", white, &letter, O},
        {"Label2[1]", &b.Label2[1], "Ｂ", white, &letter, O},
        {"Label2[2]", &b.Label2[2], "Ｃ", white, &letter, O},
        {"Label3[1]", &b.Label3[1], "Ｄ", red, &letter, T},
        {"Label3[2]", &b.Label3[2], "Ｅ", red, &letter, T},
        {"Label4", &b.Label4, "Ｆ", blue, &letter, T},
        {"Label7", &b.Label7, "Ｇ", blue, &letter, T},
        {"Label5[0]", &b.Label5[0], "Ｄ", orange, &letter, T},
        {"Label5[1]", &b.Label5[1], "Ｂ", orange, &letter, T},
        {"Label5[2]", &b.Label5[2], "Ｆ", orange, &letter, T},
        {"Label9[0]", &b.Label9[0], "Ｄ", lightOrange, &letter, T},
        {"Label9[1]", &b.Label9[1], "Ｂ", lightOrange, &letter, T},
        {"Label9[2]", &b.Label9[2], "Ｇ", lightOrange, &letter, T},
        {"Label8[0]", &b.Label8[0], "6", red, &number, O},
        {"Label8[1]", &b.Label8[1], "4", red, &number, O},
        {"Label8[2]", &b.Label8[2], "9", white, &number, O},
        {"Label8[3]", &b.Label8[3], "6", white, &number, O},
        {"Label8[4]", &b.Label8[4], "3.2", blue, &number, O},
        {"Label8[5]", &b.Label8[5], "3.2", blue, &number, O},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.label->Caption, row.caption);
        EXPECT_EQ(row.label->ForeColor, row.text);
        EXPECT_EQ(row.label->BackColor, QBColor(2));
        EXPECT_EQ(row.label->Back, row.back);
        EXPECT_TRUE(row.label->AutoSize);
        ASSERT_NE(row.label->Font, nullptr);
        EXPECT_EQ(*row.label->Font, *row.font);
    }
}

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
