#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tellwisp {

// The desktop picks the size of the window it opens and who owns it; there is no way to ask.
bool OpenUrlOnDesktop(const QString& url, ShowCommand /*show*/, QWidget* /*owner*/)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace tellwisp
