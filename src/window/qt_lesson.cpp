#include "qt_lesson.h"

#include "lesson/layout.h"

#include <QApplication>
#include <QStringList>
#include <QStyleFactory>

namespace window {

namespace {

QString gothicFamily()
{
    return QString::fromUtf8(lesson::layout::kPGothic.data(), qsizetype(lesson::layout::kPGothic.size()));
}

} // namespace

void prepareApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont::insertSubstitutions(gothicFamily(), {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                                QStringLiteral("Noto Sans CJK JP")});
}

QFont fontFor(const lesson::FontSpec& face)
{
    // The window's default face is the same Gothic: every caption is Japanese.
    QFont font(face.family.empty() ? gothicFamily() : QString::fromUtf8(face.family.data(), qsizetype(face.family.size())));
    font.setPixelSize(face.pixelSize());
    font.setBold(face.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace window
