#pragma once

// What tests set up differently on each system: how curl counts as installed and which text
// editors the program knows. The per-OS parts are in ThisSystem_unix.cpp and
// ThisSystem_win.cpp.

#include "support/RecordingPlatform.h"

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
// One text editor that the program knows on this system.
QString KnownEditor();

// Where the program creates and edits the credentials file when there is none, on the
// recording platform's folders (executable in /opt/tellwisp/, home /home/user), as a path and
// as the URL handed to the desktop.
QString NewCredentialsPath();
QString NewCredentialsUrl();
// Whether the program looks for the credentials file in the user's own folder as well as
// beside the executable.
bool HasUserCredentialsFolder();

// Makes in `folder` a program named `name` that stands in for `target` as a package manager's
// shim does: it starts `target` with its own arguments and standard handles, waits for it and
// ends as it ended. Returns its path, or empty when it could not be made.
QString MakeShim(const QString& folder, const QString& name, const QString& target);

// Makes a FIFO (a named pipe in the file system) at `path`. False where the system has none.
bool MakeFifo(const QString& path);
// Makes at `path` a link to the null device. False where the system has no such links.
bool LinkToNullDevice(const QString& path);

} // namespace tellwisp::testing
