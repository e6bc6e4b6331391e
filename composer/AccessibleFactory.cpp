#include "composer/AccessibleFactory.h"

#include "composer/CaptionLabel.h"
#include "composer/CounterLabel.h"
#include "composer/EditableTextAccessible.h"
#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "composer/OptionField.h"
#include "composer/SpokenNotice.h"
#include "contact/LinkLabel.h"

#include <QAccessibleWidget>

namespace tellwisp {

namespace {

template <typename Widget> bool IsClass(const QString& className)
{
    return className == QLatin1String(Widget::staticMetaObject.className());
}

// Qt asks for an object's own class first and then for each base class in turn, so the
// names alone tell the widgets apart, as in Qt's own factory.
QAccessibleInterface* CreateAccessibleInterface(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (IsClass<TFormMain>(className)) {
        // A frame named by its title; a plain QWidget would be a filler.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (IsClass<NotificationMemo>(className)) {
        return new EditableTextAccessible(widget, static_cast<NotificationMemo*>(widget));
    }
    if (IsClass<OptionField>(className)) {
        return new EditableTextAccessible(widget, static_cast<OptionField*>(widget));
    }
    if (IsClass<CounterLabel>(className)) {
        return new CounterAccessible(static_cast<CounterLabel*>(widget));
    }
    if (IsClass<CaptionLabel>(className)) {
        return new CaptionAccessible(static_cast<CaptionLabel*>(widget));
    }
    if (IsClass<LinkLabel>(className)) {
        return new LinkAccessible(static_cast<LinkLabel*>(widget));
    }
    if (IsSpokenMessageClass(className)) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory()
{
    QAccessible::installFactory(CreateAccessibleInterface);
}

} // namespace tellwisp
