#include "platform/render/row_runs.h"

#include "platform/render/pixel_blend.h"
#include "platform/render/pixel_math.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace fb {
namespace {

#ifdef __SSE2__
// Which of pixels x to x + 3 equal the pixel before each: bit i for pixel x + i.
unsigned same_as_before(const std::uint32_t* row, int x) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(here, before))));
}
#endif

// The pixels of a row that differ from the one before them (a run starts at each).
int changes(const std::uint32_t* row, int width) {
    int n = 0;
    int x = 1;
#ifdef __SSE2__
    // Pixels of four that differ from the one before each, by which of them equal it.
    constexpr int kDiffering[16] = {4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 2, 1, 2, 1, 1, 0};
    for (; x + 4 <= width; x += 4) n += kDiffering[same_as_before(row, x)];
#endif
    for (; x < width; ++x) n += row[x] != row[x - 1] ? 1 : 0;
    return n;
}

// Four pixels, for the compiler to store in one register.
using Four = std::uint32_t __attribute__((vector_size(16)));

// `n` pixels of colour `c`, at least as many as a Lanes holds, that many at a time: the first
// and the last written wherever they fall, the ones between on whole multiples of their size
// (a store that straddles two cache lines costs two). Stores overlap where they meet, which a
// fill may. (Only for Lanes the default target holds in a register: a wider vector type is
// built on the stack for every call, even in a function compiled for wider stores.)
template <typename Lanes>
inline void fill_span(std::uint32_t* to, int n, std::uint32_t c) {
    constexpr int kLanes = static_cast<int>(sizeof(Lanes) / sizeof(std::uint32_t));
    const Lanes v = Lanes{} + c;
    std::uint32_t* const last = to + n - kLanes;
    std::memcpy(to, &v, sizeof v);
    std::memcpy(last, &v, sizeof v);
    // The first whole multiple past the first store.
    const auto address = reinterpret_cast<std::uintptr_t>(to);
    const std::uintptr_t skip = ((address + sizeof v) & ~std::uintptr_t{sizeof v - 1}) - address;
    std::uint32_t* at = to + skip / sizeof(std::uint32_t);
    for (; at < last; at += kLanes) *reinterpret_cast<Lanes*>(at) = v;
}

// Rows [y, y + rows) of runs, pixels [x, x + count) of each, into `out`, a row every `stride`
// pixels. Filling a frame is bound by how much a store writes, so on x86-64 this is also
// compiled for the wider stores of AVX2 and AVX-512, the widest the processor has picked when
// the program loads; one call a tile, so that the choice costs nothing per run.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void fill_rows(const std::uint32_t* row_start, const std::uint32_t* colors,
               const std::uint16_t* ends, int y, int rows, int x, int count, std::uint32_t* out,
               std::ptrdiff_t stride) {
    const int end = x + count;
    for (int r = 0; r < rows; ++r, out += stride) {
        std::size_t k = row_start[y + r];
        const std::size_t last = row_start[y + r + 1];
        while (k < last && ends[k] <= x) ++k;
        std::uint32_t* to = out;
        for (int at = x; at < end && k < last; ++k) {
            const int stop = std::min<int>(ends[k], end);
            const std::uint32_t c = colors[k];
            const int n = stop - at;
            // Long runs as a plain loop, which the compiler makes into the widest stores of
            // the target each copy of this function is compiled for.
            if (n >= 16)
                std::fill_n(to, n, c);
            else if (n >= 4)
                fill_span<Four>(to, n, c);
            else
                for (int i = 0; i < n; ++i) to[i] = c;
            to += n;
            at = stop;
        }
    }
}

}  // namespace

std::size_t RowRuns::bytes_for(std::size_t runs, int height) {
    return runs * (sizeof(std::uint32_t) + sizeof(std::uint16_t)) +
           (static_cast<std::size_t>(std::max(height, 0)) + 1) * sizeof(std::uint32_t);
}

std::size_t RowRuns::bytes() const {
    return m_row_start.capacity() * sizeof(std::uint32_t) +
           m_colors.capacity() * sizeof(std::uint32_t) + m_ends.capacity() * sizeof(std::uint16_t);
}

