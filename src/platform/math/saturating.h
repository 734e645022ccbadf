#pragma once
// Arithmetic on stored 32-bit integers (coins, level numbers) that stops at the ends of the
// range instead of wrapping round: a player at the top keeps the top value.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fb {

constexpr std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    return saturate(std::int64_t{a} + b);
}

constexpr std::int32_t saturating_sub(std::int32_t a, std::int32_t b) {
    return saturate(std::int64_t{a} - b);
}

}  // namespace fb
