/*
 * Opens a path once, judges what lies there through the open descriptor, then reads it in chunks
 * until end of file or the byte limit. Every failure leaves through one lambda that sets the
 * caller's reason and returns nullopt, so a partly read text is never handed out.
 */
#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fb {

std::string size_text(std::size_t bytes) {
    // Only exact multiples are shortened, so no size is rounded: 65536 gives "64 KiB", but 1536
    // stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> read_text_file(const std::filesystem::path& file, std::size_t max_bytes,
                                          TextFileError& error) {
    error = {};
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        error.reason = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only ENOENT counts as missing; a file that exists but may not be opened leaves the flag
        // false.
        error.missing = errno == ENOENT;
        return fail(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asking the descriptor, not the path, means the file checked is the one read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    const std::string too_large = "it is larger than " + size_text(max_bytes);
    if (static_cast<std::size_t>(st.st_size) > max_bytes) return fail(too_large);
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) return fail(too_large);
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace fb
