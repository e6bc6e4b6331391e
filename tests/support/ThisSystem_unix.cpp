/*
 * Gives the tests their Unix answers: curl is found on the search path alone, the credentials file
 * lies under the user's home, and a shim is a small shell script. The fixed paths rest on the
 * recording platform's home folder, /home/user, and have to change with it.
 */
#include "support/ThisSystem.h"

#include <QFile>

#include <sys/stat.h>

namespace tellwisp::testing {

// curl counts as installed when the search path finds it.
void MarkCurlInstalled(RecordingPlatform& platform)
{
    platform.executablesOnPath.insert(QStringLiteral("curl"));
}

QList<EditorCase> EditorCases()
{
    return {{"gedit alone", {"gedit"}, "gedit"},
            {"the earlier of two in our order", {"leafpad", "kate"}, "kate"},
            {"last of the list", {"leafpad"}, "leafpad"},
            {"none: the desktop's default", {}, QString()}};
}

QString KnownEditor()
{
    return QStringLiteral("kate");
}

// The user's configuration folder.
QString NewCredentialsPath()
{
    return QStringLiteral("/home/user/.config/tellwisp-sender/TellwispSender.ini");
}

QString NewCredentialsUrl()
{
    return QStringLiteral("file:///home/user/.config/tellwisp-sender/TellwispSender.ini");
}

bool HasUserCredentialsFolder()
{
    return true;
}

// A shell script that runs the target as its child (no exec) and waits.
QString MakeShim(const QString& folder, const QString& name, const QString& target)
{
    QString quoted = target;
    // Ends the quoted part, adds an escaped quote and begins a new quoted part, since sh knows no
    // escape inside single quotes: it's becomes it'\''s.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("#!/bin/sh\n'" + QFile::encodeName(quoted) + "' \"$@\"\n") < 0)
        return QString();
    file.close();
    // Adds the execute bit to the permissions the file already has; without it the script could
    // not be started by its path.
    return file.setPermissions(file.permissions() | QFile::ExeOwner) ? path : QString();
}

bool MakeFifo(const QString& path)
{
    // Also false when something exists at the path already.
    return ::mkfifo(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool LinkToNullDevice(const QString& path)
{
    return QFile::link(QStringLiteral("/dev/null"), path);
}

} // namespace tellwisp::testing
