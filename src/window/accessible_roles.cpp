/*
 * Gives widgets their accessible roles through dynamic properties. The mark functions store a role
 * or a toggle flag on the widget, and a factory installed with Qt reads them when an interface is
 * made. Since Qt keeps that interface, a widget should be marked before it is first asked for;
 * only markToggle replaces one made earlier.
 */
#include "accessible_roles.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>

namespace window {

namespace {

constexpr char kRole[] = "lessonAccessibleRole";
constexpr char kToggle[] = "lessonToggle";
constexpr char kPressed[] = "lessonPressed";

class ToggleInterface final : public QAccessibleWidget {
public:
    explicit ToggleInterface(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Read from the property at each call, so setPressed needs no pointer to this interface.
        s.checked = widget()->property(kPressed).toBool();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // Both names do the same click. The checked state doesn't change here, but only once
        // setPressed is called.
        if (action != toggleAction() && action != pressAction())
            QAccessibleWidget::doAction(action);
        else if (widget()->isEnabled())
            static_cast<QAbstractButton*>(widget())->click();
    }
};

// A plain widget is a "client" to assistive technology.
QAccessibleInterface* markedInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The cast holds because only markToggle sets this property, and it takes a QAbstractButton.
    // An unset property reads as false.
    if (widget->property(kToggle).toBool())
        return new ToggleInterface(static_cast<QAbstractButton*>(widget));
    const QVariant role = widget->property(kRole);
    // Null for an unmarked widget leaves it to Qt's other factories.
    return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt())) : nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(markedInterface);
        return true;
    }();
    (void)installed;
}

void mark(QWidget& widget, QAccessible::Role role)
{
    installFactory();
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

void markToggle(QAbstractButton& button)
{
    installFactory();
    // Set before the query below, which runs the factory if no interface exists yet and must then
    // find the toggle flag.
    button.setProperty(kToggle, true);
    button.setProperty(kPressed, false);
    // Qt keeps the first interface it made, and it makes one as a button gets its caption
    // while assistive technology listens.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&button);
    if (made && !dynamic_cast<ToggleInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setPressed(QAbstractButton& button, bool pressed)
{
    // Stored before the event goes out, as a listener may ask for the state while handling it.
    button.setProperty(kPressed, pressed);
    QAccessible::State changed;
    // The event names which flags changed, not their new values, so this is true on release too.
    changed.checked = true;
    QAccessibleStateChangeEvent event(&button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace window
