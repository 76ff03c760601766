#pragma once

// windows.h for the Win32 backend: the lean set, no min/max macros, and none of the A/W
// macros that would rename the platform interfaces' own members (CreateWindow,
// SetCurrentDirectory) in the files that include it. Files add the further headers they use.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#undef CreateWindow
#undef SetCurrentDirectory
