#pragma once
// A small PNG encoder for screenshots and the icon: 8-bit RGBA, no interlacing, zlib-compressed.
// Our own rather than libpng's: the web build compiles its libraries from Debian's sources and
// has zlib but no libpng, and these few lines are all that a screenshot needs.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fb {

// `rgba` holds height rows of width * 4 bytes, top row first. Throws std::invalid_argument
// when the sizes do not match.
std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba);

// Writes the PNG file; on failure (its folder missing included: it is not created) returns
// false and puts the reason in `error` (with the path).
bool write_png(const std::filesystem::path& path, int width, int height,
               std::span<const std::uint8_t> rgba, std::string* error = nullptr);

}  // namespace fb
