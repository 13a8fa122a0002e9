#include "board_access.h"

#include "accessible_roles.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace window {

namespace {

std::optional<scene::Key> boardKey(const QKeyEvent& event)
{
    // With Ctrl, Alt or Meta a key means something else (Ctrl+C copies); but a key that comes
    // up with one of them down still lets go what it held.
    if (event.type() != QEvent::KeyRelease && event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up: return scene::Key::Up;
    case Qt::Key_Down: return scene::Key::Down;
    case Qt::Key_Left: return scene::Key::Left;
    case Qt::Key_Right: return scene::Key::Right;
    case Qt::Key_PageUp: return scene::Key::PageUp;
    case Qt::Key_PageDown: return scene::Key::PageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return scene::Key::Enter;
    case Qt::Key_Escape: return scene::Key::Escape;
    case Qt::Key_C: return scene::Key::C;
    default: return std::nullopt;
    }
}

bool shifted(const QKeyEvent& event)
{
    return event.modifiers() & Qt::ShiftModifier;
}

QString fromUtf8(std::string_view s)
{
    // A string_view need not end in a null, so its length is passed along.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

BoardAccess::BoardAccess(lesson::Lesson& lesson, QWidget& board)
    : lesson_(lesson), board_(board), keys_(lesson), announcer_(new QWidget(board.window()))
{
    // Of no size, so nothing shows on screen; beside the board, not in it, as the board is one
    // drawing without parts.
    markAnnouncer(*announcer_);
    announcer_->setFocusPolicy(Qt::NoFocus);
    announcer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer_->setGeometry(0, 0, 0, 0);
    markBoard(board);
    board.setFocusPolicy(Qt::StrongFocus);
    board.setAccessibleName(fromUtf8(scene::kBoardName));
}

bool BoardAccess::key(const QKeyEvent& event, bool onBoard)
{
    const std::optional<scene::Key> key = boardKey(event);
    if (!key)
        return false;
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat() || !keys_.holding())
            return false;
        keys_.release(*key);
        return true;
    }
    if (pointerHeld_)
        return false;
    return keys_.press(*key, shifted(event), onBoard);
}

bool BoardAccess::takes(const QKeyEvent& event, bool onBoard) const
{
    const std::optional<scene::Key> key = boardKey(event);
    return key && keys_.takes(*key, shifted(event), onBoard);
}

void BoardAccess::tell()
{
    const scene::Narrator::News news = narrator_.after(lesson_);
    if (news.description)
        board_.setAccessibleDescription(QString::fromStdString(*news.description));
    else if (news.announcement) {
        // The lengths are in the description, unchanged since: it is told again all the same.
        QAccessibleEvent told(&board_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&told);
    }
    if (news.announcement) {
        announcer_->setAccessibleName(QString::fromStdString(*news.announcement));
        QAccessibleEvent shown(announcer_, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    } else if (news.noLengths) {
        announcer_->setAccessibleName({});
    }
}

} // namespace window
