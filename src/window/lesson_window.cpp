#include "lesson_window.h"

#include "lesson/layout.h"
#include "scene/board_frame.h"
#include "scene/click_handlers.h"
#include "scene/dotted_row.h"
#include "scene/spoken.h"
#include "accessible_roles.h"
#include "control_keys.h"
#include "focus_ring.h"
#include "qt_lesson.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

using lesson::layout::ControlLayout;
using lesson::layout::Kind;

// Gives the picture its size in designed pixels, before the board widget exists.
QSize boardSize()
{
    const lesson::layout::Place inside = scene::boardInside();
    return {inside.width, inside.height};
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

// The application's style with the check box and radio indicators grown with the content,
// which Qt's styles keep at a fixed size.
class ScaledIndicators final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so it gets a fresh instance of the
    // application's style by name and not the application's own object.
    explicit ScaledIndicators(QObject* owner) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        // QWidget::setStyle() does not take ownership, so the parent is what deletes this style.
        setParent(owner);
    }
    void setFactor(qreal factor) { factor_ = factor; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int designed = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            // Rounded to whole pixels and kept at 1 or more: a 13 pixel indicator becomes 20 at
            // factor 1.5, since 19.5 rounds up.
            return std::max(1, int(std::lround(designed * factor_)));
        default:
            return designed;
        }
    }

private:
    qreal factor_ = 1;
};

QString captionOf(const ControlLayout& c)
{
    return QString::fromUtf8(c.caption.data(), qsizetype(c.caption.size()));
}

} // namespace

LessonWindow::LessonWindow(QWidget* parent)
    : QWidget(parent), picture_(boardSize(), qApp->devicePixelRatio()), lesson_(picture_)
{
    // The designed size to start with; any other scales the content, down to half of it.
    const QSize designed(lesson::layout::clientWidth, lesson::layout::clientHeight);
    resize(designed);
    setMinimumSize(designed / 2);
    paintBackground(this, lesson::layout::windowBack);
    // The board at full screen on the densest of the screens, for the memo's base.
    picture_.setLargestResolution([designed] {
        qreal most = 0;
        for (const QScreen* screen : QGuiApplication::screens())
            most = std::max(most, ContentScale::fit(designed, screen->geometry().size()).factor * screen->devicePixelRatio());
        return most;
    });
    build();
    ring_ = new FocusRing(this);
    layOut();
    auto* toggle = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(toggle, &QShortcut::activated, this, [this] { setFullScreen(!isFullScreen()); });
    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen_->setEnabled(false); // Esc means nothing else in a window
    connect(leaveFullScreen_, &QShortcut::activated, this, [this] { setFullScreen(false); });
    run([this] { lesson_.load(); });
    setWindowTitle(QString::fromStdString(lesson_.caption)); // set once, at load
    // Held by the window itself until a control is chosen, as a browser's page holds it: the
    // first Tab then lands on the first control, and no control is named as the window opens.
    setFocus(Qt::OtherFocusReason);
}

// Hidden while the lesson is still there: the board, losing the focus, lets go of a held key.
LessonWindow::~LessonWindow()
{
    // The child widgets are deleted in QWidget's destructor, which runs after the members lesson_
    // and picture_ are gone. Hiding here makes the board react while both can still be used.
    hide();
}

void LessonWindow::build()
{
    indicators_ = new ScaledIndicators(this);
    auto* palette = new QButtonGroup(this);
    palette->setExclusive(true);
    std::vector<QAbstractButton*> buttons, boxes;
    std::vector<QRadioButton*> pens; // in the Tab order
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
            placed_.push_back({label, placeOf(c), label->font(), c.fitsText});
            widget = label;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(captionOf(c), this);
            if (scene::pressed(lesson_, c.name)) {
                markToggle(*button);
                toggles_.push_back({c.name, button, false});
            }
            wire(button, c.name, c.index);
            buttons.push_back(button);
            widget = button;
            break;
        }
        case Kind::CheckBox: {
            auto* box = new QCheckBox(captionOf(c), this);
            box->setStyle(indicators_);
            paintBackground(box, c.back);
            wire(box, c.name, c.index);
            boxes.push_back(box);
            widget = box;
            break;
        }
        case Kind::PenOption: {
            auto* option = new QRadioButton(captionOf(c), this);
            option->setStyle(indicators_);
            paintBackground(option, c.back);
            palette->addButton(option, c.index);
            wire(option, c.name, c.index);
            pens.push_back(option);
            widget = option;
            break;
        }
        case Kind::Board: {
            auto* frame = new QFrame(this);
            markBoardFrame(*frame);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(scene::kBoardBorder);
            frame->setGeometry(placeOf(c));
            board_ = new BoardView(lesson_, picture_, [this] { sync(); board_->refresh(); }, frame);
            board_->setGeometry(frame->contentsRect());
            board_->setObjectName(QStringLiteral("board"));
            frame_ = frame;
            frameDesigned_ = placeOf(c);
            boardDesigned_ = frame->contentsRect().translated(frameDesigned_.topLeft());
            widget = frame;
            break;
        }
        case Kind::Separator:
            continue; // painted by the window itself
        }
        if (c.kind != Kind::Label && c.kind != Kind::Board) {
            widget->setAccessibleName(QString::fromStdString(scene::spokenName(c)));
            widget->setFont(fontFor(c.font));
            widget->setGeometry(placeOf(c));
            placed_.push_back({widget, placeOf(c), widget->font(), false});
        }
        widget->setObjectName(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())) +
                              (c.index >= 0 ? QString::number(c.index) : QString()));
        widgets_.push_back({c.name, c.index, widget, lesson_.controls.find(c.name, c.index)});
    }
    controlKeys_ = new ControlKeys(std::move(buttons), std::move(boxes), std::move(pens), this);
    board_->installEventFilter(controlKeys_);
}

