#include "credentials/CredentialsFile.h"
#include "platform/Platform.h"

namespace tellwisp {

// Beside the executable, always.
QString CredentialsFilePath(const Platform& platform)
{
    return platform.ExecutableFolder() + QLatin1String(CredentialsFileName);
}

} // namespace tellwisp
