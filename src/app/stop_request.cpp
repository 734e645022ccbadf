#include "app/stop_request.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

namespace fb {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void on_stop_signal(int signal_number) {
    g_stop_signal = signal_number;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a write to a pipe or a file is not cut short. Reset after one
    // delivery: a second Ctrl-C takes the default action and ends the program at once.
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    for (const int s : kStopSignals) {
        // A signal ignored from the start stays ignored: a run started in the background of
        // a shell script does not stop at the Ctrl-C meant for the terminal's foreground.
        struct sigaction before {};
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

bool stop_requested() noexcept {
    return g_stop_signal != 0;
}

int stop_signal() noexcept {
    return g_stop_signal;
}

const char* stop_signal_name() noexcept {
    return g_stop_signal == SIGTERM ? "SIGTERM" : "SIGINT";
}

void end_by_stop_signal() {
    const int s = g_stop_signal;
    if (s == 0) return;
    std::fflush(nullptr);
    ::signal(s, SIG_DFL);
    ::raise(s);
}

}  // namespace fb
