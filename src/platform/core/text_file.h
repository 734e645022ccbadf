#pragma once
// Reading a whole file that comes from outside the game (a settings file, a scenario script)
// without trusting what lies at the path: only a regular file is read, never a FIFO (which
// would block), a device (which could feed endless bytes) or a folder, and never more than
// a given size.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace fb {

struct TextFileError {
    bool missing = false;  // nothing at the path
    std::string reason;    // for a message: "it is a folder", "it is larger than 64 KiB", ...
};

// The file's bytes, or nullopt with `error` set.
std::optional<std::string> read_text_file(const std::filesystem::path& file, std::size_t max_bytes,
                                          TextFileError& error);

// "64 KiB", "16 MiB", "100 bytes": a size for messages.
std::string size_text(std::size_t bytes);

}  // namespace fb