// Chooses the connection by layout name: quit, pen option, or a handler looked up by name. If the
// lookup gives null, the button stays unconnected.
void LessonWindow::wire(QAbstractButton* button, std::string_view name, int index)
{
    auto& l = lesson_;
    if (name == "quitButton") {
        // Ends the program at once: nothing is saved and no other handler runs.
        QObject::connect(button, &QAbstractButton::clicked, this, [] { QCoreApplication::exit(0); });
        return;
    }
    // A check box or palette entry runs its handler when toggled, which the sync's blocked
    // signals never raise: by a click, by Space, or by an assistive technology's toggle action,
    // which clicks nothing.
    if (name == "penOptions") {
        QObject::connect(button, &QAbstractButton::toggled, this, [this, &l, index](bool on) {
            // One choice raises toggled twice in an exclusive group, with false for the old entry
            // and true for the new one. Without this test the handler would also run for the old
            // pen.
            if (!on)
                return; // the entry the choice left
            run([&l, index] {
                l.activate([&l, index] {
                    // The selection is stored first, so the handler finds the new pen already
                    // chosen.
                    l.controls.selectPen(index);
                    l.onPenChosen(index);
                });
            });
        });
        return;
    }
    if (const scene::Click click = scene::clickHandler(name)) {
        lesson::Control* state = l.controls.find(name, index);
        // Decides which signal is connected and whether the new state is written back. The state
        // pointer is dereferenced only for a check box and may be null for a plain button.
        const bool isCheckBox = qobject_cast<QCheckBox*>(button) != nullptr;
        QObject::connect(button, isCheckBox ? &QAbstractButton::toggled : &QAbstractButton::clicked, this,
                         [this, &l, state, isCheckBox, click](bool checked) {
                             run([&l, state, isCheckBox, click, checked] {
                                 // Captures by reference, so this inner function must not be kept
                                 // beyond the call.
                                 l.activate([&] {
                                     if (isCheckBox)
                                         state->checked = checked;
                                     (l.*click)();
                                 });
                             });
                         });
        return;
    }
}

template <class Handler>
void LessonWindow::run(Handler handler)
{
    if (board_)
        board_->releasePointer();
    handler();
    sync();
    board_->refresh();
}

void LessonWindow::sync()
{
    for (Toggle& t : toggles_)
        if (const bool pressed = *scene::pressed(lesson_, t.name); pressed != t.pressed)
            setPressed(*t.button, t.pressed = pressed);
    if (everSynced_ && synced_ == lesson_.controls)
        return;
    if (ring_)
        ring_->setHandingOn(true);
    for (const Bound& b : widgets_) {
        if (!b.state)
            continue;
        const QSignalBlocker blocker(b.widget);
        b.widget->setEnabled(b.state->enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(b.widget); button && button->isCheckable())
            button->setChecked(b.state->checked);
    }
    controlKeys_->restop();
    if (ring_)
        ring_->setHandingOn(false);
    synced_ = lesson_.controls;
    everSynced_ = true;
}

QWidget* LessonWindow::control(std::string_view name, int index) const
{
    // widgets_ holds the frame for this control, so the board view inside it is returned before
    // the search.
    if (name == "board")
        return board_;
    for (const Bound& b : widgets_)
        if (b.name == name && b.index == index)
            return b.widget;
    return nullptr;
}

