#include "support/ThisSystem.h"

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

} // namespace tellwisp::testing
