/*
 * Turns the lesson's layout table into a window of fixed size and hands the user's clicks to the
 * lesson object, which holds the state. The constructor builds the widgets, runs the load handler
 * and then sets the title. A click goes through run(), which calls the lesson's handler, copies
 * the lesson's control states back into the widgets and refreshes the board. Widgets are found by
 * layout name and index, and the separator lines are not widgets but are painted by the window.
 */
#include "form1.h"

#include "lesson/layout.h"
#include "qt_lesson.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace window {

namespace {

using lesson::layout::ControlLayout;
using lesson::layout::Kind;

constexpr int kCanvasBorder = 2;

// The picture is made from this size before any widget exists, so it has to equal the
// contentsRect() of the frame that build() makes later. The border is taken off both sides: a
// control 100 pixels wide leaves 96 for the drawing.
QSize canvasSize()
{
    const ControlLayout& c = lesson::layout::control("gamen");
    return {c.widthPx() - 2 * kCanvasBorder, c.heightPx() - 2 * kCanvasBorder};
}

QRect placeOf(const ControlLayout& c)
{
    return {c.leftPx(), c.topPx(), c.widthPx(), c.heightPx()};
}

// Qt fills a widget with the palette role that is its background role, Window for labels and plain
// widgets and Button for buttons, so both get the colour. Without autoFillBackground a child would
// not paint its own background.
void paintBackground(QWidget* w, lesson::Colour back)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, toQColor(back));
    palette.setColor(QPalette::Button, toQColor(back));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

QString captionOf(const ControlLayout& c)
{
    // The length is passed along, so the caption needs no terminating zero.
    return QString::fromUtf8(c.caption.data(), qsizetype(c.caption.size()));
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent), picture_(canvasSize(), qApp->devicePixelRatio()), lesson_(picture_)
{
    setFixedSize(lesson::layout::clientWidth, lesson::layout::clientHeight);
    paintBackground(this, lesson::layout::windowBack);
    // Has to come before the first run(), which goes through widgets_ and calls board_.
    build();
    run([this] { lesson_.Form1_Load(); });
    setWindowTitle(QString::fromStdString(lesson_.caption)); // set once, at load
}

void Form1::build()
{
    // The group makes the option buttons exclusive and is owned by the window. Each button's id in
    // it is its layout index.
    auto* palette = new QButtonGroup(this);
    palette->setExclusive(true);
    for (const ControlLayout& c : lesson::layout::controls()) {
        QWidget* widget = nullptr;
        switch (c.kind) {
        case Kind::Label: {
            auto* label = new QLabel(captionOf(c), this);
            label->setFont(fontFor(c.font));
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, toQColor(c.fore));
            label->setPalette(p);
            paintBackground(label, c.back);
            label->setGeometry(placeOf(c));
            // Measured with the font set above, so the label keeps its designed corner and only
            // its size changes.
            if (c.autoSize)
                label->adjustSize();
            widget = label;
            break;
        }
        case Kind::CommandButton: {
            auto* button = new QPushButton(captionOf(c), this);
            wire(button, c.name, c.index);
            widget = button;
            break;
        }
        case Kind::CheckBox: {
            auto* box = new QCheckBox(captionOf(c), this);
            paintBackground(box, c.back);
            wire(box, c.name, c.index);
            widget = box;
            break;
        }
        case Kind::OptionButton: {
            auto* option = new QRadioButton(captionOf(c), this);
            paintBackground(option, c.back);
            palette->addButton(option, c.index);
            wire(option, c.name, c.index);
            widget = option;
            break;
        }
        case Kind::PictureBox: {
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(kCanvasBorder);
            frame->setGeometry(placeOf(c));
            // The callback reads board_ when it is called, so it must not run before this
            // assignment is done.
            board_ = new BoardView(lesson_, picture_, [this] { sync(); board_->refresh(); }, frame);
            board_->setGeometry(frame->contentsRect());
            board_->setObjectName(QStringLiteral("gamen"));
            widget = frame;
            break;
        }
        case Kind::Line:
            // Goes on to the next control, so the code below the switch never meets the null
            // widget.
            continue; // painted by the window itself
        }
        // Labels and the picture box have placed themselves in their cases. Setting the geometry
        // of a label again would undo its adjustSize().
        if (c.kind != Kind::Label && c.kind != Kind::PictureBox) {
            widget->setFont(fontFor(c.font));
            widget->setGeometry(placeOf(c));
        }
        // An index of 0 or more is appended: name "Option1" with index 3 becomes "Option13", while
        // a control without an index keeps its plain name.
        widget->setObjectName(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())) +
                              (c.index >= 0 ? QString::number(c.index) : QString()));
        // The state pointer is kept for as long as the window lives, so the lesson's control
        // entries must stay where they are. It may be null, and sync() then leaves that widget
        // alone.
        widgets_.push_back({c.name, c.index, widget, lesson_.controls.find(c.name, c.index)});
    }
}

