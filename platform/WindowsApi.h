#pragma once

// The Win32 API as the program's Windows files include it: without the min/max macros, which
// break std::min and Qt, and without the rarely used parts that slow every compile.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
