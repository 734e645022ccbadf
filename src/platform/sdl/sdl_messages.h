#pragma once
// SDL and the libraries it loads (the sound library ALSA, the Wayland display library) print
// their own errors straight to standard error, before the game can say in its own words what
// happened ("audio: no sound ..."), and some even when nothing is wrong (Wayland's
// "XDG_RUNTIME_DIR is invalid or not set" where there is no Wayland display to find). This
// routes them into the log as diagnostic lines: in the log file, off the console.
// Call before SDL is initialised; calling again does nothing.

namespace fb {

void route_library_messages_to_log();

}  // namespace fb
