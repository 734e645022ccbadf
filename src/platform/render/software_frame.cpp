#include "platform/render/software_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/pixel_blend.h"
#include "platform/render/row_runs.h"

namespace fb {
namespace {

// The source row or column nearest to destination row or column `d` (tiles may be drawn a
// pixel wider or narrower than their texels).
int nearest_texel(int d, int dst_start, int dst_size, int src_start, int src_size) {
    return src_start +
           static_cast<int>((static_cast<long long>(d - dst_start) * src_size) / dst_size);
}

std::size_t to_size(int n) {
    return static_cast<std::size_t>(std::max(n, 0));
}

// Along a row of a turned copy a texel coordinate changes by `step` a pixel, from `at` at the
// row's first column; it must stay within [lo, hi). Narrows the columns [x0, x1) to those
// where it does.
void narrow(double at, double step, double lo, double hi, double& x0, double& x1) {
    if (step == 0.0) {
        if (at < lo || at >= hi) x1 = x0 - 1.0;
        return;
    }
    double from = (lo - at) / step, to = (hi - at) / step;
    if (step < 0.0) std::swap(from, to);
    x0 = std::max(x0, std::ceil(from));
    x1 = std::min(x1, std::ceil(to) - 1.0);
}

// 16.16 fixed point.
std::int32_t fixed(double t) {
    return static_cast<std::int32_t>(std::lround(t * 65536.0));
}

}  // namespace

PixelRect SoftwareFrame::clip(const PixelRect& r) const {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, m_pixels.width), y1 = std::min(r.y + r.h, m_pixels.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void SoftwareFrame::nearest_columns(const PixelRect& src, const PixelRect& dst,
                                    const PixelRect& clipped) {
    m_columns.resize(to_size(clipped.w));
    for (int x = clipped.x; x < clipped.x + clipped.w; ++x)
        m_columns[to_size(x - clipped.x)] = nearest_texel(x, dst.x, dst.w, src.x, src.w);
}

void SoftwareFrame::copy(const PixelView& texels, const PixelRect& src, const PixelRect& dst,
                         bool blend) {
    const PixelRect clipped = clip(dst);
    if (clipped.empty() || src.empty()) return;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if (scaled) {
        nearest_columns(src, dst, clipped);
        m_row.resize(m_columns.size());
    }
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        const std::uint32_t* from = texels.row(nearest_texel(y, dst.y, dst.h, src.y, src.h));
        std::uint32_t* const to = m_pixels.row(y) + clipped.x;
        const std::uint32_t* row = from + src.x + (clipped.x - dst.x);
        if (scaled) {
            for (std::size_t i = 0; i < m_columns.size(); ++i)
                m_row[i] = from[static_cast<std::size_t>(m_columns[i])];
            row = m_row.data();
        }
        if (blend)
            blend_row(to, row, clipped.w);
        else
            std::memcpy(to, row, to_size(clipped.w) * 4);
    }
}

void SoftwareFrame::copy_runs(const RowRuns& runs, const PixelRect& src, const PixelRect& dst,
                              bool blend) {
    const PixelRect clipped = clip(dst);
    if (clipped.empty() || src.empty()) return;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const int from_x = src.x + (clipped.x - dst.x);
    if (!scaled && !blend && m_pixels.pitch % 4 == 0) {
        runs.fill(src.y + (clipped.y - dst.y), clipped.h, from_x, clipped.w,
                  m_pixels.row(clipped.y) + clipped.x, m_pixels.pitch / 4);
        return;
    }
    if (scaled) {
        // A tile a pixel wider or narrower than its texels: its row, then the nearest texel
        // of each column, as copy() takes them.
        m_row.resize(to_size(runs.width()));
        m_gathered.resize(to_size(clipped.w));
        nearest_columns(src, dst, clipped);
    }
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        const int sy = nearest_texel(y, dst.y, dst.h, src.y, src.h);
        std::uint32_t* const to = m_pixels.row(y) + clipped.x;
        if (!scaled) {
            if (blend)
                runs.blend(sy, from_x, clipped.w, to);
            else
                runs.fill(sy, from_x, clipped.w, to);
            continue;
        }
        runs.fill(sy, 0, runs.width(), m_row.data());
        std::uint32_t* const out = blend ? m_gathered.data() : to;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            out[i] = m_row[static_cast<std::size_t>(m_columns[i])];
        if (blend) blend_row(to, out, clipped.w);
    }
}

