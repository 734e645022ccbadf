/*
 * Checks the grid's box queries against a plain loop over the same boxes, using random data with a
 * fixed seed. One grid per configuration is cleared, refilled and queried through a callback that
 * collects ids, which are sorted before comparison because the order of reporting is not part of
 * the check. A second test feeds in empty, inverted and non-finite boxes and expects them to be
 * dropped on insertion and to find nothing as queries.
 */
#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fb {
namespace {

struct Item {
    std::uint32_t id;
    Aabb box;
};

// Small and large boxes, points, a few far-flung ones and some boxes that span many cells.
std::vector<Item> random_items(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> pos(-10.0f, 10.0f);
    std::uniform_real_distribution<float> size(0.0f, 1.5f);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p{pos(rng), pos(rng)};
        glm::vec2 s{size(rng), size(rng)};
        const int k = kind(rng);
        if (k == 0) s = {0, 0};
        // Up to 18 units a side, so with cells of 0.05 one box can span some 360 cells along an
        // axis.
        if (k == 1) s *= 12.0f;
        glm::vec2 offset{0, 0};
        // Moves about one box in twenty as far as 3000 units out on each axis, stretching the
        // bounds of the data far beyond the queried area.
        if (k == 2) offset = {pos(rng) * 300.0f, pos(rng) * 300.0f};
        // Ids start at 1000 and step by 7, so an item's id differs from its position and a grid
        // that reported positions would fail.
        items.push_back({static_cast<std::uint32_t>(1000 + 7 * i), {p + offset, p + offset + s}});
    }
    return items;
}

// The reference answer: tests each box directly and returns the ids in ascending order, ready to
// compare with a sorted query result.
std::vector<std::uint32_t> brute_force(const std::vector<Item>& items, const Aabb& q) {
    std::vector<std::uint32_t> out;
    for (const Item& it : items)
        if (overlaps(it.box, q)) out.push_back(it.id);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SpatialGrid, QueriesAgreeWithBruteForce) {
    const struct {
        const char* name;
        float cell;
        std::uint32_t linear_queries;
    } configs[] = {
        {"cell from the data, index at once", 0.0f, 0},
        {"cell from the data, first queries by scan", 0.0f, SpatialGrid::kDefaultLinearQueries},
        {"fine cells: boxes span many", 0.05f, 0},
        {"coarse cells", 7.0f, 0},
    };
    // Items and queries draw from this one generator, so an added or removed draw changes all the
    // cases after it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-12.0f, 12.0f);
    std::uniform_real_distribution<float> size(0.0f, 4.0f);
    for (const auto& config : configs) {
        SCOPED_TRACE(config.name);
        SpatialGrid grid(config.cell, config.linear_queries);
        // Several steps on the same grid: it is cleared and refilled each time.
        for (int step = 0; step < 5; ++step) {
            const std::vector<Item> items = random_items(rng, 50 + 300 * step);
            grid.clear();
            for (const Item& it : items) grid.insert(it.id, it.box);
            for (int q = 0; q < 40; ++q) {
                const glm::vec2 p{pos(rng), pos(rng)};
                const Aabb query{p, p + glm::vec2{size(rng), size(rng)}};
                std::vector<std::uint32_t> got;
                grid.query(query, [&](std::uint32_t id) { got.push_back(id); });
                std::sort(got.begin(), got.end());
                // Equal ids are neighbours only after the sort. A box lying in several cells must
                // still be reported once.
                EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end())
                    << "an id came twice";
                EXPECT_EQ(got, brute_force(items, query)) << "step " << step << " query " << q;
            }
            // A query covering everything, including the far-flung boxes.
            const Aabb all{{-1e5f, -1e5f}, {1e5f, 1e5f}};
            std::size_t count = 0;
            grid.query(all, [&](std::uint32_t) { ++count; });
            EXPECT_EQ(count, items.size());
        }
    }
}

TEST(SpatialGrid, EmptyAndBrokenBoxesAreNeverReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // With 4, the six repeated queries below outlast the initial scans, so both ways of answering
    // are exercised.
    for (const std::uint32_t linear : {0u, 4u}) {
        SpatialGrid grid(0.0f, linear);
        // Collects across all queries of this pass, so a stray id from any of them breaks the
        // final comparison.
        std::vector<std::uint32_t> got;
        auto collect = [&](std::uint32_t id) { got.push_back(id); };
        grid.query({{0, 0}, {1, 1}}, collect);  // nothing inserted yet
        grid.insert(1, Aabb::empty());
        grid.insert(2, {{nan, 0}, {1, 1}});
        grid.insert(3, {{0, 0}, {inf, 1}});
        grid.insert(4, {{1, 1}, {0, 0}});
        grid.insert(5, {{0.5f, 0.5f}, {0.5f, 0.5f}});  // a point is a box
        grid.insert(6, {{1, 0}, {2, 1}});              // touches the query's edge
        for (int i = 0; i < 6; ++i) grid.query({{0, 0}, {1, 1}}, collect);
        grid.query({{nan, 0}, {1, 1}}, collect);
        grid.query({{1, 1}, {0, 0}}, collect);
        std::sort(got.begin(), got.end());
        // Six queries times two valid boxes gives twelve ids; the empty grid and the two broken
        // queries add none.
        EXPECT_EQ(got, (std::vector<std::uint32_t>{5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6}))
            << "linear queries " << linear;
        EXPECT_EQ(grid.size(), 2u);
    }
}

}  // namespace
}  // namespace fb
