/*
 * Draws random integers and floats from one process-wide generator. The functions share that
 * engine, so each draw shifts the results of later ones, and a run repeats only if seeding and the
 * order of draws are the same.
 */
#include "platform/core/random.h"

#include <cmath>

namespace fb {
namespace {
std::uint64_t g_seed = 0x5eed'f15bULL;
}

std::mt19937_64& Random::engine() {
    static std::mt19937_64 gen(g_seed);
    return gen;
}

void Random::seed(std::uint64_t seed) {
    g_seed = seed;
    engine().seed(seed);
}

std::uint64_t Random::current_seed() {
    return g_seed;
}

std::int32_t Random::range_int(std::int32_t a, std::int32_t b) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (a == b) return a;
    if (a < b) {
        // [a, b)
        std::uniform_int_distribution<std::int64_t> d(a, static_cast<std::int64_t>(b) - 1);
        return static_cast<std::int32_t>(d(engine()));
    }
    // a > b: (b, a]
    std::uniform_int_distribution<std::int64_t> d(static_cast<std::int64_t>(b) + 1, a);
    // With a = 3 and b = 0 this draws from 1 to 3.
    return static_cast<std::int32_t>(d(engine()));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    std::uniform_int_distribution<std::uint64_t> d(0, kSteps);
    return static_cast<float>(d(engine())) / static_cast<float>(kSteps);
}

float Random::range_float(float a, float b) {
    float t = value();
    // Returning the bound itself keeps the ends exact, which a + (b - a) * t may miss through
    // rounding.
    if (t >= 1.0f) return b;
    if (t <= 0.0f) return a;
    float v = a + (b - a) * t;
    // Rounding must never leave the closed range.
    float lo = std::fmin(a, b), hi = std::fmax(a, b);
    return std::fmin(std::fmax(v, lo), hi);
}

}  // namespace fb
