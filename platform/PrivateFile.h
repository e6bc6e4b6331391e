#pragma once

// Creating a file that only the user may read and write, such as one that will hold a secret.
// The per-OS implementations are in PrivateFile_unix.cpp and PrivateFile_win.cpp.

#include <QByteArray>
#include <QString>

namespace tellwisp {

// Creates the file at `path` holding exactly `content`, unless something already exists there:
// an existing file (or link, or folder) is never opened, followed or overwritten, and the test
// for it and the creation are one step, so no other process can slip in between. The file is
// readable and writable by its owner alone from the moment it exists (mode 0600 on Unix; on
// Windows an access list that grants the current user alone). Missing parent folders are
// created first, likewise open to the user alone (0700); folders that exist are left as they
// are. A file that could not be written whole is removed again. Returns whether the file was
// created.
bool CreatePrivateFile(const QString& path, const QByteArray& content);

} // namespace tellwisp
