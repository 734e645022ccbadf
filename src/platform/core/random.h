#pragma once
// One seeded generator for the whole game, so a headless run under a seed repeats exactly.
//   range_int(a, b): [a, b) when a < b, (b, a] when a > b, a when a == b.
//   range_float(a, b): [a, b], both ends included (in either order of the bounds).

#include <cstdint>
#include <random>

namespace fb {

class Random {
  public:
    static void seed(std::uint64_t seed);
    static std::uint64_t current_seed();

    static std::int32_t range_int(std::int32_t a, std::int32_t b);
    static float range_float(float a, float b);
    // A float in [0, 1].
    static float value();

  private:
    static std::mt19937_64& engine();
};

}  // namespace fb
