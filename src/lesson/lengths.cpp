#include "lesson.h"
#include "length_text.h"

#include <array>
#include <cmath>

namespace lesson {

namespace {

// The shown lengths are the only store of them, so every derived number starts from a text.
int shownTenths(const Label& label)
{
    return readLength(label.text).value();
}

bool showsWholeNumber(const Label& label)
{
    return label.text.find('.') == std::string::npos;
}

// Numbers on the left of a side shift right when whole, so their right edge keeps its place.
float leftOfSide(double middleX, const Label& label)
{
    return float(middleX - (showsWholeNumber(label) ? 33 : 58));
}

int floorDiv(int a, int b)
{
    return int(std::floor(double(a) / b));
}

} // namespace

void Lesson::measureAeAndAd()
{
    auto& n = board.lengthNumbers;
    const Line& de = board.de;
    const double ex = double(de.x2) - state.a.x;
    const double ey = double(de.y2) - state.a.y;
    // The nearest tenth, halves upward.
    const int ae = int(std::floor(std::sqrt(ex * ex + ey * ey) / kPixelsPerTenth + 0.5));
    n[Length::AE].text = lengthText(ae);
    // AD is 1.5 AE as shown, halves upward, exact in tenths.
    n[Length::AD].text = lengthText(floorDiv(15 * shownTenths(n[Length::AE]) + 5, 10));
}

void Lesson::placeAdAndAe()
{
    const Line& de = board.de;
    const Point a = state.a;
    Label& ad = board.lengthNumbers[Length::AD];
    ad.top = float((double(a.y) + de.y1) / 2 - 20);
    ad.left = leftOfSide((double(a.x) + de.x1) / 2, ad);
    Label& ae = board.lengthNumbers[Length::AE];
    ae.top = float((double(a.y) + de.y2) / 2 - 20);
    ae.left = float((double(a.x) + de.x2) / 2 + 5);
}

void Lesson::updateAdAe()
{
    measureAeAndAd();
    placeAdAndAe();
}

void Lesson::updateAdAeDbEc()
{
    auto& n = board.lengthNumbers;
    measureAeAndAd();
    // Signed remainders of the sides at every height of DE, so the lesson's identities hold.
    n[Length::DB].text = lengthText(90 - shownTenths(n[Length::AD]));
    n[Length::EC].text = lengthText(60 - shownTenths(n[Length::AE]));
    placeAdAndAe();

    const Line& de = board.de;
    Label& db = n[Length::DB];
    db.top = float((double(state.b.y) + de.y1) / 2 - 20);
    db.left = leftOfSide((double(state.b.x) + de.x1) / 2, db);
    Label& ec = n[Length::EC];
    ec.top = float((double(state.c.y) + de.y2) / 2 - 20);
    ec.left = float((double(state.c.x) + de.x2) / 2 + 5);
}

void Lesson::placeBraces()
{
    struct Segment {
        std::size_t index;
        float x1, y1, x2, y2;
    };
    const float ax = float(state.a.x), ay = float(state.a.y);
    const float bx = float(state.b.x), by = float(state.b.y);
    const float cx = float(state.c.x), cy = float(state.c.y);
    // Each brace runs from vertex to vertex with a gap in its middle for the side's number.
    const std::array<Segment, 12> braces{{
        {0, ax, ay, 518, 162},    {8, 518, 162, 365, 246},  {1, 365, 246, 290, 305},
        {2, 263, 330, 227, 365},  {9, 227, 365, 154, 475},  {3, 154, 475, bx, by},
        {4, ax, ay, 648, 177},    {10, 648, 177, 700, 256}, {5, 700, 256, 715, 295},
        {6, 723, 338, 723, 394},  {11, 723, 394, 700, 500}, {7, 700, 500, cx, cy},
    }};
    for (const auto& s : braces) {
        Line& l = board.braces[s.index];
        l.x1 = s.x1;
        l.y1 = s.y1;
        l.x2 = s.x2;
        l.y2 = s.y2;
    }
}

void Lesson::onWholeLengths()
{
    auto& n = board.lengthNumbers;
    if (controls.wholeLengthsBox.checked) {
        for (Length l : {Length::AD, Length::AE, Length::AB, Length::AC})
            n[l].visible = true;
        for (auto& brace : board.braces)
            brace.visible = true;
        n[Length::AB].left = 270;
        n[Length::AB].top = 300;
        n[Length::AC].left = 710;
        n[Length::AC].top = 300;
        placeBraces();
        updateAdAe();
    } else {
        // AD and AE stay while the other box shows them.
        if (!controls.partLengthsBox.checked) {
            n[Length::AD].visible = false;
            n[Length::AE].visible = false;
        }
        n[Length::AB].visible = false;
        n[Length::AC].visible = false;
        for (auto& brace : board.braces)
            brace.visible = false;
    }
}

void Lesson::onPartLengths()
{
    auto& n = board.lengthNumbers;
    if (controls.partLengthsBox.checked) {
        for (Length l : {Length::AD, Length::AE, Length::DB, Length::EC})
            n[l].visible = true;
        updateAdAeDbEc();
    } else {
        if (!controls.wholeLengthsBox.checked) {
            n[Length::AD].visible = false;
            n[Length::AE].visible = false;
        }
        n[Length::DB].visible = false;
        n[Length::EC].visible = false;
    }
}

} // namespace lesson
