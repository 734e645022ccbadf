#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fb {

SpatialGrid::SpatialGrid(float cell_size, std::uint32_t linear_queries)
    : m_requested_cell(std::isfinite(cell_size) && cell_size > 0.0f ? cell_size : 0.0f),
      m_linear_queries(linear_queries) {}

void SpatialGrid::grow() {
    // Capacity stays a multiple of 8 so that m_hits can be read in whole words.
    const std::size_t capacity = std::max<std::size_t>(64, 2 * m_min_x.size());
    m_min_x.resize(capacity);
    m_min_y.resize(capacity);
    m_max_x.resize(capacity);
    m_max_y.resize(capacity);
    m_ids.resize(capacity);
    m_hits.resize(capacity);
}

void SpatialGrid::build() {
    m_indexed = true;
    m_large.clear();
    m_nx = m_ny = 0;
    const std::size_t n = m_count;
    if (n == 0) return;

    // The lower-left corners' bounds and the mean box size.
    const float* min_x = m_min_x.data();
    const float* min_y = m_min_y.data();
    const float* max_x = m_max_x.data();
    const float* max_y = m_max_y.data();
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo_x = inf, lo_y = inf, hi_x = -inf, hi_y = -inf;
    float extent_sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        lo_x = std::min(lo_x, min_x[i]);
        lo_y = std::min(lo_y, min_y[i]);
        hi_x = std::max(hi_x, min_x[i]);
        hi_y = std::max(hi_y, min_y[i]);
        extent_sum += std::max(max_x[i] - min_x[i], max_y[i] - min_y[i]);
    }
    double cell = m_requested_cell;
    if (!(cell > 0.0)) cell = static_cast<double>(extent_sum) / static_cast<double>(n);
    if (!(cell > 0.0) || !std::isfinite(cell)) cell = 1.0;  // nothing but points

    // Never many more cells than boxes: far-flung boxes would otherwise make the grid huge.
    const double span_x = static_cast<double>(hi_x) - lo_x;
    const double span_y = static_cast<double>(hi_y) - lo_y;
    const double max_cells = std::max(64.0, 2.0 * static_cast<double>(n));
    double nx = std::floor(span_x / cell) + 1.0;
    double ny = std::floor(span_y / cell) + 1.0;
    while (nx * ny > max_cells) {
        cell *= std::max(1.01, std::sqrt(nx * ny / max_cells));
        nx = std::floor(span_x / cell) + 1.0;
        ny = std::floor(span_y / cell) + 1.0;
    }
    m_origin = {lo_x, lo_y};
    m_cell = static_cast<float>(cell);
    m_inv_cell = static_cast<float>(1.0 / cell);
    m_nx = static_cast<std::int32_t>(nx);
    m_ny = static_cast<std::int32_t>(ny);
    const std::size_t cells = static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);

    // Counting pass: each box counts in the cell of its lower-left corner. Boxes larger than
    // kLargeCells cells go to the side list and are given the past-the-end cell, which no
    // query reads. Locals keep the loop free of reloads after the side list's push_back.
    m_cell_start.assign(cells + 1, 0);
    m_box_cell.resize(n);
    std::uint32_t* count = m_cell_start.data();
    std::uint32_t* box_cell = m_box_cell.data();
    const float largest = kLargeCells * m_cell;
    const float inv = m_inv_cell;
    const float last_x = static_cast<float>(m_nx - 1);
    const float last_y = static_cast<float>(m_ny - 1);
    const std::uint32_t row = static_cast<std::uint32_t>(m_nx);
    float max_extent = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = max_x[i] - min_x[i];
        const float h = max_y[i] - min_y[i];
        std::uint32_t c = static_cast<std::uint32_t>(cells);
        if (w <= largest && h <= largest) {
            max_extent = std::max(max_extent, std::max(w, h));
            const float tx = std::min(std::max((min_x[i] - lo_x) * inv, 0.0f), last_x);
            const float ty = std::min(std::max((min_y[i] - lo_y) * inv, 0.0f), last_y);
            c = static_cast<std::uint32_t>(ty) * row + static_cast<std::uint32_t>(tx);
        } else {
            m_large.push_back(static_cast<std::uint32_t>(i));
        }
        box_cell[i] = c;
        ++count[c];
    }
    m_reach = max_extent + m_cell * 0.0625f;
    m_in_cells = Aabb{{lo_x, lo_y}, {hi_x + max_extent, hi_y + max_extent}};

    // Running totals: m_cell_start[c] becomes the end of cell c.
    for (std::size_t c = 1; c <= cells; ++c) count[c] += count[c - 1];

    // Filling pass, backwards, so that each end moves down to its cell's start and each cell
    // lists its boxes in insertion order. Afterwards m_cell_start[cells] is the number of boxes
    // in cells, the end of the last cell.
    m_cell_items.resize(n);
    std::uint32_t* items = m_cell_items.data();
    for (std::size_t i = n; i-- > 0;) items[--count[box_cell[i]]] = static_cast<std::uint32_t>(i);
}

}  // namespace fb
