#include "platform/sdl/sdl_messages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/log.h"

namespace fb {
namespace {

void sdl_output(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                const char* message) {
    Log::line(std::string("SDL: ") + (message ? message : ""));
}

// ALSA's error handler: file, line, function, error number, then a printf format.
void alsa_output(const char* /*file*/, int /*line*/, const char* function, int /*err*/,
                 const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::line(std::string("ALSA: ") + (function ? function : "") + ": " + text);
}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaHandler = int (*)(AlsaHandler);

// The Wayland client library's log handler: a printf format and its arguments. It says
// "error: XDG_RUNTIME_DIR is invalid or not set" whenever SDL merely looks for a Wayland
// display where there is none.
void wayland_output(const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = std::string("Wayland: ") + text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    Log::line(line);
}

using WaylandHandler = void (*)(const char*, va_list);
using SetWaylandHandler = void (*)(WaylandHandler);

}  // namespace

void route_library_messages_to_log() {
    static bool done = false;
    if (done) return;
    done = true;
    SDL_LogSetOutputFunction(sdl_output, nullptr);
    // SDL loads the sound library itself when it tries ALSA; loading it here first gives
    // both the same copy, whose error handler is then ours. Kept loaded for the whole run.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        if (auto set = reinterpret_cast<SetAlsaHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(alsa_output);
    }
    // The same for the display library SDL loads when it tries Wayland.
    if (void* wayland = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL)) {
        if (auto set =
                reinterpret_cast<SetWaylandHandler>(::dlsym(wayland, "wl_log_set_handler_client")))
            set(wayland_output);
    }
}

}  // namespace fb
