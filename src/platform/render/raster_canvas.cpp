#include "platform/render/raster_canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "platform/render/pixel_math.h"

namespace fb {
namespace {

// Corners are kept in half pixels, so pixel centres (x + 0.5, y + 0.5) are whole numbers.
struct Point {
    std::int64_t x, y;
};

std::int64_t cross(Point a, Point b, std::int64_t cx, std::int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether the edge a -> b is a top or a left edge of its triangle: centres exactly on such
// an edge are covered, on the others they are not.
bool top_left(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::uint32_t premultiply(int r, int g, int b, int a) {
    const auto ua = static_cast<std::uint32_t>(a);
    return pack_pixel(div255(static_cast<std::uint32_t>(r) * ua),
                      div255(static_cast<std::uint32_t>(g) * ua),
                      div255(static_cast<std::uint32_t>(b) * ua), ua);
}

// `src` (premultiplied) over `dst`, where `keep` = 255 - the alpha of src: div255 on two
// channels at a time, each product below 65536.
std::uint32_t over(std::uint32_t dst, std::uint32_t src, std::uint32_t keep) {
    std::uint32_t rb = (dst & 0x00ff00ffu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return src + (ag | rb);
}

// `src` over a run of pixels. With SSE2 four pixels at a time, in 16-bit lanes: the same
// arithmetic as over(), so the result does not depend on the instruction set.
void over_span(std::uint32_t* out, std::int64_t count, std::uint32_t src, std::uint32_t keep) {
    std::int64_t x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i s = _mm_set1_epi32(static_cast<int>(src));
    auto scale = [&](__m128i c) { return div255_lanes(_mm_mullo_epi16(c, k)); };
    for (; x + 4 <= count; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(out + x);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; x < count; ++x) out[x] = over(out[x], src, keep);
}

#ifdef __SSE2__
// Pixels lo.. of a row whose colour changes along it, four at a time while four remain, with
// the same arithmetic as the scalar loop in fill_triangle (levels clamped to 0..255, then
// premultiplied and blended as premultiply() and over() do, which leave the pixel as it was
// at alpha 0 and replace it at 255). `fixed` (16.16, in r, g, b, a order) is moved on past
// the pixels done; returns the first pixel left.
std::int64_t gradient_span(std::uint32_t* out, std::int64_t lo, std::int64_t hi,
                           std::int32_t (&fixed)[4], const std::int32_t (&step)[4], bool opaque) {
    // Lanes in the order of a pixel's bytes in memory (pixel_math.h): the channel (r, g, b,
    // a = 0, 1, 2, 3) of byte 0 is red or blue, that of byte 2 the other one.
    constexpr int lane0 = kRedShift == 0 ? 0 : 2, lane2 = 2 - lane0;
    __m128i value = _mm_set_epi32(fixed[3], fixed[lane2], fixed[1], fixed[lane0]);
    const __m128i one = _mm_set_epi32(step[3], step[lane2], step[1], step[lane0]);
    const __m128i two = _mm_add_epi32(one, one);
    const __m128i four = _mm_add_epi32(two, two);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(255);
    const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Two pixels' colours (16 bits a channel) over the two pixels `dst` holds.
    auto blend = [&](__m128i first, __m128i second, __m128i dst) {
        __m128i c = _mm_packs_epi32(_mm_srai_epi32(first, 16), _mm_srai_epi32(second, 16));
        c = _mm_min_epi16(_mm_max_epi16(c, zero), top);
        if (opaque) c = _mm_or_si128(c, alpha_lanes);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
        const __m128i by = _mm_or_si128(_mm_and_si128(a, colour_lanes), alpha_lanes);
        const __m128i src = div255_lanes(_mm_mullo_epi16(c, by));
        return _mm_add_epi16(src, div255_lanes(_mm_mullo_epi16(dst, _mm_sub_epi16(top, a))));
    };
    std::int64_t x = lo;
    for (; x + 3 <= hi; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(out + x);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i v1 = _mm_add_epi32(value, one), v2 = _mm_add_epi32(value, two);
        const __m128i v3 = _mm_add_epi32(v2, one);
        const __m128i low = blend(value, v1, _mm_unpacklo_epi8(d, zero));
        const __m128i high = blend(v2, v3, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
        value = _mm_add_epi32(value, four);
    }
    const auto moved = static_cast<std::int32_t>(x - lo);
    for (int ch = 0; ch < 4; ++ch) fixed[ch] += moved * step[ch];
    return x;
}
#endif

// The colours of a triangle's corners interpolated: (sum of edge function times the corner's
// value) / area, linear in x along a row. Each channel at x = 0 of the first row, its change
// per pixel (also in 16.16 fixed point) and per row.
struct Gradient {
    double step[4] = {}, row[4] = {}, down[4] = {};
    std::int32_t fixed_step[4] = {};
};

Gradient gradient(const Rgba (&color)[3], const std::int64_t (&base)[3],
                  const std::int64_t (&step_x)[3], const std::int64_t (&step_y)[3],
                  std::int64_t area, std::int64_t y_first) {
    Gradient g;
    const double inv_area = 1.0 / static_cast<double>(area);
    auto value = [&](int k, int ch) -> double {
        const Rgba c = color[k];
        return ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a;
    };
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 3; ++i) {
            const double c = value(i, ch) * inv_area;
            g.step[ch] += static_cast<double>(step_x[i]) * c;
            g.down[ch] += static_cast<double>(step_y[i]) * c;
            g.row[ch] += static_cast<double>(base[i] + step_y[i] * y_first) * c;
        }
    for (int ch = 0; ch < 4; ++ch)
        g.fixed_step[ch] = static_cast<std::int32_t>(std::lround(g.step[ch] * 65536.0));
    return g;
}

// Pixels [lo, hi] of a row of `out` from a triangle whose colour changes: `grad.row` holds
// the channels at x = 0 of this row.
void gradient_row(std::uint32_t* out, std::int64_t lo, std::int64_t hi, const Gradient& grad,
                  bool opaque) {
    double channel[4];
    for (int ch = 0; ch < 4; ++ch)
        channel[ch] = grad.row[ch] + static_cast<double>(lo) * grad.step[ch];
    // A hair above, so that a value landing exactly on a whole number keeps it.
    auto level = [](double c) { return std::clamp(static_cast<int>(c + 1e-7), 0, 255); };
    const double span = static_cast<double>(hi - lo);
    if (std::abs(grad.step[0]) * span < 0.25 && std::abs(grad.step[1]) * span < 0.25 &&
        std::abs(grad.step[2]) * span < 0.25 && std::abs(grad.step[3]) * span < 0.25) {
        // The colour changes by less than a quarter of a level along this row (the common
        // vertical gradient): one colour for the whole row, from its middle.
        const double half = 0.5 * span;
        const int r = level(channel[0] + half * grad.step[0]);
        const int g = level(channel[1] + half * grad.step[1]);
        const int b = level(channel[2] + half * grad.step[2]);
        const int a = opaque ? 255 : level(channel[3] + half * grad.step[3]);
        if (a == 0) return;
        const std::uint32_t src = premultiply(r, g, b, a);
        if (a == 255) {
            std::fill(out + lo, out + hi + 1, src);
        } else {
            over_span(out + lo, hi - lo + 1, src, 255u - static_cast<std::uint32_t>(a));
        }
        return;
    }
    // Along the row in 16.16 fixed point (a row's error stays far below a level), from a
    // hair above the start so that a value landing on a whole number keeps it.
    std::int32_t fixed[4];
    for (int ch = 0; ch < 4; ++ch)
        fixed[ch] =
            static_cast<std::int32_t>(std::clamp(channel[ch], -1.0, 256.0) * 65536.0 + 0.5 + 1.0);
    auto fixed_level = [](std::int32_t f) { return std::clamp(f >> 16, 0, 255); };
    std::int64_t x = lo;
#ifdef __SSE2__
    x = gradient_span(out, lo, hi, fixed, grad.fixed_step, opaque);
#endif
    for (; x <= hi; ++x) {
        const int r = fixed_level(fixed[0]), g = fixed_level(fixed[1]), b = fixed_level(fixed[2]);
        const int a = opaque ? 255 : fixed_level(fixed[3]);
        for (int ch = 0; ch < 4; ++ch) fixed[ch] += grad.fixed_step[ch];
        if (a == 0) continue;
        if (a == 255) {
            out[x] = pack_pixel(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(g),
                                static_cast<std::uint32_t>(b), 255u);
            continue;
        }
        out[x] = over(out[x], premultiply(r, g, b, a), 255u - static_cast<std::uint32_t>(a));
    }
}

// Far beyond any canvas, small enough that the products of the edge functions stay exact.
constexpr float kCoordinateLimit = 1.0e7f;

}  // namespace

void RasterCanvas::reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_size = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    m_own.assign(m_size, 0u);
    m_data = m_own.data();
}

void RasterCanvas::reset(std::uint32_t* pixels, int width, int height, bool clear) {
    m_width = pixels ? std::max(width, 0) : 0;
    m_height = pixels ? std::max(height, 0) : 0;
    m_size = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    m_data = pixels;
    if (clear && m_size > 0) std::fill(m_data, m_data + m_size, 0u);
}

std::optional<CoveredRect> opaque_rectangle(const glm::vec2 (&a)[3], const Rgba (&a_color)[3],
                                            const glm::vec2 (&b)[3], const Rgba (&b_color)[3]) {
    for (int k = 0; k < 3; ++k)
        if (a_color[k].a != 255 || b_color[k].a != 255) return std::nullopt;
    // Corners as the rasteriser moves them: to whole pixels.
    Point p[6];
    for (int k = 0; k < 6; ++k) {
        const glm::vec2 c = k < 3 ? a[k] : b[k - 3];
        if (!(std::abs(c.x) < kCoordinateLimit && std::abs(c.y) < kCoordinateLimit))
            return std::nullopt;
        p[k] = {static_cast<std::int64_t>(std::floor(c.x)),
                static_cast<std::int64_t>(std::floor(c.y))};
    }
    const std::int64_t x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x, p[4].x, p[5].x});
    const std::int64_t x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x, p[4].x, p[5].x});
    const std::int64_t y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y, p[4].y, p[5].y});
    const std::int64_t y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y, p[4].y, p[5].y});
    if (x0 == x1 || y0 == y1) return std::nullopt;
    // Each triangle: three distinct corners of the rectangle. Two such triangles cover it
    // exactly when they share the two ends of a diagonal and differ in the third corner.
    auto corner = [&](Point q) {
        if ((q.x != x0 && q.x != x1) || (q.y != y0 && q.y != y1)) return -1;
        return (q.x == x1 ? 1 : 0) | (q.y == y1 ? 2 : 0);
    };
    int in_a = 0, in_b = 0;
    for (int k = 0; k < 3; ++k) {
        const int ca = corner(p[k]), cb = corner(p[k + 3]);
        if (ca < 0 || cb < 0) return std::nullopt;
        in_a |= 1 << ca;
        in_b |= 1 << cb;
    }
    // Corners 0 and 3 are one diagonal, 1 and 2 the other.
    const int shared = in_a & in_b;
    if (std::popcount(static_cast<unsigned>(in_a)) != 3 ||
        std::popcount(static_cast<unsigned>(in_b)) != 3 || (shared != 0b1001 && shared != 0b0110))
        return std::nullopt;
    return CoveredRect{x0, y0, x1, y1};
}

