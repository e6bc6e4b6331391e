#include "app/CurlFolder.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace tellwisp {

// curl comes with the system's packages here: it counts as installed when the search path
// finds it, and its folder is the one it was found in.
QString CurlFolder(const Platform& platform)
{
    const QString curl = platform.FindExecutable(QStringLiteral("curl"));
    return curl.isEmpty() ? QString() : QFileInfo(curl).absolutePath();
}

} // namespace tellwisp
