#include "qt_lesson.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStringList>
#include <QStyleFactory>

// The resource's initialiser lives in a library; naming it keeps the linker from dropping it.
static void registerLessonFont()
{
    Q_INIT_RESOURCE(font);
    for (const char* face : {":/fonts/LessonGothic-Regular.ttf", ":/fonts/LessonGothic-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(face));
}

namespace window {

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
    registerLessonFont();
}

QFont fontFor(const lesson::FontSpec& face)
{
    // The layout names one Gothic, and the window's default face is the same: every caption
    // is Japanese. The lesson draws both with its own font, whatever the machine has.
    QFont font(kLessonFamily);
    font.setPixelSize(face.pixelSize());
    font.setBold(face.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace window