// Starts from the designed values every time, never from the current geometry, so rounding errors
// do not add up over many resizes.
void LessonWindow::layOut()
{
    scale_ = ContentScale::fit(QSize(lesson::layout::clientWidth, lesson::layout::clientHeight), size());
    static_cast<ScaledIndicators*>(indicators_)->setFactor(scale_.factor);
    for (const Placed& c : placed_) {
        QFont font = c.font;
        // Needs a font whose size is set in pixels, since pixelSize() is -1 for one set in points.
        // The lower limit of 1 keeps the size valid at small scales.
        font.setPixelSize(std::max(1, scale_.length(c.font.pixelSize())));
        c.widget->setFont(font);
        c.widget->setGeometry(scale_.place(c.designed));
        // Comes after the scaled font is set, as the size is measured with it.
        if (c.fitsText)
            c.widget->adjustSize();
    }
    // The board on whole pixels at its scaled place, the frame's border filling the gap round it.
    const QRect frame = scale_.place(frameDesigned_), board = scale_.place(boardDesigned_);
    frame_->setGeometry(frame);
    // The two rectangles are rounded separately, so the gaps on the four sides can differ by a
    // pixel. The widest one is used, so no strip stays bare: gaps of 3, 3, 4 and 3 give a border
    // of 4.
    frame_->setLineWidth(std::max({1, board.left() - frame.left(), board.top() - frame.top(),
                                   frame.right() - board.right(), frame.bottom() - board.bottom()}));
    // The board is a child of the frame, so its window coordinates are turned back into frame
    // coordinates.
    board_->setGeometry(board.translated(-frame.topLeft()));
    board_->setScale(scale_.factor);
    // The separators belong to no widget and move only when the window repaints.
    update();
}

void LessonWindow::resizeEvent(QResizeEvent*)
{
    layOut();
}

void LessonWindow::placeAtScale(qreal scale, std::function<void(const ScreenFit&)> resized)
{
    placing_ = Placing{scale, std::move(resized), std::nullopt, {}};
    fitToScreen();
}

void LessonWindow::fitToScreen()
{
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (frame == placing_->frame)
        return;
    placing_->frame = frame;
    placing_->fit = ScreenFit::at(QSize(lesson::layout::clientWidth, lesson::layout::clientHeight), placing_->scale,
                                  minimumSize(), frame, screen()->availableGeometry());
    setGeometry(placing_->fit.client);
}

void LessonWindow::settlePlace()
{
    // Several paints can each queue a call before the first one runs, and full screen may have
    // ended the placement meanwhile, so later calls find nothing to do.
    if (!placing_)
        return;
    fitToScreen();
    endPlacing();
}

void LessonWindow::endPlacing()
{
    if (placing_->fit.size != ScreenFit::Size::AsAsked)
        placing_->resized(placing_->fit);
    placing_.reset();
}

void LessonWindow::setFullScreen(bool on)
{
    if (on == isFullScreen())
        return;
    if (on) {
        if (placing_) // full screen has no frame to fit
            endPlacing();
        normalPlace_ = geometry();
        wasMaximised_ = isMaximized();
        // With no window manager nothing acts on the full-screen state: take the screen first,
        // as a later move or resize would end the state. A maximised window has a manager,
        // which would keep the screen's size as the one to come back to from maximised.
        if (!wasMaximised_)
            setGeometry(screen()->geometry());
        showFullScreen();
    } else if (wasMaximised_) {
        showMaximized();
    } else {
        showNormal();
        setGeometry(normalPlace_);
    }
}

void LessonWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && leaveFullScreen_)
        leaveFullScreen_->setEnabled(isFullScreen());
    // A key held with the focus on a control comes up in the other window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        board_->dropKeys();
    QWidget::changeEvent(event);
}

// Keys the focused control left: PageUp and PageDown move DE from anywhere.
void LessonWindow::keyPressEvent(QKeyEvent* event)
{
    // The board is asked first, and only a key it does not take goes on to QWidget. Releases take
    // the same path, so the board sees both halves of a key stroke.
    if (!board_->windowKey(event))
        QWidget::keyPressEvent(event);
}

void LessonWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!board_->windowKey(event))
        QWidget::keyReleaseEvent(event);
}

void LessonWindow::paintEvent(QPaintEvent*)
{
    if (placing_) // on the screen now, in the window manager's frame if there is one
        QMetaObject::invokeMethod(this, [this] { settlePlace(); }, Qt::QueuedConnection);
    QPainter p(this);
    const qreal ratio = devicePixelRatioF();
    p.scale(1 / ratio, 1 / ratio); // device pixels
    p.translate(QPointF(scale_.origin) * ratio);
    for (const ControlLayout& c : lesson::layout::controls()) {
        if (c.kind != Kind::Separator)
            continue;
        const scene::DottedRow row = scene::dottedRow(c.place.x, c.place.y, c.place.width, scale_.factor, ratio);
        for (long x = row.left; x < row.end; x += 3 * row.dot)
            p.fillRect(QRect(int(x), int(row.top), int(std::min(row.dot, row.end - x)), int(row.dot)), toQColor(c.fore));
    }
}

} // namespace window
