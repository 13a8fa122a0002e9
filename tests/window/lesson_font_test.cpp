// The lesson draws with its own font on a machine with no Japanese face at all, every caption
// in it; the placement table agrees with the font files; and a label's glyphs land where the
// shared placement rule puts them.

#include "lesson/board.h"
#include "lesson/layout.h"
#include "lesson/lesson.h"
#include "scene/font_metrics.h"
#include "scene/text_anchor.h"
#include "window/qt_lesson.h"
#include "window/shape_painter.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <type_traits>

namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Every text the lesson shows, with the face it is shown in.
std::vector<std::pair<std::string, lesson::FontSpec>> lessonTexts()
{
    // The title and the number characters are added by hand, in the default face. Lengths such as
    // "10.5" are composed from these characters, whatever text the labels of a new board hold.
    std::vector<std::pair<std::string, lesson::FontSpec>> texts{{lesson::kTitle, {}}, {"0123456789.-", {}}};
    for (const auto& c : lesson::layout::controls())
        texts.emplace_back(std::string(c.caption), c.font);
    const lesson::Board board;
    // The visitor is called with shapes of several types. The compile-time test keeps the label
    // code from being instantiated for shapes that have no text or font.
    lesson::forEachShape(board, [&](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, lesson::Label>)
            texts.emplace_back(shape.text, shape.font ? *shape.font : lesson::FontSpec{});
    });
    return texts;
}

} // namespace

