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

namespace {

// Fusion's light palette, built here: the style hands out the desktop theme's, and a dark
// theme's light captions were all but invisible on the lesson's pale buttons and window. Its
// disabled captions are the lesson's grey: Fusion's #bebebe is 1.4:1 on the window's pale
// green, which a projector washes out; this one keeps 4.3:1 and still reads as disabled.
QPalette lessonPalette()
{
    const QColor window(239, 239, 239), light = window.lighter(150), mid = window.darker(130), dark = window.darker(150);
    const QColor shadow = dark.darker(135), highlight(48, 140, 198);
    QPalette p(Qt::black, window, light, dark, mid, Qt::black, Qt::white, Qt::white, window);
    p.setColor(QPalette::Midlight, mid.lighter(110));
    p.setColor(QPalette::Shadow, shadow);
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, kDisabledCaption);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setColor(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, highlight);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);
    p.setColor(QPalette::PlaceholderText, placeholder);
    return p;
}

} // namespace

void prepareApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = lessonPalette();
    // None left to the desktop's theme.
    palette.setResolveMask(~QPalette::ResolveMask(0));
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
