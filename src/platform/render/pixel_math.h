#pragma once
// The pixel of the software path, and the one division by 255 that every blend and every
// premultiplication of it uses, scalar and in 16-bit SSE2 lanes: the same arithmetic either
// way, so a pixel does not depend on which of the two made it.

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace fb {

// A pixel is one 32-bit word in the order of the surface the frame is shown on, so that a
// frame drawn in memory is shown as it is, with no pass over it:
// - in the web build, bytes red, green, blue, alpha in memory (0xAABBGGRR on the
//   little-endian machines the game runs on; SDL's ABGR8888): a web canvas's image data;
// - on the desktop, 0xAARRGGBB (SDL's ARGB8888, XRGB8888 without alpha): the order of the
//   window surfaces of X11, Wayland and the other window systems, which SDL's software
//   renderer draws into.
// Everything that makes pixels from colours (the rasteriser, the frame's rectangles and
// text) packs them here; everything else treats the three colour channels alike. Green and
// alpha keep their places; red and blue change them.
#ifdef __EMSCRIPTEN__
inline constexpr int kRedShift = 0, kGreenShift = 8, kBlueShift = 16, kAlphaShift = 24;
#else
inline constexpr int kRedShift = 16, kGreenShift = 8, kBlueShift = 0, kAlphaShift = 24;
#endif
static_assert(kGreenShift == 8 && kAlphaShift == 24 && kRedShift + kBlueShift == 16 &&
              (kRedShift == 0 || kBlueShift == 0));
inline constexpr std::uint32_t kAlphaMask = 0xff000000u;

// A pixel from its channels, each 0..255.
constexpr std::uint32_t pack_pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                   std::uint32_t a) {
    return (a << kAlphaShift) | (b << kBlueShift) | (g << kGreenShift) | (r << kRedShift);
}
constexpr std::uint8_t pixel_red(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> kRedShift);
}
constexpr std::uint8_t pixel_green(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> kGreenShift);
}
constexpr std::uint8_t pixel_blue(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> kBlueShift);
}
constexpr std::uint8_t pixel_alpha(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> kAlphaShift);
}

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
