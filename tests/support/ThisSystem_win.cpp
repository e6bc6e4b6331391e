#include "support/ThisSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tellwisp::testing {

// curl as its installer leaves it: its fixed folder, and curl.exe on the search path.
void MarkCurlInstalled(RecordingPlatform& platform)
{
    platform.directories.insert(QStringLiteral("C:\\Program Files (x86)\\cURL"));
    platform.executablesOnPath.insert(QStringLiteral("curl"));
}

QList<EditorCase> EditorCases()
{
    return {{"Notepad", {"notepad.exe"}, "notepad.exe"},
            {"none: the desktop's default", {}, QString()}};
}

QString KnownEditor()
{
    return QStringLiteral("notepad.exe");
}

// Beside the executable, which the recording platform lets the program write (and it names no
// %APPDATA%, the user's folder: CredentialsFilePathTest_win.cpp tests that).
QString NewCredentialsPath()
{
    return QStringLiteral("/opt/tellwisp/TellwispSender.ini");
}

QString NewCredentialsUrl()
{
    return QStringLiteral("file:///opt/tellwisp/TellwispSender.ini");
}

bool HasUserCredentialsFolder()
{
    return false;
}

// Our tellwisp-shim.exe (built beside the tests) as NAME.exe, with NAME.shim naming the target,
// as Scoop installs its shims.
QString MakeShim(const QString& folder, const QString& name, const QString& target)
{
    const QString shim =
        QCoreApplication::applicationDirPath() + QLatin1String("/tellwisp-shim.exe");
    const QString path = folder + u'/' + name + QLatin1String(".exe");
    QFile file(folder + u'/' + name + QLatin1String(".shim"));
    if (!QFile::copy(shim, path) || !file.open(QIODevice::WriteOnly) ||
        file.write("path = \"" + QDir::toNativeSeparators(target).toUtf8() + "\"\r\n") < 0)
        return QString();
    return path;
}

bool MakeFifo(const QString& /*path*/)
{
    return false; // pipes are no files on Windows
}

bool LinkToNullDevice(const QString& /*path*/)
{
    return false; // QFile::link makes a shortcut, which is a file of its own
}

} // namespace tellwisp::testing
