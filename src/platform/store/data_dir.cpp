#include "platform/store/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

// An environment variable that is set and not empty.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

struct Choice {
    fs::path dir;
    std::string source;  // for messages: which setting named the folder
};

Choice choose(const std::optional<fs::path>& flag) {
    if (flag) {
        if (flag->empty()) throw DataDirError("data folder: --data-dir was given an empty path");
        return {*flag, "--data-dir"};
    }
    if (auto dir = env("FINBITE_DATA_DIR")) return {*dir, "FINBITE_DATA_DIR"};
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return {fs::path(*xdg) / "finbite", "XDG_DATA_HOME"};
    }
    if (auto home = env("HOME")) return {fs::path(*home) / ".local" / "share" / "finbite", "HOME"};
    throw DataDirError(
        "data folder: none of --data-dir, FINBITE_DATA_DIR, XDG_DATA_HOME or HOME is set");
}

// Creates `dir` and every missing folder above it, each mode 0700 whatever the umask: the
// folders the game makes are its user's alone. Folders that were already there keep the
// modes their owner gave them. Returns an empty text, else why it failed.
std::string create_private_folders(const fs::path& dir) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;  // made by someone else meanwhile
            return std::strerror(errno);
        }
        // The umask may have taken bits away from 0700; put them back.
        ::chmod(it->c_str(), 0700);
    }
    return {};
}

}  // namespace

fs::path resolve_data_dir(const std::optional<fs::path>& flag) {
    Choice choice = choose(flag);
    std::error_code ec;
    fs::path dir = fs::absolute(choice.dir, ec);
    if (ec) dir = choice.dir;
    auto fail = [&](const std::string& reason) {
        return DataDirError("data folder: cannot create " + dir.string() + " (from " +
                            choice.source + "): " + reason);
    };
    if (std::string error = create_private_folders(dir); !error.empty()) throw fail(error);
    if (!fs::is_directory(dir, ec)) throw fail("it exists and is not a folder");
    return dir;
}

fs::path store_file(const fs::path& data_dir) {
    return data_dir / "store.db";
}

}  // namespace fb
