// What a class sees at every height of DE: the length numbers clear of the sides, Hint 3 inside
// the thick DG, disabled captions that a projector still shows.

#include "window_fixture.h"

#include "lesson/layout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using lesson::Length;

// Distance from p to segment a-b.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Relative luminance and contrast as the web's accessibility guidelines define them.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest pixel of a rectangle: the core of a caption's strokes.
QColor darkest(const QImage& image, QRect rect)
{
    QColor best = Qt::white;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); luminance(c) < luminance(best))
                best = c;
    return best;
}

} // namespace

class ReadableTest : public QObject {
    Q_OBJECT

private slots:
    // DE through every whole height from A to BC with both length boxes on: showing the
    // numbers changes no pixel on AB's or AC's centre line, and no glyph comes within 2 px of
    // a side's centre line.
    void numbersClearOfTheSidesAtEveryHeight()
    {
        fixture::Screen screen;
        QVERIFY(screen.exposed);
        screen.clickAll({"segmentButton", "wholeLengthsBox", "partLengthsBox"});
        QWidget* board = screen.boardWidget();
        auto& numbers = screen.board().lengthNumbers;
        const QPointF a(600, 167), b(124, 580), c(676, 580);
        const std::array<std::pair<QPointF, QPointF>, 3> sides{{{a, b}, {b, c}, {c, a}}};
        // The centre pixels of AB and AC, one per pixel of their length.
        std::vector<QPoint> centre;
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{c, a}}) {
            const int steps = int(std::hypot(to.x() - from.x(), to.y() - from.y()));
            for (int i = 0; i <= steps; ++i)
                centre.push_back(fixture::pixelOnSegment(from, to, double(i) / steps));
        }

        double closest = 1e9;
        int heights = 0;
        QString closestAt;
        auto check = [&](int height) -> QString {
            const lesson::Board shownBoard = screen.board();
            const QImage shown = board->grab().toImage();
            // The boxes alone, their glyphs drawn in the box colour: what differs is glyph.
            for (auto& n : numbers)
                n.fore = n.back;
            screen.form.board().refresh();
            const QImage boxes = board->grab().toImage();
            for (auto& n : numbers)
                n.visible = false;
            screen.form.board().refresh();
            const QImage hidden = board->grab().toImage();
            screen.board() = shownBoard;
            screen.form.board().refresh();
            for (const QPoint p : centre)
                if (shown.pixel(p) != hidden.pixel(p))
                    return QStringLiteral("DE at %1: the numbers change side pixel (%2, %3)").arg(height).arg(p.x()).arg(p.y());
            for (const auto& n : numbers) {
                const QRect box = screen.form.board().bounds(n).toAlignedRect() & shown.rect();
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        if (shown.pixel(x, y) == boxes.pixel(x, y))
                            continue;
                        for (const auto& [from, to] : sides) {
                            const double d = distanceToSegment(QPointF(x + 0.5, y + 0.5), from, to);
                            if (d < closest) {
                                closest = d;
                                closestAt = QStringLiteral("\"%1\" at (%2, %3), DE at %4")
                                                .arg(QString::fromStdString(n.text)).arg(x).arg(y).arg(height);
                            }
                        }
                    }
            }
            ++heights;
            return {};
        };
        // One pixel at a time up to A, then down to BC, as a hand drags it.
        screen.press({400, 442});
        for (int y = 442; y >= 167; --y) {
            screen.move({400, y});
            QCOMPARE(screen.board().de.y1, float(y));
            if (const QString wrong = check(y); !wrong.isEmpty())
                QFAIL(qPrintable(wrong));
        }
        for (int y = 443; y <= 580; ++y) {
            screen.move({400, y});
            if (const QString wrong = check(y); !wrong.isEmpty())
                QFAIL(qPrintable(wrong));
        }
        screen.release({400, 580});
        QCOMPARE(heights, 580 - 167 + 1);
        std::printf("numbers: closest glyph pixel %.2f px from a side's centre line: %s\n", closest,
                    qPrintable(closestAt));
        QVERIFY2(closest >= 2, qPrintable(closestAt));
    }

    // Hint 3 draws its blue DG as a core inside construction G's thick red DG.
    void hint3InsideTheThickDg()
    {
        fixture::Screen screen;
        screen.clickAll({"segmentButton", "constructGButton"});
        const QImage before = screen.grab();
        screen.click("hint3Button");
        const QImage after = screen.grab();
        const QPointF d(283, 442), g(98.61, 442);
        for (double t : {0.3, 0.5, 0.7}) {
            const QPoint at = screen.onSegment(after, d, g, t);
            PROBE(before, at, fixture::kRed);
            PROBE(after, at, fixture::kBlue);
            const fixture::Cut cut = fixture::cutAcross(after, at, 4, fixture::kRed);
            QVERIFY2(cut.core >= 1, "no red left around the blue core");
            QVERIFY2(fixture::cutAcross(after, at, 4, fixture::kBlue).core >= 1, "no blue core");
        }
    }

    // Disabled captions keep 3:1 against the window colour and stay plainly lighter than the
    // enabled ones.
    void disabledCaptionsReadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("captionFrom"); // left edge of the caption, past a box or a dot
        QTest::newRow("check box 長さ１") << "wholeLengthsBox" << -1 << 22;
        QTest::newRow("palette 赤色") << "penOptions" << 0 << 22;
        QTest::newRow("button Hint1") << "hint1Button" << -1 << 4;
    }

    void disabledCaptionsReadable()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, captionFrom);
        fixture::Screen screen;
        QWidget* control = screen.control(name.toStdString(), index);
        QVERIFY(!control->isEnabled());
        const QImage image = control->grab().toImage();
        const QRect caption = image.rect().adjusted(captionFrom, 3, -3, -3);
        const QColor text = darkest(image, caption);
        const double onWindow = contrast(text, fixture::kWindow);
        const double overBlack = contrast(text, Qt::black);
        std::printf("%s disabled caption rgb(%d, %d, %d): %.2f:1 on the window, %.2f:1 over black\n", qPrintable(name),
                    text.red(), text.green(), text.blue(), onWindow, overBlack);
        QVERIFY2(onWindow >= 3, qPrintable(QString::number(onWindow)));
        QVERIFY2(overBlack >= 3, qPrintable(QString::number(overBlack)));
        // The same control enabled draws its caption near black.
        screen.click("segmentButton");
        if (name == "penOptions")
            screen.click("memoButton");
        QVERIFY(control->isEnabled());
        const QColor enabled = darkest(control->grab().toImage(), caption);
        QVERIFY2(contrast(enabled, Qt::black) < 1.5, qPrintable(enabled.name()));
    }
};

WINDOW_TEST_MAIN(ReadableTest, nullptr)

#include "readable_test.moc"