void RasterCanvas::fill_triangle(const glm::vec2 (&corner)[3], const Rgba (&color)[3]) {
    Point p[3];
    for (int k = 0; k < 3; ++k) {
        const glm::vec2 c = corner[k];
        if (!(std::abs(c.x) < kCoordinateLimit && std::abs(c.y) < kCoordinateLimit)) return;
        p[k] = {2 * static_cast<std::int64_t>(std::floor(c.x)),
                2 * static_cast<std::int64_t>(std::floor(c.y))};
    }
    // The pixels the corners span, inside the canvas: none for a triangle too thin or small
    // to reach a pixel centre between its whole-pixel corners, or outside the canvas.
    const std::int64_t min_x = std::min({p[0].x, p[1].x, p[2].x}) / 2;
    const std::int64_t max_x = std::max({p[0].x, p[1].x, p[2].x}) / 2;
    const std::int64_t min_y = std::min({p[0].y, p[1].y, p[2].y}) / 2;
    const std::int64_t max_y = std::max({p[0].y, p[1].y, p[2].y}) / 2;
    const std::int64_t x_first = std::max<std::int64_t>(min_x, 0);
    const std::int64_t x_last = std::min<std::int64_t>(max_x, m_width) - 1;
    const std::int64_t y_first = std::max<std::int64_t>(min_y, 0);
    const std::int64_t y_last = std::min<std::int64_t>(max_y, m_height) - 1;
    if (x_first > x_last || y_first > y_last) return;

    const bool uniform = color[0] == color[1] && color[1] == color[2];
    if (uniform && color[0].a == 0) return;

    const std::int64_t signed_area = cross(p[0], p[1], p[2].x, p[2].y);
    if (signed_area == 0) return;
    const bool clockwise = signed_area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    const std::int64_t area = signed_area * sign;

    // Edge i is the one opposite corner i; its function at pixel (x, y) is
    // base[i] + step_x[i] * x + step_y[i] * y, at least 0 (or 1, off the top-left edges)
    // inside, and the three add up to `area`.
    std::int64_t base[3], step_x[3], step_y[3], bias[3];
    double inv_step[3];
    for (int i = 0; i < 3; ++i) {
        const Point a = p[(i + 1) % 3], b = p[(i + 2) % 3];
        base[i] = sign * cross(a, b, 1, 1);
        step_x[i] = -sign * 2 * (b.y - a.y);
        step_y[i] = sign * 2 * (b.x - a.x);
        bias[i] = top_left(a, b, clockwise) ? 0 : -1;
        inv_step[i] = step_x[i] != 0 ? 1.0 / static_cast<double>(step_x[i]) : 0.0;
    }

    const bool opaque = color[0].a == 255 && color[1].a == 255 && color[2].a == 255;
    const std::uint32_t flat =
        uniform ? premultiply(color[0].r, color[0].g, color[0].b, color[0].a) : 0u;
    const std::uint32_t flat_keep = 255u - color[0].a;

    Gradient g;
    if (!uniform) g = gradient(color, base, step_x, step_y, area, y_first);

    // Each row's span, from each edge's boundary: for an edge with step_x > 0 the first x
    // inside (where its function, bias included, is at least 0), for step_x < 0 the last. It
    // is estimated in floating point, within one pixel, and put right with exact arithmetic
    // and no branch (a mispredicted branch per edge and row would cost more than the small
    // triangles' pixels).
    std::int64_t row[3];
    for (int i = 0; i < 3; ++i) row[i] = base[i] + step_y[i] * y_first;
    auto boundary = [&](int i) {
        const std::int64_t v = row[i] + bias[i], sx = step_x[i];
        const auto x = static_cast<std::int64_t>(-static_cast<double>(v) * inv_step[i]);
        const std::int64_t f = v + sx * x;
        if (sx > 0) return x + (f < 0) - (f - sx >= 0);
        return x - (f < 0) + (f + sx >= 0);
    };
    for (std::int64_t y = y_first; y <= y_last; ++y) {
        if (y > y_first) {
            if (!uniform)
                for (int ch = 0; ch < 4; ++ch) g.row[ch] += g.down[ch];
            for (int i = 0; i < 3; ++i) row[i] += step_y[i];
        }
        std::int64_t lo = x_first, hi = x_last;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            if (step_x[i] > 0)
                lo = std::max(lo, boundary(i));
            else if (step_x[i] < 0)
                hi = std::min(hi, boundary(i));
            else if (row[i] + bias[i] < 0)
                empty = true;
        }
        if (empty || lo > hi) continue;
        std::uint32_t* out =
            m_data + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        if (uniform) {
            if (opaque) {
                std::fill(out + lo, out + hi + 1, flat);
            } else {
                over_span(out + lo, hi - lo + 1, flat, flat_keep);
            }
            continue;
        }
        gradient_row(out, lo, hi, g, opaque);
    }
}

