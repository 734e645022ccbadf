/*
 * Keeps the window's rectangle under one key of settings.json in the data folder. Reading gives a
 * rectangle only when all four numbers are accepted, and sets a note only when the key is there
 * but damaged. Saving reads the file again, replaces that key alone and swaps the new text in by a
 * rename, so the other settings are carried over and a file that does not parse is left untouched.
 */
#include "app/window/window_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/text_file.h"

namespace fb {
namespace {

// The same bound the game settings read the file with: a larger file is not ours.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} * 1024;

// Parsed in the file's own key order, so that a rewrite keeps it.
using Json = nlohmann::ordered_json;

constexpr const char* kDamaged =
    "settings.json: Window is not {\"X\": ..., \"Y\": ..., \"Width\": ..., \"Height\": ...} in "
    "whole numbers; opening at the screen's size (the key is rewritten when the window closes)";

// Empty for an absent key, text or a number written with a fraction, even 10.0; 1048576 still
// passes, 1048577 does not.
std::optional<int> whole_number(const Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    // Far beyond any desktop, and so far from overflowing the arithmetic on rectangles.
    constexpr std::int64_t kLimit = 1 << 20;
    if (value < -kLimit || value > kLimit) return std::nullopt;
    return static_cast<int>(value);
}

// Writes `text` to `file` in one step: a new file beside it, synced, then renamed over it.
std::string replace_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file;
    // In the same folder, so that the rename stays within one file system and can replace the file
    // in one step.
    temp += ".new";
    ::unlink(temp.c_str());  // left by a run that stopped between writing and renaming
    // O_EXCL makes this fail if something has taken the name since the unlink.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    std::string error;
    while (done < text.size() && error.empty()) {
        // A write may accept only part of the text: done counts the bytes taken, and the next pass
        // goes on from there.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = std::strerror(errno);
        else
            done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that a crash cannot leave the real name on unwritten data. The
    // first error is the one kept, and it blocks the rename; close runs either way to release the
    // descriptor.
    if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && ::rename(temp.c_str(), file.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) ::unlink(temp.c_str());
    // Empty means the file was replaced.
    return error;
}

}  // namespace

std::optional<WindowRect> read_remembered_window(const std::filesystem::path& data_dir,
                                                 std::string& note) {
    note.clear();
    TextFileError error;
    const std::optional<std::string> text =
        read_text_file(data_dir / "settings.json", kMaxSettingsBytes, error);
    if (!text) return std::nullopt;
    // Without exceptions a syntax error gives a discarded value, which is not an object and so
    // ends at the next check, without a note.
    const Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find(kWindowKey);
    if (it == doc.end()) return std::nullopt;
    if (!it->is_object()) {
        note = kDamaged;
        return std::nullopt;
    }
    const std::optional<int> x = whole_number(*it, "X"), y = whole_number(*it, "Y"),
                             w = whole_number(*it, "Width"), h = whole_number(*it, "Height");
    // One bad number drops the whole rectangle: a Width of 800.5 discards a good X and Y too.
    if (!x || !y || !w || !h) {
        note = kDamaged;
        return std::nullopt;
    }
    return WindowRect{{*x, *y}, {*w, *h}};
}

bool remember_window(const std::filesystem::path& data_dir, const WindowRect& window,
                     std::string& note) {
    note.clear();
    const std::filesystem::path file = data_dir / "settings.json";
    const char* kept = "; the window's size and place are not saved, and the file is left as it is";
    TextFileError error;
    const std::optional<std::string> text = read_text_file(file, kMaxSettingsBytes, error);
    // Stays an empty object when the file is missing, so the first save creates it with this key
    // alone.
    Json doc = Json::object();
    if (text) {
        doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            note = std::string("settings.json cannot be read as JSON") + kept;
            return false;
        }
        if (!doc.is_object()) {
            note = std::string("settings.json does not hold an object") + kept;
            return false;
        }
    } else if (!error.missing) {
        // Only a missing file may be started afresh; after any other read failure a write would
        // lose the settings already there.
        note = "settings.json cannot be read (" + error.reason + ")" + kept;
        return false;
    }
    const Json value = {{"X", window.position.x},
                        {"Y", window.position.y},
                        {"Width", window.size.x},
                        {"Height", window.size.y}};
    // An unchanged rectangle costs no write.
    if (auto it = doc.find(kWindowKey); it != doc.end() && *it == value) return true;
    doc[kWindowKey] = value;
    const std::string out = doc.dump(2) + "\n";
    // Reading uses the same bound, so a larger file could not be read back at the next start.
    if (out.size() > kMaxSettingsBytes) {
        note = "settings.json would grow past " + size_text(kMaxSettingsBytes) + kept;
        return false;
    }
    if (std::string failed = replace_file(file, out); !failed.empty()) {
        note = "settings.json cannot be written (" + failed +
               "); the window's size and place "
               "are not saved";
        return false;
    }
    return true;
}

}  // namespace fb
