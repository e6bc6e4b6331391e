#include "app/CurlFolder.h"
#include "platform/Platform.h"

namespace tellwisp {

namespace {
const QString InstalledCurlFolder = QStringLiteral("C:\\Program Files (x86)\\cURL");
}

// The curl installer puts the tool in one fixed folder; that folder existing is the sign that
// curl is installed.
QString CurlFolder(const Platform& platform)
{
    return platform.DirectoryExists(InstalledCurlFolder) ? InstalledCurlFolder : QString();
}

} // namespace tellwisp
