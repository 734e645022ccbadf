#pragma once
// Broadphase for the trigger physics: a uniform grid over boxes with caller ids.
//
// It is refilled at every physics step (clear, then insert every enabled collider) and asked
// only by the few colliders that belong to a rigid body. Inserting is therefore kept to
// appending a box; the cell index is built lazily, at the first query that needs it, with one
// counting pass and one filling pass over flat arrays. The first few queries after a clear()
// simply test every box: for a handful of queries that is cheaper than building the index at
// all (see bench/broadphase_bench.cpp). After warm-up, clear + insert + query allocate nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

namespace fb {

class SpatialGrid {
public:
    // How many queries after a clear() test every box before the cell index is built.
    static constexpr std::uint32_t kDefaultLinearQueries = 4;

    // cell_size <= 0: chosen from the data at each build (the mean box size, coarser when
    // the boxes are spread so thinly that the grid would have far more cells than boxes).
    explicit SpatialGrid(float cell_size = 0.0f,
                         std::uint32_t linear_queries = kDefaultLinearQueries);

    // Forgets every box; keeps the memory for the next step.
    void clear();
    // Adds a box under the caller's id. An empty or non-finite box is not stored (it overlaps
    // nothing). Inserting one id twice makes two entries.
    void insert(std::uint32_t id, const Aabb& box) {
        if (box.is_valid()) {
            m_entries.push_back(Entry{box, id});
            m_indexed = false;
        }
    }

    // Calls fn(id) once for each stored box that overlaps `box` (touching counts), in an
    // unspecified but repeatable order.
    template <class F>
    void query(const Aabb& box, F&& fn);

    std::size_t size() const { return m_entries.size(); }
    // Cell size of the index, once a query has built it (0 before).
    float cell_size() const { return m_indexed ? m_cell : 0.0f; }

private:
    struct Entry {
        Aabb box;
        std::uint32_t id;
    };
    // Cells covered by one box, inclusive.
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
    };
    // Boxes covering more cells than this are kept in a side list and tested one by one.
    static constexpr std::int64_t kLargeCells = 64;

    void build();
    std::int32_t cell_x(float x) const;
    std::int32_t cell_y(float y) const;

    float m_requested_cell;
    std::uint32_t m_linear_queries;

    std::vector<Entry> m_entries;
    std::uint32_t m_queries = 0;  // since clear()
    bool m_indexed = false;

    // The index, valid while m_indexed.
    Aabb m_bounds = Aabb::empty();  // of all entries
    glm::vec2 m_origin{0.0f, 0.0f};
    float m_cell = 0.0f;
    float m_inv_cell = 0.0f;
    std::int32_t m_nx = 0;
    std::int32_t m_ny = 0;
    std::vector<std::uint32_t> m_cell_start;  // m_nx * m_ny + 1 offsets into m_cell_items
    std::vector<std::uint32_t> m_cell_items;  // box indices, cell by cell
    std::vector<CellRange> m_ranges;          // per box
    std::vector<std::uint32_t> m_large;       // box indices kept out of the cells
};

template <class F>
void SpatialGrid::query(const Aabb& box, F&& fn) {
    if (!box.is_valid() || m_entries.empty()) return;
    if (!m_indexed) {
        if (m_queries < m_linear_queries) {
            ++m_queries;
            for (const Entry& e : m_entries) {
                if (overlaps(e.box, box)) fn(e.id);
            }
            return;
        }
        build();
    }
    for (const std::uint32_t i : m_large) {
        if (overlaps(m_entries[i].box, box)) fn(m_entries[i].id);
    }
    if (!overlaps(m_bounds, box)) return;
    const std::int32_t qx0 = cell_x(box.min.x);
    const std::int32_t qy0 = cell_y(box.min.y);
    const std::int32_t qx1 = cell_x(box.max.x);
    const std::int32_t qy1 = cell_y(box.max.y);
    for (std::int32_t cy = qy0; cy <= qy1; ++cy) {
        for (std::int32_t cx = qx0; cx <= qx1; ++cx) {
            const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) +
                                  static_cast<std::size_t>(cx);
            const std::uint32_t end = m_cell_start[c + 1];
            for (std::uint32_t k = m_cell_start[c]; k < end; ++k) {
                const std::uint32_t i = m_cell_items[k];
                const CellRange& r = m_ranges[i];
                // A box spanning several cells is reported only from the first cell that both
                // it and the query cover.
                if (std::max(r.x0, qx0) != cx || std::max(r.y0, qy0) != cy) continue;
                if (overlaps(m_entries[i].box, box)) fn(m_entries[i].id);
            }
        }
    }
}

}  // namespace fb
