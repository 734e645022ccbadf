#pragma once
// What the fuzz targets share: a scratch folder of their own under TMPDIR (memory when
// scripts/fuzz.sh points it at /dev/shm), and a quiet console.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"

namespace fuzz {

// TMPDIR (else /tmp) / finbite-fuzz-<target>-<pid>, not created.
inline std::filesystem::path scratch_path(const std::string& target) {
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
           ("finbite-fuzz-" + target + "-" + std::to_string(::getpid()));
}

// The same folder, created.
inline std::filesystem::path scratch_dir(const std::string& target) {
    std::filesystem::path dir = scratch_path(target);
    std::filesystem::create_directories(dir);
    return dir;
}

// Log lines go to the captures the target reads, not to the console (once per process).
inline void quiet_console() {
    static const bool quiet = [] {
        fb::Log::set_stderr_enabled(false);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
