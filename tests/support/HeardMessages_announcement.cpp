#include "support/HeardMessages.h"

#include <QAccessible>

namespace tellwisp::testing {

std::optional<QStringList> HeardMessages(const QWidget& /*window*/)
{
    return std::nullopt;
}

// No label: a screen reader would keep the count it first read with it.
QString CountReadWith(QAccessibleInterface* field)
{
    return field->relations(QAccessible::Label).isEmpty() ? field->text(QAccessible::Help)
                                                          : QString();
}

} // namespace tellwisp::testing