std::size_t RowRuns::count(const std::uint32_t* pixels, int width, int height, std::size_t limit) {
    std::size_t n = 0;
    for (int y = 0; y < height && n <= limit; ++y)
        n +=
            1 + static_cast<std::size_t>(changes(
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width));
    return n;
}

void RowRuns::clear() {
    m_width = m_height = 0;
    std::vector<std::uint32_t>().swap(m_row_start);
    std::vector<std::uint32_t>().swap(m_colors);
    std::vector<std::uint16_t>().swap(m_ends);
}

bool RowRuns::encode(const std::uint32_t* pixels, int width, int height, std::size_t max_bytes) {
    clear();
    if (!pixels || width <= 0 || height <= 0 || width > std::numeric_limits<std::uint16_t>::max())
        return false;
    // Counted first, so that pixels that do not fit cost no memory and the runs that do are
    // held in vectors of their exact size.
    const std::size_t fixed = bytes_for(0, height);
    if (fixed > max_bytes) return false;
    const std::size_t limit = (max_bytes - fixed) / (sizeof(std::uint32_t) + sizeof(std::uint16_t));
    const std::size_t runs = count(pixels, width, height, limit);
    if (runs > limit || runs > std::numeric_limits<std::uint32_t>::max()) return false;
    m_width = width;
    m_height = height;
    m_row_start.reserve(static_cast<std::size_t>(height) + 1);
    m_colors.reserve(runs);
    m_ends.reserve(runs);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        m_row_start.push_back(static_cast<std::uint32_t>(m_colors.size()));
        auto run_ends_before = [&](int x) {
            m_colors.push_back(row[x - 1]);
            m_ends.push_back(static_cast<std::uint16_t>(x));
        };
        for (int x = 1; x < width;) {
#ifdef __SSE2__
            // Four pixels at a time past those equal to the pixel before them.
            if (x + 4 <= width) {
                const unsigned same = same_as_before(row, x);
                if (same == 0xF) {
                    x += 4;
                    continue;
                }
                x += std::countr_one(same);
                run_ends_before(x++);
                continue;
            }
#endif
            if (row[x] != row[x - 1]) run_ends_before(x);
            ++x;
        }
        m_colors.push_back(row[width - 1]);
        m_ends.push_back(static_cast<std::uint16_t>(width));
    }
    m_row_start.push_back(static_cast<std::uint32_t>(m_colors.size()));
    return true;
}

// Calls put(out, n, colour) for each run, or part of one, in pixels [x, x + count) of row y,
// `out` advancing by n each time.
template <typename Put>
void RowRuns::each_run(int y, int x, int count, std::uint32_t* out, Put put) const {
    const std::size_t row = static_cast<std::size_t>(y);
    std::size_t k = m_row_start[row];
    const std::size_t last = m_row_start[row + 1];
    while (k < last && m_ends[k] <= x) ++k;
    const int end = x + count;
    for (int at = x; at < end && k < last; ++k) {
        const int stop = std::min<int>(m_ends[k], end);
        put(out, stop - at, m_colors[k]);
        out += stop - at;
        at = stop;
    }
}

void RowRuns::fill(int y, int x, int count, std::uint32_t* out) const {
    fill_rows(m_row_start.data(), m_colors.data(), m_ends.data(), y, 1, x, count, out, 0);
}

void RowRuns::fill(int y, int rows, int x, int count, std::uint32_t* out,
                   std::ptrdiff_t stride) const {
    fill_rows(m_row_start.data(), m_colors.data(), m_ends.data(), y, rows, x, count, out, stride);
}

void RowRuns::blend(int y, int x, int count, std::uint32_t* out) const {
    each_run(y, x, count, out, [](std::uint32_t* to, int n, std::uint32_t c) {
        blend_color_row(to, n, Rgba{pixel_red(c), pixel_green(c), pixel_blue(c), pixel_alpha(c)});
    });
}

}  // namespace fb
