#pragma once
// SDL and the sound library it loads (ALSA) print their own errors straight to standard
// error, before the game can say in its own words what happened ("audio: no sound ...").
// This routes both into the log as diagnostic lines: in the log file, off the console.
// Call before SDL is initialised; calling again does nothing.

namespace fb {

void route_library_messages_to_log();

}  // namespace fb
