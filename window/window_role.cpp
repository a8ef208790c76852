/*
 * Registers an accessibility factory that gives Form8 widgets the Window role.
 */
#include "window/window_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *Form8Interface(const QString &className, QObject *object)
{
    // Null lets Qt go on to its other factories.
    if (className != QLatin1String("Form8") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

void AnnounceForm8AsWindow()
{
    // The static's initialiser runs once, so repeated calls install no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(Form8Interface);
        return true;
    }();
    static_cast<void>(installed);
}
