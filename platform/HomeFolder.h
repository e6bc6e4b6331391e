#pragma once

// Where the user's home folder is differs by system: see HomeFolder_unix.cpp and
// HomeFolder_win.cpp.

#include <QString>

namespace tellwisp {

// The user's home folder, without a trailing separator; empty when there is none.
QString UserHomeFolder();

} // namespace tellwisp
