// A run stopped by a signal removes the temporary output file it was
// writing, then dies of that signal as it would have. A write limit
// (ulimit -f) makes writes fail with EFBIG instead of killing the run, so
// the ordinary error path reports it and cleans up.
#ifndef V4CONV_SIGNALCLEANUP_H
#define V4CONV_SIGNALCLEANUP_H

#include <string>

namespace v4conv {

// Installs the handlers; once, before any output file is opened. Signals
// the process was started with ignored stay ignored.
void InstallSignalCleanup();

// Holds the cleanup signals back while it lives, so that creating or
// renaming a temporary file and registering it happen as one step. Holds
// nest: the outermost one lets them through again.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// For the thread that writes the output: a closed pipe ends the run there,
// as it would in a run without that thread.
void AcceptBrokenPipeSignal();

// The one temporary file a signal removes, by its name in the directory
// open as directory; call with SignalsHeld alive. False when the name is
// too long to keep (the caller then refuses it).
bool RemoveOnSignal(int directory, const std::string& name);
void ForgetOnSignal();

// With SignalsHeld alive: the first cleanup signal that arrived while they
// were held, taken so that it is never delivered, or 0 when none did. For a
// step that must not be undone once it is complete, such as putting OUT in
// place, so that the exit status can tell that it was done.
int TakeHeldSignal();
// "SIGINT" and the like (on Windows "Ctrl-C" and "Ctrl-Break").
const char* SignalName(int signalNumber);

}  // namespace v4conv

#endif
