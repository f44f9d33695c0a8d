// windows.h as the tests include it: lean, and without the min and max
// macros that would break std::min and std::max. Nothing elsewhere.
#ifndef TESTS_SUPPORT_WINDOWSAPI_H
#define TESTS_SUPPORT_WINDOWSAPI_H

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#endif