RasterCanvas::Summary RasterCanvas::summary() const {
    std::uint32_t all = 0xffffffffu, any = 0;
    for (const std::uint32_t p : premultiplied()) {
        all &= p;
        any |= p;
    }
    return {(all >> 24) == 255 && m_size > 0, (any >> 24) == 0};
}

namespace {

// 255 / alpha in 16.16 fixed point, rounded up: colour * it >> 16 is the straight colour,
// within one level; at alpha 255 it is exactly 1, at alpha 0 it is 0.
const std::array<std::uint32_t, 256>& reciprocals() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> r{};
        for (std::uint32_t a = 1; a < 256; ++a) r[a] = (255u * 65536u + a - 1) / a;
        return r;
    }();
    return table;
}

// Also gathers the alpha of every pixel: `all` has the bits every pixel has, `any` those some
// pixel has. With SSE2 four pixels at a time, with the same arithmetic as the scalar loop
// (the web build's), so the result does not depend on the instruction set.
void unpremultiply(const std::uint32_t* from, std::uint32_t* to, std::size_t count,
                   std::uint32_t& all, std::uint32_t& any) {
    const std::array<std::uint32_t, 256>& reciprocal = reciprocals();
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i low_byte = _mm_set1_epi32(0xff);
    const __m128i half = _mm_set1_epi64x(32768);
    __m128i all4 = _mm_set1_epi32(-1), any4 = _mm_setzero_si128();
    // (channel * k + 32768) >> 16 for four lanes, at most 255: the products need 32 bits,
    // so they are made two lanes at a time in 64.
    auto unmultiply4 = [&](__m128i c, __m128i k) {
        const __m128i even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(c, k), half), 16);
        const __m128i odd = _mm_srli_epi64(
            _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(c, 32), _mm_srli_epi64(k, 32)), half), 16);
        const __m128i v = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        const __m128i over = _mm_cmpgt_epi32(v, low_byte);
        return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, low_byte));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        all4 = _mm_and_si128(all4, p);
        any4 = _mm_or_si128(any4, p);
        __m128i* const out = reinterpret_cast<__m128i*>(to + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, opaque), opaque)) == 0xffff) {
            _mm_storeu_si128(out, p);
            continue;
        }
        // reciprocal[255] is exactly 1 and reciprocal[0] is 0, so opaque and clear pixels
        // among the four come out as the scalar loop leaves them.
        alignas(16) std::uint32_t alpha[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(alpha), _mm_srli_epi32(p, 24));
        const __m128i k = _mm_set_epi32(
            static_cast<int>(reciprocal[alpha[3]]), static_cast<int>(reciprocal[alpha[2]]),
            static_cast<int>(reciprocal[alpha[1]]), static_cast<int>(reciprocal[alpha[0]]));
        const __m128i r = unmultiply4(_mm_and_si128(_mm_srli_epi32(p, 16), low_byte), k);
        const __m128i g = unmultiply4(_mm_and_si128(_mm_srli_epi32(p, 8), low_byte), k);
        const __m128i b = unmultiply4(_mm_and_si128(p, low_byte), k);
        _mm_storeu_si128(out,
                         _mm_or_si128(_mm_or_si128(_mm_and_si128(p, opaque), _mm_slli_epi32(r, 16)),
                                      _mm_or_si128(_mm_slli_epi32(g, 8), b)));
    }
    alignas(16) std::uint32_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), any4);
    for (int l = 0; l < 4; ++l) {
        all &= lanes[l];
        any |= lanes[4 + l];
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = from[i];
        all &= p;
        any |= p;
        const std::uint32_t a = p >> 24;
        if (a == 255) {
            to[i] = p;
            continue;
        }
        const std::uint32_t k = reciprocal[a];
        auto unmultiply = [k](std::uint32_t c) { return std::min(255u, (c * k + 32768u) >> 16); };
        to[i] = a == 0 ? 0u
                       : (a << 24) | (unmultiply((p >> 16) & 0xff) << 16) |
                             (unmultiply((p >> 8) & 0xff) << 8) | unmultiply(p & 0xff);
    }
}

}  // namespace

void RasterCanvas::straight(std::vector<std::uint32_t>& out) const {
    out.resize(m_size);
    std::uint32_t all = ~0u, any = 0;
    unpremultiply(m_data, out.data(), m_size, all, any);
}

RasterCanvas::Summary RasterCanvas::make_straight() {
    std::uint32_t all = ~0u, any = 0;
    unpremultiply(m_data, m_data, m_size, all, any);
    return {(all >> 24) == 255 && m_size > 0, (any >> 24) == 0};
}

}  // namespace fb
