#include "qt_lesson.h"

#include "lesson/layout.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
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
    // Fusion greys disabled captions to #bebebe, 1.4:1 on the window's pale green, which a
    // projector washes out; this grey keeps 4.3:1 there and still reads as disabled.
    QPalette palette = QApplication::style()->standardPalette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, kDisabledCaption);
    QApplication::setPalette(palette);
    // Every pointer move reaches the lesson, however fast the pointer: a memo stroke keeps
    // each point. The board paints once a frame whatever the rate (BoardView::refresh).
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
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
