// The one export macro of the library: every other symbol stays hidden. On
// Windows the DLL exports what it defines and its callers import it (exported
// data needs dllimport there); the static components, which tests and tools
// link instead of the DLL, neither export nor import.
#ifndef ZETV4DATAADMINEXPORT_H
#define ZETV4DATAADMINEXPORT_H

#if defined(_WIN32)
#if defined(ZETV4_BUILDING_LIBRARY)
#define ZETV4_API __declspec(dllexport)
#elif defined(ZETV4_STATIC_LIBRARY)
#define ZETV4_API
#else
#define ZETV4_API __declspec(dllimport)
#endif
#else
#define ZETV4_API __attribute__((visibility("default")))
#endif

#endif
