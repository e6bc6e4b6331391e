#include "platform/Platform.h"
#include "push/CurlDispatch.h"
#include "push/CurlLocation.h"

namespace tellwisp {

namespace {
// Where curl's own installer puts it.
const QString CurlFolder = QStringLiteral("C:\\Program Files (x86)\\cURL");
} // namespace

// Windows 10 (since 1803) and 11 ship curl.exe in System32, on every user's search path; curl's
// installer uses a fixed folder. Either counts as installed. The search path comes first, as
// Send has always found curl; the installer's folder serves when it is not on the path.
QString FindCurl(const Platform& platform)
{
    const QString name = QLatin1String(CurlProgram);
    if (!platform.FindExecutable(name).isEmpty()) {
        return name;
    }
    if (platform.DirectoryExists(CurlFolder)) {
        return CurlFolder + QLatin1String("\\curl.exe");
    }
    return QString();
}

} // namespace tellwisp
