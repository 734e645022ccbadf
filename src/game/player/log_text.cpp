#include "game/player/log_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace game {

std::string float_text(float value) {
    char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // This C++ library (the web build's) has no to_chars for floats: the shortest %g text
    // that reads back as the same value, which is what to_chars gives.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "NaN";
    return std::string(buf, end);
#endif
}

std::string vector_text(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

}  // namespace game
