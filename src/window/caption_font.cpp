/*
 * Gathers the characters that the captions' own fonts cannot draw, from the title, the controls
 * and the labels of a freshly built board, and words them as one warning line. The three sources
 * append to one shared string, so a character missing from several captions is listed once. The
 * printing function asks for that line and writes nothing when it comes back empty.
 */
#include "caption_font.h"

#include "lesson/board.h"
#include "lesson/layout.h"
#include "lesson/lesson.h"
#include "qt_lesson.h"

#include <QFontMetrics>

#include <cstdio>
#include <string_view>
#include <type_traits>

namespace window {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The characters of text that font, with the fallbacks the platform gives it, cannot draw.
void collectUndrawable(QString& missing, const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // Whole code points, not UTF-16 units, so a character stored as a surrogate pair is tested
    // once and not as two halves.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!QChar::isSpace(c) && !metrics.inFontUcs4(c) && !missing.contains(character))
            missing += character;
    }
}

} // namespace

QString missingCaptionFontWarning()
{
    QString missing;
    collectUndrawable(missing, fontFor({}), fromUtf8(lesson::kTitle));
    for (const auto& c : lesson::layout::controls())
        collectUndrawable(missing, fontFor(c.font), fromUtf8(c.caption));
    const lesson::Board board;
    lesson::forEachShape(board, [&](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, lesson::Label>)
            collectUndrawable(missing, fontFor(shape.font ? *shape.font : lesson::FontSpec{}), fromUtf8(shape.text));
    });
    if (missing.isEmpty())
        return {};
    return QStringLiteral("similarity-lesson: no installed font draws the captions' characters %1, so they show as "
                          "empty boxes; install a Japanese font: fonts-ipafont-gothic or fonts-noto-cjk on Debian")
        .arg(missing.left(12));
}

void warnIfCaptionFontMissing()
{
    if (const QString line = missingCaptionFontWarning(); !line.isEmpty())
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace window
