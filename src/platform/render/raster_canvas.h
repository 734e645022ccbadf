#pragma once
// Coloured triangles rasterised in software into a canvas of premultiplied pixels: what the
// picture cache turns into textures.
//
// Coverage follows the software renderer's rule for its own triangles: corners moved to whole
// pixels, a pixel covered when its centre is inside, and the top-left rule for centres on an
// edge. A picture rasterised here therefore covers the very pixels its triangles cover when
// they are drawn directly, and neighbouring triangles of a mesh neither overlap nor leave a
// gap. Colours (and alpha) are interpolated per pixel between the corners. A triangle whose
// corners are all opaque replaces what is under it; any other is blended over it.
//
// Each row of a triangle is filled from its first to its last covered pixel, worked out from
// the edges once per row, so a triangle costs the pixels it covers and a few divisions per
// row: no test per pixel of its bounding box and no scratch surface per triangle.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"

namespace fb {

// The pixels an opaque axis-aligned rectangle covers: columns [x0, x1), rows [y0, y1).
struct CoveredRect {
    std::int64_t x0, y0, x1, y1;
};
// Whether two triangles, in canvas pixels, make an opaque axis-aligned rectangle split along
// a diagonal (as a filled quad is), and the pixels the rasteriser fills with it: every pixel
// inside, once, and nothing else. Opaque, it replaces whatever is beneath it.
std::optional<CoveredRect> opaque_rectangle(const glm::vec2 (&a)[3], const Rgba (&a_color)[3],
                                            const glm::vec2 (&b)[3], const Rgba (&b_color)[3]);

class RasterCanvas {
  public:
    // Clears the canvas to transparent at this size (reusing its memory).
    void reset(int width, int height);
    // The same in memory of the caller's, width * height pixels without gaps between rows
    // (a texture's own pixels: no copy afterwards). It must outlive the drawing. Without
    // `clear` the memory is left as it is: for triangles that will cover every pixel opaquely
    // (see opaque_rectangle), whatever they are drawn over.
    void reset(std::uint32_t* pixels, int width, int height, bool clear = true);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // One triangle; corners in canvas pixels, y down.
    void fill_triangle(const glm::vec2 (&corner)[3], const Rgba (&color)[3]);

    // Pixels as pixel_math.h packs them, colour premultiplied by alpha, row after row.
    std::span<const std::uint32_t> premultiplied() const { return {m_data, m_size}; }

    struct Summary {
        bool all_opaque = true;  // every pixel has alpha 255 (then the pixels are straight too)
        bool all_clear = true;   // every pixel has alpha 0
    };
    Summary summary() const;
    // The pixels with straight (not premultiplied) colour into `out`; a pixel of alpha 0 is 0.
    void straight(std::vector<std::uint32_t>& out) const;
    // The same in place: afterwards the canvas holds straight pixels. Returns the summary of
    // the pixels (as summary() would have before), found in the same pass.
    Summary make_straight();

  private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_own;  // the memory, unless the caller gives it
    std::uint32_t* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace fb
