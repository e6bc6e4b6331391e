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

} // namespace tellwisp::testing
