#include "platform/store/data_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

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
    const bool existed = fs::exists(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) throw fail(ec.message());
    // A folder the game creates is its user's alone, whatever the umask; a folder that was
    // already there keeps the modes its owner gave it.
    if (!existed) fs::permissions(dir, fs::perms::owner_all, ec);
    if (!fs::is_directory(dir, ec)) throw fail("it exists and is not a folder");
    return dir;
}

fs::path store_file(const fs::path& data_dir) {
    return data_dir / "store.db";
}

}  // namespace fb
