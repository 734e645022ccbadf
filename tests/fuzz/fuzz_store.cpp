// Fuzz target: an arbitrary file where the store expects its database. Opening never
// fails or throws: the store reads it, or moves it aside and starts empty; either way it
// then takes a write and hands the value back.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = fuzz::scratch_dir("store");
    fuzz::quiet_console();
    // A fresh folder each time: nothing moved aside earlier piles up.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "store.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<fb::Store> store = fb::Store::open(file, std::chrono::milliseconds(0));
    for (const auto& [key, value] : store->all())
        if (store->get(key, value == 0 ? 1 : 0) != value) __builtin_trap();
    store->set("LevelNumber", 7);
    if (store->get("LevelNumber") != 7) __builtin_trap();
    return 0;
}
