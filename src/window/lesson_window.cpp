#include "lesson_window.h"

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

QSize boardSize()
{
    const ControlLayout& c = lesson::layout::control("board");
    return {c.place.width - 2 * kCanvasBorder, c.place.height - 2 * kCanvasBorder};
}

QRect placeOf(const ControlLayout& c)
{
    return {c.place.x, c.place.y, c.place.width, c.place.height};
}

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
    return QString::fromUtf8(c.caption.data(), qsizetype(c.caption.size()));
}

} // namespace

LessonWindow::LessonWindow(QWidget* parent)
    : QWidget(parent), picture_(boardSize(), qApp->devicePixelRatio()), lesson_(picture_)
{
    setFixedSize(lesson::layout::clientWidth, lesson::layout::clientHeight);
    paintBackground(this, lesson::layout::windowBack);
    build();
    run([this] { lesson_.load(); });
    setWindowTitle(QString::fromStdString(lesson_.caption)); // set once, at load
}

void LessonWindow::build()
{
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
            if (c.fitsText)
                label->adjustSize();
            widget = label;
            break;
        }
        case Kind::Button: {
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
        case Kind::PenOption: {
            auto* option = new QRadioButton(captionOf(c), this);
            paintBackground(option, c.back);
            palette->addButton(option, c.index);
            wire(option, c.name, c.index);
            widget = option;
            break;
        }
        case Kind::Board: {
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(kCanvasBorder);
            frame->setGeometry(placeOf(c));
            board_ = new BoardView(lesson_, picture_, [this] { sync(); board_->refresh(); }, frame);
            board_->setGeometry(frame->contentsRect());
            board_->setObjectName(QStringLiteral("board"));
            widget = frame;
            break;
        }
        case Kind::Separator:
            continue; // painted by the window itself
        }
        if (c.kind != Kind::Label && c.kind != Kind::Board) {
            widget->setFont(fontFor(c.font));
            widget->setGeometry(placeOf(c));
        }
        widget->setObjectName(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())) +
                              (c.index >= 0 ? QString::number(c.index) : QString()));
        widgets_.push_back({c.name, c.index, widget, lesson_.controls.find(c.name, c.index)});
    }
}

void LessonWindow::wire(QAbstractButton* button, std::string_view name, int index)
{
    auto& l = lesson_;
    using Click = void (lesson::Lesson::*)();
    struct Named {
        std::string_view name;
        Click click;
    };
    static constexpr Named clicks[] = {
        {"resetButton", &lesson::Lesson::onReset},
        {"memoButton", &lesson::Lesson::onMemo},
        {"segmentButton", &lesson::Lesson::onSegment},
        {"wholeLengthsBox", &lesson::Lesson::onWholeLengths},
        {"partLengthsBox", &lesson::Lesson::onPartLengths},
        {"hint1Button", &lesson::Lesson::onHint1},
        {"hint2Button", &lesson::Lesson::onHint2},
        {"hint3Button", &lesson::Lesson::onHint3},
        {"constructFButton", &lesson::Lesson::onConstructF},
        {"constructGButton", &lesson::Lesson::onConstructG},
        {"eraseDbfCopyButton", &lesson::Lesson::onEraseDbfCopy},
        {"eraseDbgCopyButton", &lesson::Lesson::onEraseDbgCopy},
    };
    if (name == "quitButton") {
        // Ends the program at once: nothing is saved and no other handler runs.
        QObject::connect(button, &QAbstractButton::clicked, this, [] { QCoreApplication::exit(0); });
        return;
    }
    if (name == "penOptions") {
        QObject::connect(button, &QAbstractButton::clicked, this, [this, &l, index] {
            run([&l, index] {
                l.controls.selectPen(index);
                l.onPenChosen(index);
            });
        });
        return;
    }
    for (const Named& n : clicks) {
        if (n.name != name)
            continue;
        lesson::Control* state = l.controls.find(name, index);
        const bool isCheckBox = qobject_cast<QCheckBox*>(button) != nullptr;
        // clicked, not toggled: only the user's toggle runs the handler.
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this, &l, state, isCheckBox, click = n.click](bool checked) {
                             run([&l, state, isCheckBox, click, checked] {
                                 if (isCheckBox)
                                     state->checked = checked;
                                 (l.*click)();
                             });
                         });
        return;
    }
}

template <class Handler>
void LessonWindow::run(Handler handler)
{
    handler();
    sync();
    board_->refresh();
}

void LessonWindow::sync()
{
    if (everSynced_ && synced_ == lesson_.controls)
        return;
    for (const Bound& b : widgets_) {
        if (!b.state)
            continue;
        const QSignalBlocker blocker(b.widget);
        b.widget->setEnabled(b.state->enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(b.widget); button && button->isCheckable())
            button->setChecked(b.state->checked);
    }
    synced_ = lesson_.controls;
    everSynced_ = true;
}

QWidget* LessonWindow::control(std::string_view name, int index) const
{
    if (name == "board")
        return board_;
    for (const Bound& b : widgets_)
        if (b.name == name && b.index == index)
            return b.widget;
    return nullptr;
}

void LessonWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const ControlLayout& c : lesson::layout::controls()) {
        if (c.kind != Kind::Separator)
            continue;
        p.setPen(QPen(toQColor(c.fore), 1, Qt::DotLine));
        p.drawLine(c.place.x, c.place.y, c.place.right(), c.place.bottom());
    }
}

} // namespace window
