#include "text_anchor.h"

#include <string>

namespace scene {

double textLeft(const lesson::Label& label, double drawnWidth)
{
    if (label.anchor == lesson::TextAnchor::Left)
        return label.left;
    const bool whole = label.text.find('.') == std::string::npos;
    const double layoutWidth = whole ? 17 : 42;
    return double(label.left) + layoutWidth - drawnWidth;
}

} // namespace scene
