#include "credentials/CredentialsFile.h"
#include "platform/Platform.h"

#include <QDir>

namespace tellwisp {

namespace {
// The user's own folder for this program under the XDG configuration folder.
const QString ConfigSubfolder = QStringLiteral("tellwisp-sender");
} // namespace

// A file beside the executable comes first, so that a copy run from a folder of its own (or
// the build folder) keeps its file there. An installed program lives in a system folder that
// the user cannot write and every user can read, so a new file is never made there: each user
// has a private file in their own configuration folder, as the XDG base directory rules place
// it.
QList<CredentialsPlace> CredentialsFilePlaces(const Platform& platform)
{
    const QString besideExecutable =
        platform.ExecutableFolder() + QLatin1String(CredentialsFileName);
    // Not QStandardPaths' GenericConfigLocation: Qt 6.4 passes a relative XDG_CONFIG_HOME
    // through and, without HOME, gives "//.config". A relative XDG_CONFIG_HOME is invalid and
    // must be ignored.
    QString configFolder = platform.EnvironmentVariable(QStringLiteral("XDG_CONFIG_HOME"));
    if (!QDir::isAbsolutePath(configFolder)) {
        const QString home = platform.HomeFolder();
        if (!QDir::isAbsolutePath(home)) {
            return {{besideExecutable, true}}; // no folder of the user's: beside it after all
        }
        configFolder = home + QStringLiteral("/.config");
    }
    return {{besideExecutable, false},
            {QDir::cleanPath(configFolder + u'/' + ConfigSubfolder + u'/' +
                             QLatin1String(CredentialsFileName)),
             true}};
}

} // namespace tellwisp
