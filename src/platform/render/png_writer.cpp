#include "platform/render/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fb {
namespace {

// libpng reports an error through this callback, which must not return: it keeps the message
// and jumps back to the setjmp in write_rows.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    why->assign(message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void no_flush(png_structp) {}

// Holds nothing that needs destroying, since a libpng error jumps straight out of it.
bool write_rows(png_structp png, png_infop info, int width, int height, const std::uint8_t* rgba,
                std::vector<std::uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, append, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + row * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("encode_png: the image must be at least 1 x 1 pixels");
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != row * static_cast<std::size_t>(height))
        throw std::invalid_argument(
            "encode_png: the pixel buffer does not match width x height x 4");

    std::string why;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> out;
    const bool written = info && write_rows(png, info, width, height, rgba.data(), &out);
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error("encode_png: libpng: " + (why.empty() ? "no memory" : why));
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
    file.close();
    if (!file) return fail("the write did not complete (is the disk full?)");
    return true;
}

}  // namespace fb