class LessonFontTest : public QObject {
    Q_OBJECT

private slots:
    void everyCaptionIsDrawnByTheLessonsFont()
    {
        for (const auto& [text, style] : lessonTexts()) {
            // Asks the placement table first; the checks below ask the real font, so a character
            // missing from either one fails.
            QVERIFY2(scene::missingGlyphs(text).empty(), text.c_str());
            const QFont font = window::fontFor(style);
            // QFontInfo describes the font Qt actually matched, not the one requested, so a silent
            // substitution shows up here.
            QCOMPARE(QFontInfo(font).family(), window::kLessonFamily);
            // The bold face is the font's own, not one the toolkit makes up.
            QCOMPARE(QRawFont::fromFont(font).styleName(), style.bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
            const QFontMetrics metrics(font);
            // Goes by whole code points, so a character that takes two UTF-16 units is looked up
            // once. The space is exempt.
            for (const char32_t c : fromUtf8(text).toUcs4())
                QVERIFY2(c == U' ' || metrics.inFontUcs4(c), text.c_str());
        }
    }

    void placementTableAgreesWithTheFontFiles()
    {
        // One table serves both faces, so the regular and the bold file must agree with it and
        // therefore with each other in ascent, descent and advances.
        const scene::FaceMetrics& face = scene::lessonFont();
        for (const QString& file : {QStringLiteral(":/fonts/LessonGothic-Regular.ttf"), QStringLiteral(":/fonts/LessonGothic-Bold.ttf")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Loading at a pixel size equal to the units per em makes one pixel one design unit,
            // so the font's figures compare directly with the table's. In a font of 1000 units, an
            // advance of 500 units reads as 500. Hinting is off because it could shift them.
            const QRawFont raw(f.readAll(), face.unitsPerEm, QFont::PreferNoHinting);
            QVERIFY(raw.isValid());
            QCOMPARE(qRound(raw.ascent()), face.ascent);
            QCOMPARE(qRound(raw.descent()), face.descent);
            for (const scene::GlyphMetrics& g : face.glyphs) {
                const char32_t code = g.code;
                const QList<quint32> index = raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
                // One code point must give exactly one glyph, or front() below would not be the
                // whole advance.
                QCOMPARE(index.size(), 1);
                QCOMPARE(qRound(raw.advancesForGlyphIndexes(index, QRawFont::UseDesignMetrics).front().x()), g.advance);
            }
        }
    }

    // Drawn alone on a board-coloured image, a label's ink falls inside the box the rule
    // gives it and reaches its edges, at the designed size and at twice it.
    void glyphsLandWhereTheRulePutsThem()
    {
        lesson::Board board;
        // Copies of two real labels, so each keeps its own font and style. The fractional
        // positions set below test the rounding: at twice the size, 271.25 becomes 542.5.
        std::vector<lesson::Label> labels{board.deLetters[lesson::DeEnd::D], board.lengthNumbers[lesson::Length::AD]};
        labels[0].left = 271.25f;
        labels[0].top = 402.5f;
        labels[1].text = "10.5";
        labels[1].left = 350.5f;
        labels[1].top = 300.25f;
        for (const qreal scale : {1.0, 2.0})
            for (lesson::Label label : labels) {
                // Set on the copy so that the label is painted whatever its state on a new board.
                label.visible = true;
                // The rule is told the scale but answers in board units; its box is multiplied up
                // to image pixels further down.
                const scene::PlacedText t = scene::placeText(label, scale);
                QImage image(QSize(813, 637) * scale, QImage::Format_RGB32);
                image.fill(window::toQColor(lesson::colours::board));
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                // The label keeps its board coordinates and the painter enlarges them, filling an
                // image of 1626 x 1274 at twice the size.
                p.scale(scale, scale);
                window::ShapePainter().paint(p, label, {});
                // Painting has to be finished before the image is read back.
                p.end();
                // Grows into the bounding box of every pixel that differs from the background.
                // Uniting with a null QRect gives the other rectangle, so the first such pixel
                // needs no special case.
                QRect ink;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (image.pixel(x, y) != window::toQColor(lesson::colours::board).rgb())
                            ink |= QRect(x, y, 1, 1);
                const QRectF ruled(QPointF(t.inkLeft, t.inkTop) * scale, QPointF(t.inkRight, t.inkBottom) * scale);
                const QString where = QStringLiteral("%1 at %2: drawn %3,%4 %5x%6, ruled %7,%8 %9x%10")
                                          .arg(fromUtf8(label.text)).arg(scale).arg(ink.x()).arg(ink.y()).arg(ink.width())
                                          .arg(ink.height()).arg(ruled.x()).arg(ruled.y()).arg(ruled.width()).arg(ruled.height());
                // Comes before the edges are compared, because an empty rectangle has no
                // meaningful ones.
                QVERIFY2(!ink.isEmpty(), qPrintable(where));
                // QRect's right and bottom name the last pixel inside, hence the + 1 to reach the
                // outer edge: ink in columns 543 to 550 ends at 551. The 1.5 allowed is in image
                // pixels at both scales.
                for (const auto& [drawn, rule] : {std::pair{qreal(ink.left()), ruled.left()}, {qreal(ink.top()), ruled.top()},
                                                 {qreal(ink.right() + 1), ruled.right()}, {qreal(ink.bottom() + 1), ruled.bottom()}})
                    QVERIFY2(std::abs(drawn - rule) <= 1.5, qPrintable(where));
            }
    }
};

// Everything up to the environment variable must come before QApplication, since fontconfig reads
// its configuration when fonts are first set up. The directory is declared before the application
// and so is removed after it, keeping the font files in place throughout.
int main(int argc, char* argv[])
{
    // A machine with one Latin face and nothing else: what the lesson shows must not need more.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("fonts")) ||
        !QFile::copy(QStringLiteral(LATIN_FONT), dir.filePath(QStringLiteral("fonts/latin.ttf"))))
        return 1;
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // The single font directory hides the machine's installed fonts, and the cache goes in the
    // temporary directory too, so nothing is left behind.
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                     .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                     .toUtf8());
    // Flushes the text to disk; fontconfig opens the file by name and could otherwise find it
    // incomplete.
    config.close();
    qputenv("FONTCONFIG_FILE", config.fileName().toLocal8Bit());

    QApplication app(argc, argv);
    window::prepareApplication();
    LessonFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "lesson_font_test.moc"
