// The signal handlers and the one path they remove. The handler may only
// use async-signal-safe calls, so the path is kept in a fixed buffer.
#include "SignalCleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace v4conv {

namespace {

// Signals whose default action ends the process and that a user, a shell or
// a job runner sends to stop a run.
constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM};

// The temporary file to remove; written only while the signals are held.
struct PendingRemoval {
  int directory;
  char name[NAME_MAX + 1];
  volatile sig_atomic_t active;
};
PendingRemoval pending;

// The mask before the outermost SignalsHeld of this thread.
thread_local sigset_t maskBeforeHold;
thread_local int holdDepth = 0;

void RemovePendingAndDie(int signalNumber) {
  if (pending.active) unlinkat(pending.directory, pending.name, 0);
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
  if (holdDepth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int signalNumber : kCleanupSignals) sigaddset(&held, signalNumber);
  pthread_sigmask(SIG_BLOCK, &held, &maskBeforeHold);
}

SignalsHeld::~SignalsHeld() {
  if (--holdDepth == 0) pthread_sigmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

void AcceptBrokenPipeSignal() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}

bool RemoveOnSignal(int directory, const std::string& name) {
  if (name.size() >= sizeof pending.name) return false;
  pending.directory = directory;
  std::memcpy(pending.name, name.c_str(), name.size() + 1);
  pending.active = 1;
  return true;
}

void ForgetOnSignal() { pending.active = 0; }

int TakeHeldSignal() {
  sigset_t arrived;
  if (sigpending(&arrived) != 0) return 0;
  int first = 0;
  for (int signalNumber : kCleanupSignals) {
    if (sigismember(&arrived, signalNumber) != 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signalNumber);
    const struct timespec now = {0, 0};
    if (sigtimedwait(&one, nullptr, &now) == signalNumber && first == 0) first = signalNumber;
  }
  return first;
}

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGPIPE:
      return "SIGPIPE";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

}  // namespace v4conv
