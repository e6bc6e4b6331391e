#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tellwisp {

// The desktop picks the size of the window it opens; there is no way to ask for maximized.
bool OpenUrlOnDesktop(const QString& url, ShowCommand /*show*/)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace tellwisp
