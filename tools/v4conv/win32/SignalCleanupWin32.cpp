// Ctrl-C, Ctrl-Break and the closing of the console on Windows: the console
// calls the handler on a thread of its own, which removes the one temporary
// output file and ends the process with STATUS_CONTROL_C_EXIT, the status
// the system's default handler gives (Wine's gives 0, which would read as
// success). What POSIX does by blocking signals is done here
// by a lock the handler takes first: while the converting thread holds it,
// the handler waits. A process started with Ctrl-C ignored (a new process
// group) is not called for it, so it stays ignored.
#include "SignalCleanup.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

#include "win32/WideNames.h"

namespace v4conv {

namespace {

// What TakeHeldSignal and SignalName call the console's events.
constexpr int kControlC = 2;        // SIGINT's number, as MinGW has it
constexpr int kControlBreak = 21;   // SIGBREAK's
constexpr int kConsoleClosed = 15;  // SIGTERM's

// The exit status of a process that Ctrl-C stopped (ntstatus.h).
constexpr UINT kControlCExit = 0xC000013A;

// The longest path the system takes, with its terminator.
constexpr size_t kLongestPath = 32768;

struct PendingRemoval {
  wchar_t path[kLongestPath];
  bool active;
};
PendingRemoval pending;

struct Guard {
  Guard() { InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};
Guard guard;

// Under guard: the event that came while the guard was held, and whether
// the converting thread took it.
volatile LONG arrivedWhileHeld = 0;
volatile LONG heldEventTaken = 0;

int EventNumber(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return kControlC;
    case CTRL_BREAK_EVENT:
      return kControlBreak;
    case CTRL_CLOSE_EVENT:
      return kConsoleClosed;
    default:
      return 0;
  }
}

BOOL WINAPI RemovePendingAndEnd(DWORD event) {
  const int number = EventNumber(event);
  if (number == 0) return FALSE;
  if (!TryEnterCriticalSection(&guard.section)) {
    InterlockedExchange(&arrivedWhileHeld, number);
    EnterCriticalSection(&guard.section);
    if (InterlockedExchange(&heldEventTaken, 0) != 0) {
      // The output was put in place meanwhile and the run ends as the
      // success it is.
      InterlockedExchange(&arrivedWhileHeld, 0);
      LeaveCriticalSection(&guard.section);
      return TRUE;
    }
  }
  if (pending.active) DeleteFileW(pending.path);
  pending.active = false;
  // The guard stays taken: nothing creates another file before the
  // process ends. Ended at once, as a signal ends a POSIX run: the other
  // threads may hold the C run-time library's locks, which an orderly exit
  // would wait for.
  TerminateProcess(GetCurrentProcess(), kControlCExit);
  return TRUE;
}

}  // namespace

void InstallSignalCleanup() { SetConsoleCtrlHandler(RemovePendingAndEnd, TRUE); }

SignalsHeld::SignalsHeld() { EnterCriticalSection(&guard.section); }

SignalsHeld::~SignalsHeld() { LeaveCriticalSection(&guard.section); }

// No SIGPIPE on Windows: a closed pipe fails the write, reported as any
// write error is.
void AcceptBrokenPipeSignal() {}

bool RemoveOnSignal(int, const std::string& name) {
  const std::wstring path = WideFromUtf8(name);
  if (path.empty() || path.size() >= kLongestPath) return false;
  std::memcpy(pending.path, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  pending.active = true;
  return true;
}

void ForgetOnSignal() { pending.active = false; }

int TakeHeldSignal() {
  const LONG arrived = InterlockedExchange(&arrivedWhileHeld, 0);
  if (arrived != 0) InterlockedExchange(&heldEventTaken, 1);
  return static_cast<int>(arrived);
}

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case kControlC:
      return "Ctrl-C";
    case kControlBreak:
      return "Ctrl-Break";
    case kConsoleClosed:
      return "the closing of the console";
    default:
      return "a console event";
  }
}

}  // namespace v4conv
