#pragma once
// The window's last size and place, kept between runs under a key of the game's own in the
// data folder's settings.json, beside the settings the player writes there:
//   {"StorePageAddress": "...", "Window": {"X": 320, "Y": 180, "Width": 1280, "Height": 720}}
// Saving rewrites the file with every other key as it was (in its order); a file that cannot
// be read as a JSON object is never rewritten, so nothing the player wrote there is lost.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/window_placement.h"

namespace fb {

inline constexpr const char* kWindowKey = "Window";

// The remembered window, or nullopt: none was saved, or (with `note` saying what is wrong)
// the key is damaged. A file that cannot be read at all is left to the game settings, which
// say so.
std::optional<WindowRect> read_remembered_window(const std::filesystem::path& data_dir,
                                                 std::string& note);

// Writes the window into settings.json (created, mode 0600, when missing); the file changes
// only when the window did, and is replaced in one step (written beside it, then renamed), so
// a crash leaves the old file or the new one. False, with the reason in `note`, when the
// file was left as it is because it cannot be read as an object or written.
bool remember_window(const std::filesystem::path& data_dir, const WindowRect& window,
                     std::string& note);

}  // namespace fb
