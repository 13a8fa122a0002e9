#pragma once

// Widget-targeted QTest mouse events then travel through the window system as real input
// does, so Qt's implicit grab and its hit tests take part. Must come before <QtTest>.
#define QTEST_QPA_MOUSE_HANDLING

#include "window/lesson_window.h"
#include "window/qt_lesson.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <string_view>

// The program's own start: QApplication first, then the shared look. A scale factor, when
// given, must be in the environment before QApplication reads it.
#define WINDOW_TEST_MAIN(TestObject, scaleFactor)                                                  \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        if (const char* factor = scaleFactor)                                                      \
            qputenv("QT_SCALE_FACTOR", factor);                                                    \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        window::prepareApplication();                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

namespace fixture {

inline const QColor kBoard(0, 128, 0);
inline const QColor kWindow(192, 255, 192);
inline const QColor kWhite(255, 255, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kMagenta(255, 0, 255);
inline const QColor kYellow(255, 255, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kOrange(255, 128, 0);

inline bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QByteArray describe(const QColor& actual, const QColor& expected, QPoint at = {})
{
    return QStringLiteral("pixel (%1, %2) is rgb(%3, %4, %5), expected rgb(%6, %7, %8)")
        .arg(at.x()).arg(at.y())
        .arg(actual.red()).arg(actual.green()).arg(actual.blue())
        .arg(expected.red()).arg(expected.green()).arg(expected.blue())
        .toUtf8();
}

// The device pixel whose centre lies closest to segment a-b within a pixel and a half of the
// point at parameter t, so that a probe sits on the middle of a thin antialiased line.
inline QPoint pixelOnSegment(QPointF a, QPointF b, double t)
{
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    const QPointF unit = length > 0 ? along / length : QPointF();
    const QPointF start = a + along * t;
    QPoint best;
    double bestError = 2;
    for (int step = 0; step <= 300; ++step) {
        // 0, +0.01, -0.01, +0.02, ...: the nearest of equally good pixels wins.
        const double s = (step + 1) / 2 * 0.01 * (step % 2 ? 1 : -1);
        const QPointF p = start + unit * s;
        const QPointF cell(std::floor(p.x()), std::floor(p.y()));
        const QPointF centre = cell + QPointF(0.5, 0.5) - a;
        const double error = std::abs(centre.x() * unit.y() - centre.y() * unit.x());
        if (error < bestError - 1e-9) {
            bestError = error;
            best = cell.toPoint();
        }
    }
    return best;
}

// Whether some pixel of a device-pixel rectangle is within tolerance of a colour.
inline bool anyPixel(const QImage& image, QRect rect, const QColor& colour, int tolerance = 8)
{
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

// A vertical cut through a horizontal line: rows in the line's colour, and rows of neither
// that colour nor the board (its antialiased fringe).
struct Cut {
    int core = 0;
    int fringe = 0;
};

inline Cut cutAcross(const QImage& image, QPoint centre, int reach, const QColor& colour)
{
    Cut cut;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y) {
        const QColor c = image.pixelColor(centre.x(), y);
        if (near(c, colour))
            ++cut.core;
        else if (!near(c, kBoard))
            ++cut.fringe;
    }
    return cut;
}

// One lesson window, shown, with helpers in canvas pixels.
class Screen {
public:
    Screen()
    {
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
    }

    window::LessonWindow form;
    bool exposed = false;

    lesson::Lesson& lesson() { return form.lesson(); }
    lesson::Board& board() { return form.lesson().board; }
    QWidget* boardWidget() const { return form.control("board"); }
    QWidget* control(std::string_view name, int index = -1) const { return form.control(name, index); }

    // Board widget pixels per canvas pixel: 1 at the designed size.
    qreal scale() const { return form.board().scale(); }
    // Window pixels of a canvas point.
    QPointF toWindow(QPointF canvas) const
    {
        return canvas * scale() + QPointF(boardWidget()->mapTo(&form, QPoint(0, 0)));
    }
    // The board widget's pixel of a canvas point, where pointer events go.
    QPoint toWidget(QPoint canvas) const { return (QPointF(canvas) * scale()).toPoint(); }

    void click(std::string_view name, int index = -1) { QTest::mouseClick(control(name, index), Qt::LeftButton); }
    void clickAll(std::initializer_list<std::string_view> names)
    {
        for (std::string_view name : names)
            click(name);
    }

    void press(QPoint canvas, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(boardWidget(), button, {}, toWidget(canvas));
    }
    void move(QPoint canvas) { QTest::mouseMove(boardWidget(), toWidget(canvas)); }
    void release(QPoint canvas, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(boardWidget(), button, {}, toWidget(canvas));
    }
    // Press, a few moves on the way, release: the pointer as a hand moves it.
    void drag(QPoint from, QPoint to, int steps = 5)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }

    // A free-hand stroke: press at the first point, move through the others, release at the last.
    void stroke(std::initializer_list<QPoint> path)
    {
        press(*path.begin());
        for (QPoint p : path)
            move(p);
        release(*(path.end() - 1));
    }

    QImage grab() { return form.grab().toImage(); }

    // The device pixel of a grab holding a canvas point.
    QPoint devicePixel(const QImage& image, QPointF canvas) const
    {
        const QPointF p = toWindow(canvas) * image.devicePixelRatio();
        return {int(std::floor(p.x())), int(std::floor(p.y()))};
    }
    QColor pixel(const QImage& image, QPointF canvas) const
    {
        return image.pixelColor(devicePixel(image, canvas));
    }
    // The device pixel on the middle of a shape's segment, a and b in canvas pixels.
    QPoint onSegment(const QImage& image, QPointF a, QPointF b, double t) const
    {
        const qreal ratio = image.devicePixelRatio();
        return pixelOnSegment(toWindow(a) * ratio, toWindow(b) * ratio, t);
    }
    // Device pixels of a canvas rectangle.
    QRect deviceRect(const QImage& image, QRectF canvas) const
    {
        const qreal ratio = image.devicePixelRatio();
        return QRectF(toWindow(canvas.topLeft()) * ratio, canvas.size() * scale() * ratio).toAlignedRect();
    }
};

} // namespace fixture

// A colour check with the pixel and both colours in the failure message.
#define PROBE(image, at, expected)                                                                 \
    do {                                                                                           \
        const QPoint probeAt_ = (at);                                                              \
        const QColor probeActual_ = (image).pixelColor(probeAt_);                                  \
        QVERIFY2(fixture::near(probeActual_, (expected)),                                          \
                 fixture::describe(probeActual_, (expected), probeAt_).constData());               \
    } while (false)
