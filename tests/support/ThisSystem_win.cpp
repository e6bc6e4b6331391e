#include "support/ThisSystem.h"

namespace tellwisp::testing {

// curl's installer leaves its fixed folder, whose presence the program checks; curl itself is
// found on the search path when a push is sent.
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

// Beside the executable, always.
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

} // namespace tellwisp::testing
