#pragma once

// What tests set up differently on each system: how curl counts as installed and which text
// editors the program knows. The per-OS parts are in ThisSystem_unix.cpp and
// ThisSystem_win.cpp.

#include "platform/RecordingPlatform.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tellwisp::testing {

// Makes `platform` tell that curl is installed, as the program checks it on this system.
void MarkCurlInstalled(RecordingPlatform& platform);

// One case of choosing the editor for the credentials file: the editors on the search path and
// the one expected to start (empty: the file is handed to the desktop instead).
struct EditorCase
{
    const char* name;
    QStringList installed;
    QString expected;
};
QList<EditorCase> EditorCases();

} // namespace tellwisp::testing
