#pragma once
// Loudness of a run of audio samples, for the sound and mixer tests.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace fb::test {

inline float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

inline float rms(const float* s, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

}  // namespace fb::test
