#pragma once
// The one division by 255 that every blend and every premultiplication of the software path
// uses, scalar and in 16-bit SSE2 lanes: the same arithmetic either way, so a pixel does not
// depend on which of the two made it.

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace fb {

// x / 255 rounded to nearest, for x up to 255 * 255.
constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

#ifdef __SSE2__
// div255 in each 16-bit lane, for lanes up to 255 * 255.
inline __m128i div255_lanes(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
// The same in 256-bit lanes, for code compiled for AVX2 and chosen when the processor has it.
__attribute__((target("avx2"))) inline __m256i div255_lanes(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}
#endif

}  // namespace fb
