#pragma once
// A frame drawn in memory, and the blits that put pictures into it: what a software-drawn
// frame does for every cached picture, tile kept as runs, translucent rectangle and line of
// text, instead of going through the software renderer's general blitters.
//
// Pixels are pixel_math.h's (the order of the surface they are shown on: a web canvas's image
// data, a desktop window's surface) with straight (not premultiplied) colour; the frame's own alpha
// byte is kept as it is. The arithmetic is pixel_blend.h's.
//
// Sources are drawn at a destination rectangle of whole pixels: when it differs in size from
// the source rectangle (a tile drawn a pixel wider or narrower than its texels), each pixel
// takes the nearest texel. Only the part inside the frame is touched.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"

namespace fb {

class RowRuns;

// 32-bit pixels in memory that someone else owns.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // bytes from the start of a row to the start of the next

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    // Whether the rows follow each other without a gap.
    bool packed() const { return pitch == width * 4; }
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// A rectangle of whole pixels: columns [x, x + w), rows [y, y + h).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class SoftwareFrame {
  public:
    // The frame drawn into from now on (an empty view: none).
    void attach(const PixelView& pixels) { m_pixels = pixels; }
    void detach() { m_pixels = PixelView{}; }
    bool attached() const { return !m_pixels.empty(); }
    const PixelView& pixels() const { return m_pixels; }

    // The part of `r` inside the frame.
    PixelRect clip(const PixelRect& r) const;

    // `src` of `texels` to `dst`, blended or copied.
    void copy(const PixelView& texels, const PixelRect& src, const PixelRect& dst, bool blend);
    // `src` of a tile kept as runs to `dst`, filled or blended run by run.
    void copy_runs(const RowRuns& runs, const PixelRect& src, const PixelRect& dst, bool blend);
    // `src` of `texels` blended turned and placed so that its centre lands on `centre` and one
    // texel to the right (down) moves by `du` (`dv`) pixels, the nearest texel for each pixel
    // centre, as the software renderer's own turned copy samples. False (nothing drawn) when
    // the turn cannot be undone (no area, or not finite).
    bool copy_turned(const PixelView& texels, const PixelRect& src, glm::vec2 centre, glm::vec2 du,
                     glm::vec2 dv);
    // A rectangle of one colour blended over the frame.
    void blend_color(const PixelRect& r, Rgba color);
    // A mask (the alpha of its pixels) filled with `color`, its top left corner at (x, y).
    void blend_mask(const PixelView& mask, int x, int y, Rgba color);

  private:
    // Source column of each destination column of `clipped`, for a `src` drawn at `dst`.
    void nearest_columns(const PixelRect& src, const PixelRect& dst, const PixelRect& clipped);

    PixelView m_pixels;
    std::vector<int> m_columns;             // scratch: the source column of each column
    std::vector<std::uint32_t> m_row;       // scratch: one row of texels, gathered
    std::vector<std::uint32_t> m_gathered;  // scratch: a row of runs scaled, to blend
};

}  // namespace fb
