// The signal handlers and the one path they remove. The handler may only
// use async-signal-safe calls, so the path is kept in a fixed buffer.
#include "SignalCleanup.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace v4conv {

namespace {

// Signals whose default action ends the process and that a user, a shell or
// a job runner sends to stop a run.
constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM};

// The temporary file to remove; written only while the signals are held.
struct PendingRemoval {
  char path[PATH_MAX];
  volatile sig_atomic_t active;
};
PendingRemoval pending;

void RemovePendingAndDie(int signalNumber) {
  if (pending.active) unlink(pending.path);
  // SA_RESETHAND restored the default action: die of the same signal.
  raise(signalNumber);
}

}  // namespace

void InstallSignalCleanup() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemovePendingAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kCleanupSignals) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : kCleanupSignals) {
    struct sigaction current;
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signalNumber : kCleanupSignals) sigaddset(&held, signalNumber);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool RemoveOnSignal(const std::string& path) {
  if (path.size() >= sizeof pending.path) return false;
  std::memcpy(pending.path, path.c_str(), path.size() + 1);
  pending.active = 1;
  return true;
}

void ForgetOnSignal() { pending.active = 0; }

}  // namespace v4conv
