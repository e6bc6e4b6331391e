#include "platform/Platform.h"
#include "push/CurlDispatch.h"
#include "push/CurlLocation.h"

namespace tellwisp {

// curl comes with the system's packages here: it is installed when the search path finds it.
QString FindCurl(const Platform& platform)
{
    const QString name = QLatin1String(CurlProgram);
    return platform.FindExecutable(name).isEmpty() ? QString() : name;
}

} // namespace tellwisp
