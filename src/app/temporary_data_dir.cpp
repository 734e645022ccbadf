/*
 * Makes a uniquely named folder when the object is built and removes the whole tree when it is
 * destroyed.
 */
#include "app/temporary_data_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/store/data_dir.h"

namespace fb {

TemporaryDataDir::TemporaryDataDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / "finbite-XXXXXX").string();
    // mkdtemp writes the name it picked over the six X's, so it needs a writable copy that ends in
    // a null.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder 0700 under a name nobody else can have taken.
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw DataDirError("data folder: cannot make a temporary folder in " + base.string() +
                           ": " + std::strerror(errno));
    }
    m_path = buffer.data();
}

TemporaryDataDir::~TemporaryDataDir() {
    std::error_code ec;
    // With an error_code the call reports failure instead of throwing; what cannot be removed
    // stays behind without a message.
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace fb
