#pragma once

// Opening a file for reading only when it is a regular file. The per-OS implementations are in
// RegularFile_unix.cpp and RegularFile_win.cpp.

#include <QFile>

namespace tellwisp {

// Opens the regular file at `path` for reading into `file`. Anything else at the path (a
// folder, a pipe, a device) is refused at once, without waiting for a writer, and the file
// that is read is the one that was checked, also when the path is changed meanwhile.
bool OpenRegularFile(const QString& path, QFile& file);

} // namespace tellwisp
