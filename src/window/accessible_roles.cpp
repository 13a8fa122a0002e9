#include "accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace window {

namespace {

constexpr char kRole[] = "lessonAccessibleRole";

// A plain widget is a "client" to assistive technology.
QAccessibleInterface* markedInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    const QVariant role = widget ? widget->property(kRole) : QVariant();
    return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt())) : nullptr;
}

void mark(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(markedInterface);
        return true;
    }();
    (void)installed;
    widget.setProperty(kRole, int(role));
}

} // namespace

void markBoardFrame(QWidget& frame)
{
    mark(frame, QAccessible::Pane);
}

void markBoard(QWidget& board)
{
    mark(board, QAccessible::Canvas);
}

void markAnnouncer(QWidget& announcer)
{
    mark(announcer, QAccessible::Notification);
}

} // namespace window
