/*
 * Checks the conversion between a count of tenths and its decimal text in both directions. One
 * table runs pairs through lengthText and readLength, a second holds texts for which readLength
 * must return an empty optional. A loop then takes the values from -20000 to 20000 there and back,
 * and the last test converts under a global locale whose point is a comma.
 */
#include "lesson/length_text.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

using lesson::lengthText;
using lesson::readLength;

namespace {

struct Shown {
    int tenths;
    const char* text;
};

// gtest finds this by argument-dependent lookup, so it has to stay in Shown's namespace.
void PrintTo(const Shown& s, std::ostream* os) { *os << s.tenths << " tenths"; }

class LengthForm : public ::testing::TestWithParam<Shown> {};

TEST_P(LengthForm, WritesAndReadsBack)
{
    EXPECT_EQ(lengthText(GetParam().tenths), GetParam().text);
    EXPECT_EQ(readLength(GetParam().text), GetParam().tenths);
}

INSTANTIATE_TEST_SUITE_P(Texts, LengthForm,
                         ::testing::Values(Shown{60, "6"}, Shown{0, "0"}, Shown{120, "12"},
                                           Shown{-10, "-1"}, Shown{45, "4.5"}, Shown{5, "0.5"},
                                           Shown{107, "10.7"}, Shown{-8, "-0.8"},
                                           Shown{1, "0.1"}, Shown{-1, "-0.1"}, Shown{90, "9"},
                                           Shown{-30, "-3"}, Shown{1000, "100"},
                                           Shown{1009, "100.9"}));

class NotALength : public ::testing::TestWithParam<const char*> {};

TEST_P(NotALength, HasNoValue)
{
    EXPECT_FALSE(readLength(GetParam()).has_value()) << '"' << GetParam() << '"';
}

// A second spelling of a value is refused as well as nonsense: 40 tenths reads from "4", not from
// "4.0" or "04".
INSTANTIATE_TEST_SUITE_P(Texts, NotALength,
                         ::testing::Values("4.0", "+4", " 4", "4 ", "04", "-0", "1e1", "4,5", "",
                                           ".", "-", "4.", ".5", "-.5", "4.55", "--4", "-04",
                                           "0.0", "-0.0", "00", "4..5", "a", "4a", "0x4",
                                           "-+4", "４"));

TEST(lengthText, RoundTripsOverTheWholeRangeOfTheBoard)
{
    // The board is a few thousand pixels across at most: far inside this range.
    for (int tenths = -20000; tenths <= 20000; ++tenths) {
        const std::string text = lengthText(tenths);
        // ASSERT ends the loop at the first wrong value instead of reporting thousands.
        ASSERT_EQ(readLength(text), tenths) << text;
        ASSERT_EQ(text.find_first_of("+ e,"), std::string::npos) << text;
        if (const auto dot = text.find('.'); dot != std::string::npos) {
            ASSERT_EQ(text.size(), dot + 2) << text;
        }
    }
}

// A locale whose decimal point is a comma and which groups thousands.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(lengthText, KeepsItsPointWhateverTheLocale)
{
    // The locale owns the new facet and deletes it. Both results are taken before the old locale
    // returns and compared after, so gtest's messages are not formatted with the comma.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string text = lengthText(12345);
    const auto read = readLength("1234.5");
    std::locale::global(before);
    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(read, 12345);
}

} // namespace
