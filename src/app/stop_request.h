#pragma once
// Ctrl-C (SIGINT) and SIGTERM in a headless run: the run stops at the next frame and ends as
// it would at its end, so that its temporary data folder is removed, the store is committed
// and the log is written out; then the program ends by that signal (the shell sees it).
//
// The handler only stores the signal's number. The frame loops of the scenario runner and
// the soak run read it between frames; nothing else happens in the handler. A second signal
// ends the program at once (the handler resets itself), for a run that does not stop.

namespace fb {

// Installs the handler for SIGINT and SIGTERM, each unless it was ignored when the program
// started (a job in the background of a shell script). Only the headless runs call it: the
// window leaves these signals to SDL, which turns them into a quit event.
void catch_stop_signals();
// Whether a stop was asked for, and by which signal (0: none).
bool stop_requested() noexcept;
int stop_signal() noexcept;
// "SIGINT" or "SIGTERM", for messages.
const char* stop_signal_name() noexcept;
// Ends the program by the signal that asked for the stop, with the default action restored;
// returns when no signal asked for one.
void end_by_stop_signal();

}  // namespace fb
