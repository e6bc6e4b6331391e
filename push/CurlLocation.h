#pragma once

#include <QString>

namespace tellwisp {

class Platform;

// The curl that Send starts, as Platform::StartProgram takes it (a name to find on the search
// path, or a full path), or empty when curl is not installed. The start-up check and every send
// ask this one question, so that the program never opens its window for a curl that Send would
// not find, nor refuses to start with one that Send would. Where curl lives differs by system:
// see CurlLocation_unix.cpp and CurlLocation_win.cpp.
QString FindCurl(const Platform& platform);

} // namespace tellwisp
