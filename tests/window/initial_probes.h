#pragma once

// Pixels of the initial screen, shared by the tests at scale factor 1 and 2.

#include "window_fixture.h"

namespace fixture {

// Columns: onCanvas, a, b, t, colour. A point probe has b == a; a segment probe looks at the
// pixel centred on the segment a-b near parameter t.
inline void addInitialProbeColumns()
{
    QTest::addColumn<bool>("onCanvas");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("colour");
}

inline void addInitialProbeRows()
{
    const QPointF A(600, 167), B(124, 580), C(676, 580);
    auto point = [](const char* name, bool onCanvas, QPointF p, const QColor& colour) {
        QTest::newRow(name) << onCanvas << p << p << 0.0 << colour;
    };
    auto side = [](const char* name, QPointF a, QPointF b, double t) {
        QTest::newRow(name) << true << a << b << t << kWhite;
    };
    point("board top left", true, {40, 40}, kBoard);
    point("board inside the triangle", true, {400, 300}, kBoard);
    point("board bottom right", true, {780, 610}, kBoard);
    point("board where DE will stand", true, {467, 442}, kBoard);
    point("board right of A", true, {700, 160}, kBoard);
    point("window between the top buttons", false, {300, 20}, kWindow);
    point("window left of the board", false, {4, 400}, kWindow);
    point("window in the right column", false, {840, 620}, kWindow);
    point("window bottom right corner", false, {1032, 696}, kWindow);
    side("AB near A", A, B, 0.25);
    side("AB middle", A, B, 0.5);
    side("AB near B", A, B, 0.75);
    side("BC near B", B, C, 0.25);
    side("BC middle", B, C, 0.5);
    side("BC near C", B, C, 0.75);
    side("CA near C", C, A, 0.25);
    side("CA middle", C, A, 0.5);
    side("CA near A", C, A, 0.75);
}

// The device pixel that a row of the table names in a grab.
inline QPoint initialProbePixel(const Screen& screen, const QImage& image, bool onCanvas, QPointF a,
                                QPointF b, double t)
{
    if (onCanvas)
        return screen.onSegment(image, a, b, t);
    const QPointF p = a * image.devicePixelRatio();
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

// Checks the current row of the table on a fresh screen's grab.
inline void probeInitialPixel()
{
    QFETCH(bool, onCanvas);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, t);
    QFETCH(QColor, colour);
    Screen screen;
    const QImage image = screen.grab();
    PROBE(image, initialProbePixel(screen, image, onCanvas, a, b, t), colour);
}

} // namespace fixture