bool SoftwareFrame::copy_turned(const PixelView& texels, const PixelRect& src, glm::vec2 centre,
                                glm::vec2 du, glm::vec2 dv) {
    if (src.empty()) return false;
    const float det = du.x * dv.y - du.y * dv.x;
    if (!(std::abs(det) > 1e-6f) || !std::isfinite(det) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y))
        return false;
    // Triangles are rasterised with their corners moved down to whole pixels: the texture's
    // content lies half a texel up and left along its own axes, and the same picture drawn
    // directly half a pixel up and left in the window. Moved by the difference, a turned
    // copy lands where the picture's own triangles would.
    centre += 0.5f * (du + dv) - glm::vec2(0.5f);
    // Window offset d from the centre to texel offset: (a, b) = inverse([du dv]) d.
    const double inv = 1.0 / static_cast<double>(det);
    const double ax = dv.y * inv, ay = -dv.x * inv, bx = -du.y * inv, by = du.x * inv;
    const double hw = 0.5 * src.w, hh = 0.5 * src.h;
    // The turned rectangle's bounding box, inside the frame.
    glm::vec2 lo = centre, hi = centre;
    for (const float sa : {-1.0f, 1.0f})
        for (const float sb : {-1.0f, 1.0f}) {
            const glm::vec2 c =
                centre + sa * static_cast<float>(hw) * du + sb * static_cast<float>(hh) * dv;
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    const int x_first = std::max(0, static_cast<int>(std::floor(lo.x)));
    const int x_last = std::min(m_pixels.width - 1, static_cast<int>(std::ceil(hi.x)));
    const int y_first = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int y_last = std::min(m_pixels.height - 1, static_cast<int>(std::ceil(hi.y)));
    if (x_first > x_last || y_first > y_last) return true;

    const std::int32_t da = fixed(ax), db = fixed(bx);
    for (int y = y_first; y <= y_last; ++y) {
        const double dy = y + 0.5 - centre.y;
        const double dx = x_first + 0.5 - centre.x;
        // a and b at this row's first column; the columns where both stay inside the source.
        const double a0 = ax * dx + ay * dy, b0 = bx * dx + by * dy;
        double c0 = 0.0, c1 = x_last - x_first;
        narrow(a0, ax, -hw, hw, c0, c1);
        narrow(b0, bx, -hh, hh, c0, c1);
        if (c0 > c1) continue;
        const int first = static_cast<int>(c0), count = static_cast<int>(c1) - first + 1;
        m_row.resize(to_size(count));
        // Texel coordinates along the span in 16.16 fixed point (off by far less than a texel
        // at its end), clamped so that rounding at a span's ends never reads past `src`.
        std::int32_t a = fixed(a0 + ax * first + hw), b = fixed(b0 + bx * first + hh);
        for (int i = 0; i < count; ++i, a += da, b += db) {
            const int u = std::clamp(a >> 16, 0, src.w - 1);
            const int v = std::clamp(b >> 16, 0, src.h - 1);
            m_row[to_size(i)] = texels.row(src.y + v)[src.x + u];
        }
        blend_row(m_pixels.row(y) + x_first + first, m_row.data(), count);
    }
    return true;
}

void SoftwareFrame::blend_color(const PixelRect& r, Rgba color) {
    const PixelRect clipped = clip(r);
    if (clipped.empty()) return;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y)
        blend_color_row(m_pixels.row(y) + clipped.x, clipped.w, color);
}

void SoftwareFrame::blend_mask(const PixelView& mask, int x, int y, Rgba color) {
    const PixelRect clipped = clip({x, y, mask.width, mask.height});
    if (clipped.empty()) return;
    for (int row = clipped.y; row < clipped.y + clipped.h; ++row)
        blend_mask_row(m_pixels.row(row) + clipped.x, mask.row(row - y) + (clipped.x - x),
                       clipped.w, color);
}

}  // namespace fb
