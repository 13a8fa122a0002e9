#pragma once

#include "dirty_tiles.h"
#include "image_picture.h"
#include "lesson/lesson.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace window {

// The canvas gamen: paints the persistent picture, then every visible shape above it,
// and turns pointer input into the lesson's MouseDown, MouseMove and MouseUp.
class BoardView final : public QWidget {
public:
    BoardView(lesson::Lesson& lesson, ImagePicture& picture, std::function<void()> afterHandler,
              QWidget* parent);

    // Repaints what the last handler changed: the old and new boxes of changed shapes and
    // the picture's dirty region.
    void refresh();

    QRectF bounds(const lesson::Line& line) const;
    QRectF bounds(const lesson::Label& label) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        // Laid out once per caption: shaping text on every paint would dominate a drag.
        mutable std::unordered_map<std::string, QStaticText> texts;
    };
    const FontEntry& fontEntry(const lesson::FontSpec* spec) const;
    const QStaticText& labelText(const lesson::Label& label) const;
    void addDirty(DirtyTiles& dirty, const lesson::Line& line) const;
    void addDirty(DirtyTiles& dirty, const lesson::Label& label) const;
    void paintShape(QPainter& p, const lesson::Line& line, std::span<const QRect> area) const;
    void paintShape(QPainter& p, const lesson::Label& label, std::span<const QRect> area) const;

    lesson::Lesson& lesson_;
    ImagePicture& picture_;
    std::function<void()> afterHandler_;
    lesson::Board painted_; // the shapes as last scheduled for painting
    mutable std::vector<std::pair<const lesson::FontSpec*, FontEntry>> fonts_;
    mutable std::vector<std::pair<double, double>> stretches_; // scratch of paintShape
    struct RoundEnd {
        QColor colour;
        int width;
        qreal ratio;
        QImage image;
    };
    const QImage& roundEnd(const QColor& colour, int width, qreal ratio) const;
    mutable std::vector<RoundEnd> roundEnds_;
};

} // namespace window
