#include "credentials/CredentialsFile.h"

#include "credentials/ProfileFile.h"
#include "platform/Platform.h"

namespace tellwisp {

Credentials ReadCredentials(const Platform& platform, const QString& path)
{
    // A file that is missing, cannot be read or is too large holds no values, like one without
    // the section.
    const ProfileFile file(platform.ReadFile(path, CredentialsFileMaxSize).value_or(QByteArray()));
    const QString section = QLatin1String(CredentialsSection);
    const QString unset = QLatin1String(UnsetValue);
    Credentials credentials;
    credentials.appId = file.String(section, QLatin1String(AppIdKey), unset);
    credentials.secret = file.String(section, QLatin1String(SecretKey), unset);
    return credentials;
}

bool CredentialsNotSetUp(const Credentials& credentials)
{
    const QLatin1String unset(UnsetValue);
    return credentials.appId == unset && credentials.secret == unset;
}

QString CredentialsFilePath(const Platform& platform)
{
    const QList<CredentialsPlace> places = CredentialsFilePlaces(platform);
    for (const CredentialsPlace& place : places) {
        if (platform.FileExists(place.path)) {
            return place.path;
        }
    }
    for (const CredentialsPlace& place : places) {
        if (place.newFileHere) {
            return place.path;
        }
    }
    return places.first().path;
}

QString EditableCredentialsFile(Platform& platform, const QString& read, QStringList& tried)
{
    const QList<CredentialsPlace> places = CredentialsFilePlaces(platform);
    bool fromRead = false;
    for (const CredentialsPlace& place : places) {
        fromRead = fromRead || place.path == read;
        if (!fromRead || (place.path != read && !place.newFileHere)) {
            continue;
        }
        // Created, or there already (the file read, left as it is): either way one to open.
        // The test for a file and its creation are one step, so none is ever overwritten.
        if (CreateCredentialsFile(platform, place.path) || platform.FileExists(place.path)) {
            return place.path;
        }
        tried << place.path;
    }
    return QString();
}

bool CreateCredentialsFile(Platform& platform, const QString& path)
{
    // CR LF after every line, the last one included, as Windows editors write them.
    const QByteArray unsetFile = QByteArray("[") + CredentialsSection + "]\r\n" + AppIdKey + "=" +
                                 UnsetValue + "\r\n" + SecretKey + "=" + UnsetValue + "\r\n";
    return platform.CreatePrivateFile(path, unsetFile);
}

} // namespace tellwisp
