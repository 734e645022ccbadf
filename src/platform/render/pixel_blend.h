#pragma once
// Runs of pixels drawn over a frame's pixels in memory: what a software-drawn frame does for
// every cached picture and line of text, done here instead of through the software renderer's
// general blitters (several passes, a branch per pixel), several pixels at a time.
//
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha; the frame's own alpha byte
// is kept as it is. A pixel of alpha a puts (c * a + frame * (255 - a)) / 255 down, rounded
// to nearest, per channel: alpha 255 copies, alpha 0 leaves the frame alone.

#include <cstdint>

#include "platform/render/picture.h"

namespace fb {

// `count` pixels of `src` over `dst`.
void blend_row(std::uint32_t* dst, const std::uint32_t* src, int count);

// `count` pixels of one colour (its alpha included) over `dst`: a translucent rectangle.
void blend_color_row(std::uint32_t* dst, int count, Rgba color);

// A mask (the alpha of each of `count` pixels of `src`; its colour is ignored) filled with
// `color`: alpha = mask alpha * color.a / 255. Lines of text are white masks drawn this way.
void blend_mask_row(std::uint32_t* dst, const std::uint32_t* src, int count, Rgba color);

}  // namespace fb
