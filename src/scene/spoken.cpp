/*
 * Turns the lesson's state into names, toggle states and Japanese sentences, and decides when they
 * are news. boardDescription includes the text of shownLengths, so a change of a shown length
 * changes the description as well. Narrator compares both texts with those of its last call at
 * rest. It has to be called during a drag too, or it would not learn that DE was moved.
 */
#include "spoken.h"

namespace scene {

namespace {

using lesson::Length;

struct Spoken {
    Length length;
    const char* name;
};

// In the order they are read: AD and AE, the sides AB and AC, then what is left of them, DB and EC.
constexpr Spoken kLengths[] = {
    {Length::AD, "AD"}, {Length::AE, "AE"}, {Length::AB, "AB"},
    {Length::AC, "AC"}, {Length::DB, "DB"}, {Length::EC, "EC"},
};

} // namespace

std::string spokenName(const lesson::layout::ControlLayout& control)
{
    std::string name(control.caption);
    // Palette entries below 4 are read as thin and those from 4 on as bold, so index 5 adds " 太字".
    if (control.name == "penOptions")
        name += control.index >= 4 ? " 太字" : " 細字";
    else if (control.name == "eraseDbfCopyButton")
        name = "三角形DBFの" + name;
    else if (control.name == "eraseDbgCopyButton")
        name = "三角形DBGの" + name;
    else if (control.kind == lesson::layout::Kind::Board)
        name = kBoardName;
    return name;
}

std::optional<bool> pressed(const lesson::Lesson& lesson, std::string_view controlName)
{
    using lesson::DbfDbgSide;
    const lesson::Board& b = lesson.board;
    const lesson::LessonState& s = lesson.state;
    if (controlName == "memoButton")
        return s.memoOn;
    if (controlName == "segmentButton")
        return b.de.visible;
    if (controlName == "constructFButton")
        return s.fShown;
    if (controlName == "constructGButton")
        return s.gShown;
    if (controlName == "hint1Button")
        return b.hintAd.visible;
    // DB is a side of both hint triangles and could not tell them apart, so hint 2 is read from BF
    // and hint 3 from DG.
    if (controlName == "hint2Button")
        return b.dbfDbgSides[DbfDbgSide::BF].visible;
    if (controlName == "hint3Button")
        return b.dbfDbgSides[DbfDbgSide::DG].visible;
    return std::nullopt;
}

std::string shownLengths(const lesson::Board& board)
{
    std::string out;
    for (const Spoken& s : kLengths) {
        const lesson::Label& number = board.lengthNumbers[s.length];
        if (!number.visible)
            continue;
        if (!out.empty())
            out += ", ";
        out += s.name;
        out += ' ';
        out += number.text;
    }
    return out;
}

std::string boardDescription(const lesson::Lesson& lesson)
{
    using lesson::DbfDbgSide;
    const lesson::Board& b = lesson.board;
    std::string out = "三角形ABC。";
    if (b.de.visible)
        out += "BCに平行な線分DE。";
    if (lesson.state.fShown)
        out += "点F（DFはCAに平行）。";
    if (lesson.state.gShown)
        out += "点G（BGはCAに平行）。";
    if (b.hintAd.visible)
        out += "ヒント1: 三角形ADE。";
    if (b.dbfDbgSides[DbfDbgSide::BF].visible)
        out += "ヒント2: 三角形DBF。";
    if (b.dbfDbgSides[DbfDbgSide::DG].visible)
        out += "ヒント3: 三角形DBG。";
    // One side answers for the whole copy.
    if (b.dbfCopy.sides[0].visible)
        out += "三角形DBFのコピー。";
    if (b.dbgCopy.sides[0].visible)
        out += "三角形DBGのコピー。";
    if (const std::string lengths = shownLengths(b); !lengths.empty())
        out += "長さ: " + lengths + "。";
    if (lesson.state.memoOn)
        out += "メモを書けます。";
    return out;
}

Narrator::News Narrator::after(const lesson::Lesson& lesson)
{
    News news;
    if (lesson.state.drag != lesson::Drag::None) {
        // Kept until the next call at rest, where drag is None again and no longer says what was
        // held.
        movedDE_ = movedDE_ || lesson.state.drag == lesson::Drag::SegmentDE;
        return news;
    }
    std::string description = boardDescription(lesson);
    if (!started_ || description != description_) {
        news.description = description;
        description_ = std::move(description);
    }
    std::string lengths = shownLengths(lesson.board);
    // DE dragged away and back leaves equal lengths, yet they are announced again; a copy dragged
    // while the lengths stay the same announces nothing.
    if (!lengths.empty() && (movedDE_ || lengths != lengths_))
        news.announcement = lengths;
    // Has to be worked out before lengths is moved from. Hiding the last number changes the
    // description and sets this; moving DE with no numbers shown changes no text and leaves it
    // false.
    news.noLengths = news.description && lengths.empty();
    lengths_ = std::move(lengths);
    movedDE_ = false;
    started_ = true;
    return news;
}

} // namespace scene
