/*
 * Looks at the window through Qt's accessibility interfaces: notifications are picked from its
 * descendant widgets by role, a field's count through its label relation.
 */
#include "support/HeardMessages.h"

#include <QAccessible>
#include <QWidget>

namespace tellwisp::testing {

// The notifications that have appeared, which the window keeps for a while.
std::optional<QStringList> HeardMessages(const QWidget& window)
{
    QStringList heard;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible && accessible->role() == QAccessible::Notification) {
            heard.append(accessible->text(QAccessible::Name));
        }
    }
    return heard;
}

QString CountReadWith(QAccessibleInterface* field)
{
    const auto labels = field->relations(QAccessible::Label);
    // Two labels give an empty string just as none does.
    return labels.size() == 1 ? labels.first().first->text(QAccessible::Name) : QString();
}

} // namespace tellwisp::testing
