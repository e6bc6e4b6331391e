/*
 * Builds the mailto link by plain joining: caption "X" gives "?subject=X Application Comment"
 * after the address.
 */
#include "contact/ContactLinks.h"

namespace tellwisp {

QString MailtoUrl(const QString& windowCaption)
{
    return QStringLiteral("mailto:") + QLatin1String(ContactAddress) + QStringLiteral("?subject=") +
           windowCaption + QStringLiteral(" Application Comment");
}

} // namespace tellwisp
