#include "platform/HomeFolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tellwisp {

// HOME as the shell and every desktop program read it; the password database only when HOME is
// unset or empty (a service or a bare `env -i` start), rather than Qt's fallback to "/".
QString UserHomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        return QDir::cleanPath(home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir) {
        return QString();
    }
    return QDir::cleanPath(QFile::decodeName(found->pw_dir));
}

} // namespace tellwisp
