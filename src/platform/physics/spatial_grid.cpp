#include "platform/physics/spatial_grid.h"

#include <cmath>

#include <glm/common.hpp>

namespace fb {

SpatialGrid::SpatialGrid(float cell_size, std::uint32_t linear_queries)
    : m_requested_cell(std::isfinite(cell_size) && cell_size > 0.0f ? cell_size : 0.0f),
      m_linear_queries(linear_queries) {}

void SpatialGrid::clear() {
    m_entries.clear();
    m_queries = 0;
    m_indexed = false;
}

std::int32_t SpatialGrid::cell_x(float x) const {
    const float t = (x - m_origin.x) * m_inv_cell;
    if (!(t >= 0.0f)) return 0;
    if (t >= static_cast<float>(m_nx - 1)) return m_nx - 1;
    return static_cast<std::int32_t>(t);
}

std::int32_t SpatialGrid::cell_y(float y) const {
    const float t = (y - m_origin.y) * m_inv_cell;
    if (!(t >= 0.0f)) return 0;
    if (t >= static_cast<float>(m_ny - 1)) return m_ny - 1;
    return static_cast<std::int32_t>(t);
}

void SpatialGrid::build() {
    m_indexed = true;
    m_large.clear();
    const std::size_t n = m_entries.size();
    if (n == 0) return;
    m_bounds = Aabb::empty();
    double extent_sum = 0.0;
    for (const Entry& e : m_entries) {
        m_bounds.min = glm::min(m_bounds.min, e.box.min);
        m_bounds.max = glm::max(m_bounds.max, e.box.max);
        extent_sum += std::max(e.box.max.x - e.box.min.x, e.box.max.y - e.box.min.y);
    }

    // Cell size: as asked, or the mean box size; never so fine that the grid would have many
    // more cells than boxes (far-flung boxes would otherwise make it huge).
    const double span_x = static_cast<double>(m_bounds.max.x) - m_bounds.min.x;
    const double span_y = static_cast<double>(m_bounds.max.y) - m_bounds.min.y;
    double cell = m_requested_cell > 0.0f ? m_requested_cell : extent_sum / static_cast<double>(n);
    if (!(cell > 0.0)) cell = std::max({span_x, span_y, 1.0});
    const double max_cells = std::max(64.0, 4.0 * static_cast<double>(n));
    double nx = std::floor(span_x / cell) + 1.0;
    double ny = std::floor(span_y / cell) + 1.0;
    while (nx * ny > max_cells) {
        cell *= std::max(1.01, std::sqrt(nx * ny / max_cells));
        nx = std::floor(span_x / cell) + 1.0;
        ny = std::floor(span_y / cell) + 1.0;
    }
    m_origin = m_bounds.min;
    m_cell = static_cast<float>(cell);
    m_inv_cell = static_cast<float>(1.0 / cell);
    m_nx = static_cast<std::int32_t>(nx);
    m_ny = static_cast<std::int32_t>(ny);
    const std::size_t cells = static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);

    // Counting pass: how many boxes each cell holds.
    m_cell_start.assign(cells + 1, 0);
    m_ranges.resize(n);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Aabb& b = m_entries[i].box;
        CellRange& r = m_ranges[i];
        r = CellRange{cell_x(b.min.x), cell_y(b.min.y), cell_x(b.max.x), cell_y(b.max.y)};
        const std::int64_t covered =
            std::int64_t{r.x1 - r.x0 + 1} * std::int64_t{r.y1 - r.y0 + 1};
        if (covered > kLargeCells) {
            m_large.push_back(static_cast<std::uint32_t>(i));
            r.x1 = r.x0 - 1;  // in no cell
            continue;
        }
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy) {
            const std::size_t row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx);
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) ++m_cell_start[row + cx];
        }
        total += static_cast<std::size_t>(covered);
    }
    // Running totals: m_cell_start[c] becomes the end of cell c.
    for (std::size_t c = 1; c < cells; ++c) m_cell_start[c] += m_cell_start[c - 1];
    m_cell_start[cells] = static_cast<std::uint32_t>(total);

    // Filling pass, backwards, so that each end moves down to its cell's start and each cell
    // lists its boxes in insertion order.
    m_cell_items.resize(total);
    for (std::size_t i = n; i-- > 0;) {
        const CellRange& r = m_ranges[i];
        for (std::int32_t cy = r.y0; cy <= r.y1; ++cy) {
            const std::size_t row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx);
            for (std::int32_t cx = r.x0; cx <= r.x1; ++cx)
                m_cell_items[--m_cell_start[row + cx]] = static_cast<std::uint32_t>(i);
        }
    }
}

}  // namespace fb
