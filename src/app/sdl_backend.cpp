/*
 * Finds the backend module on disk, opens it with dlopen and asks its one exported function for
 * the table of entry points. The search and the load run once per process: their outcome, good or
 * bad, stays in a static that later calls read, so a failed load is not tried again. The module is
 * not closed here, so the table's function pointers stay usable.
 */
#include "app/sdl_backend.h"

#include <dlfcn.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

struct Loaded {
    const SdlBackend* backend = nullptr;
    std::string error;
};

// The folders the module may be in: the program's own (a build folder), then where an
// install puts it, relative to the program's folder (FINBITE_BACKEND_DIR).
std::vector<fs::path> module_candidates() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = program.parent_path();
    return {dir / kSdlBackendFile,
            (dir / FINBITE_BACKEND_DIR / kSdlBackendFile).lexically_normal()};
}

Loaded load() {
    const std::vector<fs::path> candidates = module_candidates();
    for (const fs::path& file : candidates) {
        std::error_code ec;
        // A missing file is passed over, but the first one that exists decides: if it cannot be
        // opened or lacks the entry symbol, the next folder is not tried.
        if (!fs::exists(file, ec)) continue;
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return {nullptr, ::dlerror()};
        using Entry = const SdlBackend* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, kSdlBackendEntry));
        if (!entry) return {nullptr, file.string() + " is not the SDL backend of this program"};
        return {entry(), {}};
    }
    // With no candidates the message ends in "found"; with two it reads "at A or B".
    std::string where;
    for (const fs::path& file : candidates) where += (where.empty() ? "" : " or ") + file.string();
    return {nullptr,
            "no " + std::string(kSdlBackendFile) + (where.empty() ? " found" : " at " + where)};
}

}  // namespace

const SdlBackend* load_sdl_backend(std::string& error) {
    static const Loaded loaded = load();
    // On success the caller's string is left untouched.
    if (!loaded.backend) error = loaded.error;
    return loaded.backend;
}

ScreenshotRendererFactory sdl_screenshot_renderers() {
    return [](glm::ivec2 size_px) {
        std::string error;
        const SdlBackend* backend = load_sdl_backend(error);
        if (!backend) throw std::runtime_error("the SDL backend cannot be loaded: " + error);
        return backend->make_screenshot_renderer(size_px);
    };
}

}  // namespace fb
