/*
 * Converts between a count of tenths and its shortest decimal text, in integer arithmetic with no
 * floating point. The reader turns away spellings the writer would not choose, such as "4.0", "05"
 * or "-0", so a number has one text.
 */
#include "length_text.h"

#include <cstdlib>
#include <limits>

namespace lesson {

std::string lengthText(int tenths)
{
    const long magnitude = std::labs(long(tenths));
    // The sign is written apart because the whole part can be 0: -8 gives "-", "0" and ".8".
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += '.';
        text += char('0' + magnitude % 10);
    }
    return text;
}

std::optional<int> readLength(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);

    std::string_view whole = text;
    int tenth = 0;
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        whole = text.substr(0, dot);
        const auto fraction = text.substr(dot + 1);
        if (fraction.size() != 1 || fraction[0] < '1' || fraction[0] > '9')
            return std::nullopt;
        tenth = fraction[0] - '0';
    }
    // Nine digits keep the sum far inside long long; the int limit is checked afterwards.
    if (whole.empty() || whole.size() > 9 || (whole.size() > 1 && whole.front() == '0'))
        return std::nullopt;
    long long units = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        units = units * 10 + (c - '0');
    }
    const long long magnitude = units * 10 + tenth;
    if ((negative && magnitude == 0) || magnitude > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(negative ? -magnitude : magnitude);
}

} // namespace lesson
