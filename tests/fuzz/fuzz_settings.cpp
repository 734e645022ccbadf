// Fuzz target: the bytes of settings.json. Loading never throws, keeps the built-in value of
// every setting it refuses, and every log line it writes is one bounded line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "game/flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = fuzz::scratch_dir("settings");
    fuzz::quiet_console();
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
