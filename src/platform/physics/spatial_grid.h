#pragma once
// Broadphase for the trigger physics: a uniform grid over boxes with caller ids.
//
// It is refilled at every physics step (clear, then insert every enabled collider) and asked
// only by the few colliders that belong to a rigid body, so inserting must be cheap and is
// just storing the box, one array per coordinate, so that a query can compare many boxes at
// once.
//
// The first queries after a clear() (kDefaultLinearQueries of them) test every box with vector
// compares: for the handful of queries that the physics makes, that is cheaper than building
// any index (see bench/broadphase_bench.cpp). A later query builds the cell
// index, once per refill, with one counting pass and one filling pass over flat arrays: each
// box goes into the one cell that holds its lower-left corner, and a query also looks below
// and to the left of itself by the largest box size, which finds every box that reaches it.
// Boxes much larger than a cell are kept on a side list that every query tests.
//
// After warm-up, clear + insert + query allocate nothing.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/geometry.h"

namespace fb {

class SpatialGrid {
  public:
    // How many queries after a clear() test every box before the cell index is built.
    // Building it costs about as much as 20 such scans at 1,000 to 10,000 boxes, and about
    // 50 at 120 boxes (bench/broadphase_bench.cpp): past this many queries the index pays for
    // itself, and a step never costs much more than twice the better of the two ways.
    static constexpr std::uint32_t kDefaultLinearQueries = 24;

    // cell_size <= 0: chosen from the data at each build (the mean box size, coarser when the
    // boxes are spread so thinly that the grid would have far more cells than boxes).
    explicit SpatialGrid(float cell_size = 0.0f,
                         std::uint32_t linear_queries = kDefaultLinearQueries);

    // Forgets every box; keeps the memory for the next step.
    void clear() {
        m_count = 0;
        m_queries = 0;
        m_indexed = false;
    }

    // Adds a box under the caller's id. An empty or non-finite box is not stored (it overlaps
    // nothing). Inserting one id twice makes two entries.
    void insert(std::uint32_t id, const Aabb& box) {
        if (!box.is_valid()) return;
        if (m_count == m_min_x.size()) grow();
        m_min_x[m_count] = box.min.x;
        m_min_y[m_count] = box.min.y;
        m_max_x[m_count] = box.max.x;
        m_max_y[m_count] = box.max.y;
        m_ids[m_count] = id;
        ++m_count;
        m_indexed = false;
    }

    // Calls fn(id) once for each stored box that overlaps `box` (touching counts), in an
    // no particular but repeatable order.
    template <class F>
    void query(const Aabb& box, F&& fn);

    std::size_t size() const { return m_count; }
    // Cell size of the index, once a query has built it (0 before).
    float cell_size() const { return m_indexed ? m_cell : 0.0f; }

  private:
    bool overlaps_box(std::uint32_t i, const Aabb& q) const {
        return overlaps(Aabb{{m_min_x[i], m_min_y[i]}, {m_max_x[i], m_max_y[i]}}, q);
    }
    template <class F>
    void scan(const Aabb& box, F& fn);
    void grow();
    void build();
    std::int32_t cell_x(float x) const;
    std::int32_t cell_y(float y) const;

    float m_requested_cell;
    std::uint32_t m_linear_queries;

    // The boxes, one array per coordinate (all of the same size, the capacity). A scan
    // compares whole arrays at once into m_hits, one byte per box, padded to a multiple of 8.
    std::size_t m_count = 0;
    std::vector<float> m_min_x, m_min_y, m_max_x, m_max_y;
    std::vector<std::uint32_t> m_ids;
    std::vector<std::uint8_t> m_hits;
    std::uint32_t m_queries = 0;  // since clear()
    bool m_indexed = false;

    // Boxes covering more cells than this across are kept on the side list.
    static constexpr float kLargeCells = 4.0f;

    // The index, valid while m_indexed.
    Aabb m_in_cells = Aabb::empty();  // where the boxes in cells are
    float m_reach = 0.0f;             // largest size of a box in cells, plus rounding room
    glm::vec2 m_origin{0.0f, 0.0f};
    float m_cell = 0.0f;
    float m_inv_cell = 0.0f;
    std::int32_t m_nx = 0;
    std::int32_t m_ny = 0;
    std::vector<std::uint32_t> m_cell_start;  // m_nx * m_ny + 1 offsets into m_cell_items
    std::vector<std::uint32_t> m_cell_items;  // box indices, cell by cell
    std::vector<std::uint32_t> m_box_cell;    // cell of each box (scratch for the build)
    std::vector<std::uint32_t> m_large;       // boxes larger than a cell
};

// Column and row of a coordinate, clamped to the grid. Only finite coordinates come here.
inline std::int32_t SpatialGrid::cell_x(float x) const {
    const float t =
        std::min(std::max((x - m_origin.x) * m_inv_cell, 0.0f), static_cast<float>(m_nx - 1));
    return static_cast<std::int32_t>(t);
}

inline std::int32_t SpatialGrid::cell_y(float y) const {
    const float t =
        std::min(std::max((y - m_origin.y) * m_inv_cell, 0.0f), static_cast<float>(m_ny - 1));
    return static_cast<std::int32_t>(t);
}

template <class F>
void SpatialGrid::scan(const Aabb& box, F& fn) {
    const std::size_t n = m_count;
    const float* min_x = m_min_x.data();
    const float* min_y = m_min_y.data();
    const float* max_x = m_max_x.data();
    const float* max_y = m_max_y.data();
    std::uint8_t* hits = m_hits.data();
    // A plain loop over whole arrays, so that the compiler turns it into vector compares.
    for (std::size_t i = 0; i < n; ++i) {
        hits[i] = static_cast<std::uint8_t>((min_x[i] <= box.max.x) & (box.min.x <= max_x[i]) &
                                            (min_y[i] <= box.max.y) & (box.min.y <= max_y[i]));
    }
    for (std::size_t i = n; i % 8 != 0; ++i) hits[i] = 0;
    // Eight boxes per step: most words are zero.
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, hits + i, sizeof word);
        while (word != 0) {
            const int byte = std::countr_zero(word) / 8;
            fn(m_ids[i + static_cast<std::size_t>(byte)]);
            word &= word - 1;
        }
    }
}

template <class F>
void SpatialGrid::query(const Aabb& box, F&& fn) {
    if (!box.is_valid() || m_count == 0) return;
    if (!m_indexed) {
        if (m_queries < m_linear_queries) {
            ++m_queries;
            scan(box, fn);
            return;
        }
        build();
    }
    for (const std::uint32_t i : m_large) {
        if (overlaps_box(i, box)) fn(m_ids[i]);
    }
    if (m_nx == 0 || !overlaps(m_in_cells, box)) return;
    // A box in the cells starts at most m_reach below or left of where it overlaps.
    const std::int32_t x0 = cell_x(box.min.x - m_reach);
    const std::int32_t y0 = cell_y(box.min.y - m_reach);
    const std::int32_t x1 = cell_x(box.max.x);
    const std::int32_t y1 = cell_y(box.max.y);
    const std::uint32_t* items = m_cell_items.data();
    for (std::int32_t cy = y0; cy <= y1; ++cy) {
        const std::size_t row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx);
        // The cells of one row are consecutive in m_cell_items.
        const std::uint32_t begin = m_cell_start[row + static_cast<std::size_t>(x0)];
        const std::uint32_t end = m_cell_start[row + static_cast<std::size_t>(x1) + 1];
        for (std::uint32_t k = begin; k < end; ++k) {
            if (overlaps_box(items[k], box)) fn(m_ids[items[k]]);
        }
    }
}

}  // namespace fb
