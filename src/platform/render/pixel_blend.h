#pragma once
// Runs of pixels drawn over a frame's pixels in memory: what a software-drawn frame does for
// every cached picture and line of text, done here instead of through the software renderer's
// general blitters (several passes, a branch per pixel), several pixels at a time.
//
// Pixels are pixel_math.h's (the order of the surface they are shown on) with straight (not
// premultiplied) alpha; the frame's own alpha byte is kept as it is. A pixel of alpha a puts
// (c * a + frame * (255 - a)) / 255 down, rounded to nearest, per channel: alpha 255 copies,
// alpha 0 leaves the frame alone.

#include <cstdint>

#include "platform/render/picture.h"

namespace fb {

// `count` pixels of `src` over `dst`.
void blend_row(std::uint32_t* dst, const std::uint32_t* src, int count);

// The instructions blend_row can be made with: one pixel at a time, four (SSE2, where the
// build has it: x86-64, and the web build with its SIMD), or eight (AVX2, on x86-64 processors
// that have it, looked up on first use; never in the web build). Every path gives the
// same pixels; blend_row takes the widest there is.
enum class BlendPath : std::uint8_t { Scalar, Sse2, Avx2 };
bool blend_path_available(BlendPath path);
// blend_row with `path`, which must be available.
void blend_row(std::uint32_t* dst, const std::uint32_t* src, int count, BlendPath path);

// `count` pixels of one colour (its alpha included) over `dst`: a translucent rectangle.
void blend_color_row(std::uint32_t* dst, int count, Rgba color);

// A mask (the alpha of each of `count` pixels of `src`; its colour is ignored) filled with
// `color`: alpha = mask alpha * color.a / 255. Lines of text are white masks drawn this way.
void blend_mask_row(std::uint32_t* dst, const std::uint32_t* src, int count, Rgba color);

}  // namespace fb
