// Fuzz target: the bytes of settings.json. Loading never throws, keeps the built-in value of
// every setting it refuses, and every log line it writes is one bounded line.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

namespace {

std::filesystem::path scratch_dir() {
    const char* tmp = std::getenv("TMPDIR");
    auto dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
               ("finbite-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = scratch_dir();
    static const bool quiet = [] {
        fb::Log::set_stderr_enabled(false);
        return true;
    }();
    (void)quiet;
    {
        std::ofstream out(dir / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fb::LogCapture log;
    game::GameSettings::load(dir);
    for (const std::string& line : log.lines())
        if (line.size() > 1000 || line.find('\n') != std::string::npos) __builtin_trap();
    const game::GameSettings& s = game::GameSettings::current();
    if (!fb::is_web_address(s.StorePageAddress) || !fb::is_web_address(s.PrivacyPolicyAddress) ||
        s.PackageIdentifier.empty())
        __builtin_trap();
    s.store_page_url();
    return 0;
}
