#pragma once

#include <QString>

namespace tellwisp {

class Platform;

// The folder that holds the curl tool, or empty when curl is not installed. Where curl lives
// differs by system: see CurlFolder_unix.cpp and CurlFolder_win.cpp.
QString CurlFolder(const Platform& platform);

} // namespace tellwisp
