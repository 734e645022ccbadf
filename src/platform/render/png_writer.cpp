/*
 * Turns rows of RGBA bytes into a PNG in memory and can save it to disk. encode_png checks the
 * sizes, compresses all rows as one zlib stream and wraps the result in chunks, reporting trouble
 * by exception. write_png encodes before it opens the file, so an image that cannot be encoded
 * does not truncate an existing file.
 */
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fb {
namespace {

// PNG integers have their highest byte first, whatever the host's order: 258 becomes 0, 0, 1, 2.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_chunk(std::vector<std::uint8_t>& out, const char type[4],
               const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, not the type or the CRC.
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an offset because the inserts below may reallocate the buffer and would leave a
    // pointer dangling.
    const std::size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + type_at, static_cast<uInt>(4 + data.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("encode_png: the image must be at least 1 x 1 pixels");
    // Widened before the multiplication, so a large width does not overflow int.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != row * static_cast<std::size_t>(height))
        throw std::invalid_argument(
            "encode_png: the pixel buffer does not match width x height x 4");

    // Each row starts with its filter type; "none" keeps the encoder simple, zlib does the rest.
    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter type: a 2 x 2 image takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto* src = rgba.data() + row * static_cast<std::size_t>(y);
        raw.insert(raw.end(), src, src + row);
    }
    // compress2 reads this as the room available and overwrites it with the length used, hence the
    // resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        throw std::runtime_error("encode_png: zlib could not compress the image");
    packed.resize(packed_size);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    // PNG requires IHDR first and IEND last; IEND carries no data.
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::filesystem::path& path, int width, int height,
               std::span<const std::uint8_t> rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write the screenshot " + path.string() + ": " + why;
        return false;
    };
    std::vector<std::uint8_t> png;
    try {
        png = encode_png(width, height, rgba);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // A missing folder is the caller's mistake (a mistyped path): it is reported, not made.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(std::strerror(errno));
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so the stream must be tested after it to catch a
    // late failure.
    file.close();
    if (!file) return fail("the write did not complete (is the disk full?)");
    return true;
}

}  // namespace fb