// Connects a button by its layout name, along one of three paths: ending the program, choosing an
// option by index, or looking up a handler in the table. A name that matches none of them stays
// unconnected.
void Form1::wire(QAbstractButton* button, std::string_view name, int index)
{
    auto& l = lesson_;
    using Click = void (lesson::Lesson::*)();
    struct Named {
        std::string_view name;
        Click click;
    };
    static constexpr Named clicks[] = {
        {"Command1", &lesson::Lesson::Command1_Click},   {"Command3", &lesson::Lesson::Command3_Click},
        {"Command4", &lesson::Lesson::Command4_Click},   {"Command5", &lesson::Lesson::Command5_Click},
        {"Command6", &lesson::Lesson::Command6_Click},   {"Command7", &lesson::Lesson::Command7_Click},
        {"Command8", &lesson::Lesson::Command8_Click},   {"Command9", &lesson::Lesson::Command9_Click},
        {"Command10", &lesson::Lesson::Command10_Click}, {"Command11", &lesson::Lesson::Command11_Click},
        {"Check1", &lesson::Lesson::Check1_Click},       {"Check2", &lesson::Lesson::Check2_Click},
    };
    if (name == "Command2") {
        // Ends the program at once: nothing is saved and no other handler runs.
        QObject::connect(button, &QAbstractButton::clicked, this, [] { QCoreApplication::exit(0); });
        return;
    }
    // The selection is stored before the handler runs, so the handler already sees the new choice.
    // A click on the option that is already chosen runs it again.
    if (name == "Option1") {
        QObject::connect(button, &QAbstractButton::clicked, this, [this, &l, index] {
            run([&l, index] {
                l.controls.SelectOption(index);
                l.Option1_Click(std::int16_t(index));
            });
        });
        return;
    }
    for (const Named& n : clicks) {
        // Whole names are compared, so "Command1" does not catch "Command10".
        if (n.name != name)
            continue;
        // Only the check box path dereferences this pointer; for a command button it may be null.
        // The new value is written before the handler is called, so the handler reads the state
        // the user just set.
        lesson::Control* state = l.controls.find(name, index);
        const bool isCheckBox = name.starts_with("Check");
        // clicked, not toggled: only the user's toggle runs the handler.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, &l, state, isCheckBox, click = n.click](bool checked) {
            run([&l, state, isCheckBox, click, checked] {
                if (isCheckBox)
                    state->Value = checked ? 1 : 0;
                (l.*click)();
            });
        });
        return;
    }
}

// The order matters: the handler changes the lesson, sync() shows its control states, and the
// board then shows what was drawn.
template <class Handler>
void Form1::run(Handler handler)
{
    handler();
    sync();
    board_->refresh();
}

void Form1::sync()
{
    // Nothing is touched while the controls equal the copy from the last sync. The flag forces the
    // first pass, when the default copy could happen to be equal.
    if (everSynced_ && synced_ == lesson_.controls)
        return;
    for (const Bound& b : widgets_) {
        if (!b.state)
            continue;
        // setChecked() raises toggled; blocked here, it cannot reach a listener as if the user had
        // acted.
        const QSignalBlocker blocker(b.widget);
        b.widget->setEnabled(b.state->Enabled);
        // Qt ignores unchecking the current button of an exclusive group; it is cleared when the
        // newly chosen one is checked. The order of widgets_ therefore does not matter.
        if (auto* button = qobject_cast<QAbstractButton*>(b.widget); button && button->isCheckable())
            button->setChecked(b.state->Value == 1);
    }
    synced_ = lesson_.controls;
    everSynced_ = true;
}

QWidget* Form1::control(std::string_view name, int index) const
{
    // For the picture box widgets_ holds the frame, so the board inside it is answered before the
    // search.
    if (name == "gamen")
        return board_;
    for (const Bound& b : widgets_)
        if (b.name == name && b.index == index)
            return b.widget;
    return nullptr;
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const ControlLayout& c : lesson::layout::controls()) {
        if (c.kind != Kind::Line)
            continue;
        p.setPen(QPen(toQColor(c.fore), 1, Qt::DotLine));
        p.drawLine(ControlLayout::px(c.left), ControlLayout::px(c.top), ControlLayout::px(c.width),
                   ControlLayout::px(c.height));
    }
}

} // namespace window
