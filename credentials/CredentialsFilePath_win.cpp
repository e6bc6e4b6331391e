#include "credentials/CredentialsFile.h"
#include "platform/Platform.h"

#include <QDir>

namespace tellwisp {

namespace {
// The user's own folder for this program in the roaming application data (%APPDATA%).
const QString UserSubfolder = QStringLiteral("Tellwisp Sender");
} // namespace

// Beside the executable first, where the installer (a folder of the user's own) and a portable
// folder keep it. A portable folder unpacked where the user cannot write (under Program Files)
// cannot take a new file: then it goes into the user's own folder, as on Linux, and is read
// from there on.
QList<CredentialsPlace> CredentialsFilePlaces(const Platform& platform)
{
    QList<CredentialsPlace> places = {
        {platform.ExecutableFolder() + QLatin1String(CredentialsFileName), true}};
    const QString appData = platform.EnvironmentVariable(QStringLiteral("APPDATA"));
    if (QDir::isAbsolutePath(appData)) {
        places.append(
            {QDir::toNativeSeparators(QDir::cleanPath(appData + u'/' + UserSubfolder + u'/' +
                                                      QLatin1String(CredentialsFileName))),
             true});
    }
    return places;
}

} // namespace tellwisp
