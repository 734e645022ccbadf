// broadphase_bench: the trigger physics' broadphase and overlap test.
//
// Broadphase workload: N circles of radius 0.5 at random spots in a 20 x 20 square, each moving
// a little per step (0.5 to 2 units per second at 50 steps per second, bouncing off the walls).
// Every step the structure is refilled (or updated) from the new positions and then asked with
// Q boxes the size of the player fish (1.5 x 1), centred on the first Q circles. Counters:
// "check" is the number of ids reported in the first 50 (untimed) steps and must be equal
// across variants, "hits" the mean number per timed step, "allocs" the mean number of heap
// allocations per timed step.
//
//   Grid/N/Q          SpatialGrid as used by the physics (the first queries of a step scan
//                     every box, later ones build and use the cell index)
//   GridIndexed/N/Q   SpatialGrid that builds its cell index for the first query
//   Scan/N/Q          SpatialGrid that never builds its index (every query tests every box)
//   TreeMove/N/Q      Box2D's b2DynamicTree, proxies moved each step (fat boxes, incremental)
//   TreeRebuild/N/Q   b2DynamicTree, every proxy destroyed and created again each step
//   MotionOnly/N      moving the circles and making their boxes, the part common to all
//
// Overlap: one ColliderShape pair per call, cycling through 256 precomputed placements of
// which about half overlap.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "platform/physics/geometry.h"
#include "platform/physics/spatial_grid.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

// Counts heap allocations, to show that a step allocates nothing after warm-up. Kept out of
// line: once inlined, GCC pairs the free() below with `new` and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using fb::Aabb;

constexpr float kWorld = 20.0f;
constexpr float kRadius = 0.5f;
constexpr float kStep = 0.02f;
const glm::vec2 kQueryHalf{0.75f, 0.5f};

struct Swarm {
    std::vector<glm::vec2> pos;
    std::vector<glm::vec2> vel;

    explicit Swarm(int n) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> where(0.0f, kWorld);
        std::uniform_real_distribution<float> speed(0.5f, 2.0f);
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        for (int i = 0; i < n; ++i) {
            pos.emplace_back(where(rng), where(rng));
            const float a = heading(rng);
            vel.push_back(speed(rng) * glm::vec2(std::cos(a), std::sin(a)));
        }
    }

    void step() {
        for (std::size_t i = 0; i < pos.size(); ++i) {
            glm::vec2& p = pos[i];
            glm::vec2& v = vel[i];
            p += v * kStep;
            if (p.x < 0.0f || p.x > kWorld) v.x = -v.x;
            if (p.y < 0.0f || p.y > kWorld) v.y = -v.y;
        }
    }

    Aabb box(std::size_t i) const { return Aabb{pos[i] - kRadius, pos[i] + kRadius}; }
    Aabb query(std::size_t q) const { return Aabb{pos[q] - kQueryHalf, pos[q] + kQueryHalf}; }
};

// Runs the first 50 steps untimed (their hits, summed, must be equal across variants: the
// "check" counter), then times steps and counts heap allocations per step.
template <class Step>
void time_steps(benchmark::State& state, Step&& one_step) {
    std::uint64_t check = 0;
    for (int i = 0; i < 50; ++i) check += one_step();
    const std::uint64_t allocations_before = g_allocations.load();
    std::uint64_t hits = 0;
    for (auto _ : state) hits += one_step();
    const double steps = static_cast<double>(state.iterations());
    state.counters["check"] = static_cast<double>(check);
    state.counters["hits"] = static_cast<double>(hits) / steps;
    state.counters["allocs"] =
        static_cast<double>(g_allocations.load() - allocations_before) / steps;
}

void run_grid(benchmark::State& state, std::uint32_t linear_queries) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t queries = static_cast<std::size_t>(state.range(1));
    Swarm swarm(n);
    fb::SpatialGrid grid(0.0f, linear_queries);
    time_steps(state, [&] {
        swarm.step();
        grid.clear();
        for (std::size_t i = 0; i < swarm.pos.size(); ++i)
            grid.insert(static_cast<std::uint32_t>(i), swarm.box(i));
        std::uint64_t hits = 0;
        for (std::size_t q = 0; q < queries; ++q)
            grid.query(swarm.query(q), [&](std::uint32_t) { ++hits; });
        return hits;
    });
}

void Grid(benchmark::State& state) {
    run_grid(state, fb::SpatialGrid::kDefaultLinearQueries);
}
void GridIndexed(benchmark::State& state) {
    run_grid(state, 0);
}
void Scan(benchmark::State& state) {
    run_grid(state, std::numeric_limits<std::uint32_t>::max());
}

b2AABB to_b2(const Aabb& b) {
    b2AABB out;
    out.lowerBound = b2Vec2(b.min.x, b.min.y);
    out.upperBound = b2Vec2(b.max.x, b.max.y);
    return out;
}

// The tree's boxes are fattened; the callback tests the true box, as a broadphase must.
struct TreeQuery {
    const b2DynamicTree* tree = nullptr;
    const std::vector<Aabb>* boxes = nullptr;
    Aabb box;
    std::uint64_t hits = 0;

    bool QueryCallback(int32 proxy) {
        const auto i = reinterpret_cast<std::uintptr_t>(tree->GetUserData(proxy));
        if (fb::overlaps((*boxes)[i], box)) ++hits;
        return true;
    }
};

void run_tree(benchmark::State& state, bool rebuild) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t queries = static_cast<std::size_t>(state.range(1));
    Swarm swarm(n);
    b2DynamicTree tree;
    std::vector<Aabb> boxes(swarm.pos.size());
    std::vector<int32> proxies(swarm.pos.size());
    for (std::size_t i = 0; i < swarm.pos.size(); ++i) {
        boxes[i] = swarm.box(i);
        proxies[i] = tree.CreateProxy(to_b2(boxes[i]), reinterpret_cast<void*>(i));
    }
    TreeQuery callback;
    callback.tree = &tree;
    callback.boxes = &boxes;
    time_steps(state, [&] {
        swarm.step();
        for (std::size_t i = 0; i < swarm.pos.size(); ++i) {
            const Aabb b = swarm.box(i);
            if (rebuild) {
                tree.DestroyProxy(proxies[i]);
                proxies[i] = tree.CreateProxy(to_b2(b), reinterpret_cast<void*>(i));
            } else {
                const glm::vec2 d = b.min - boxes[i].min;
                tree.MoveProxy(proxies[i], to_b2(b), b2Vec2(d.x, d.y));
            }
            boxes[i] = b;
        }
        callback.hits = 0;
        for (std::size_t q = 0; q < queries; ++q) {
            callback.box = swarm.query(q);
            tree.Query(&callback, to_b2(callback.box));
        }
        return callback.hits;
    });
}

void TreeMove(benchmark::State& state) {
    run_tree(state, false);
}
void TreeRebuild(benchmark::State& state) {
    run_tree(state, true);
}

void MotionOnly(benchmark::State& state) {
    Swarm swarm(static_cast<int>(state.range(0)));
    std::vector<Aabb> boxes(swarm.pos.size());
    for (auto _ : state) {
        swarm.step();
        for (std::size_t i = 0; i < swarm.pos.size(); ++i) boxes[i] = swarm.box(i);
        benchmark::DoNotOptimize(boxes.data());
        benchmark::ClobberMemory();
    }
}

void broadphase_args(benchmark::internal::Benchmark* b) {
    for (const int n : {120, 1000, 10000})
        for (const int q : {1, 5, 20, 50}) b->Args({n, q});
}

BENCHMARK(Grid)->Apply(broadphase_args);
BENCHMARK(GridIndexed)->Apply(broadphase_args);
BENCHMARK(Scan)->Apply(broadphase_args);
BENCHMARK(TreeMove)->Apply(broadphase_args);
BENCHMARK(TreeRebuild)->Apply(broadphase_args);
BENCHMARK(MotionOnly)->Arg(120)->Arg(1000)->Arg(10000);

// ---- overlap test ----------------------------------------------------------------------------

// A side view of a fish, nose to the right, with a forked tail: 12 points, concave.
const std::vector<glm::vec2> kFish = {
    {1.0f, 0.0f},   {0.6f, 0.35f},   {0.1f, 0.45f},  {-0.4f, 0.3f},  {-0.7f, 0.1f}, {-1.1f, 0.45f},
    {-0.95f, 0.0f}, {-1.1f, -0.45f}, {-0.7f, -0.1f}, {-0.4f, -0.3f}, {0.1f, -0.4f}, {0.6f, -0.3f}};

std::vector<fb::Pose2> placements(bool growing) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> where(-1.6f, 1.6f);
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    std::vector<fb::Pose2> out;
    for (int i = 0; i < 256; ++i) {
        const float s = growing ? 1.0f + 0.001f * static_cast<float>(i) : 1.0f;
        out.push_back(fb::Pose2{{where(rng), where(rng)}, angle(rng), {s, s}});
    }
    return out;
}

void run_overlap(benchmark::State& state, const fb::ColliderShape& a, const fb::ColliderShape& b,
                 bool growing) {
    const std::vector<fb::Pose2> poses = placements(growing);
    const fb::Pose2 origin{};
    std::size_t i = 0;
    std::uint64_t hits = 0;
    for (auto _ : state) {
        hits += fb::overlaps(a, poses[i], b, origin) ? 1 : 0;
        i = (i + 1) & 255;
    }
    state.counters["overlap share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void OverlapCircleCircle(benchmark::State& state) {
    const fb::ColliderShape a = fb::ColliderShape::circle({0.0f, 0.0f}, 0.5f);
    const fb::ColliderShape b = fb::ColliderShape::circle({0.1f, 0.0f}, 0.6f);
    run_overlap(state, a, b, false);
}

void OverlapCirclePolygon(benchmark::State& state) {
    const fb::ColliderShape a = fb::ColliderShape::circle({0.0f, 0.0f}, 0.5f);
    const fb::ColliderShape b = fb::ColliderShape::polygon(kFish);
    run_overlap(state, a, b, false);
}

// The fish's scale changes at every call, so its pieces are rebuilt every time.
void OverlapCirclePolygonGrowing(benchmark::State& state) {
    const fb::ColliderShape a = fb::ColliderShape::polygon(kFish);
    const fb::ColliderShape b = fb::ColliderShape::circle({0.0f, 0.0f}, 0.5f);
    run_overlap(state, a, b, true);
}

void OverlapPolygonPolygon(benchmark::State& state) {
    const fb::ColliderShape a = fb::ColliderShape::polygon(kFish);
    const fb::ColliderShape b = fb::ColliderShape::polygon(kFish);
    run_overlap(state, a, b, false);
}

void WorldAabbPolygon(benchmark::State& state) {
    const fb::ColliderShape fish = fb::ColliderShape::polygon(kFish);
    const std::vector<fb::Pose2> poses = placements(false);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fish.world_aabb(poses[i]));
        i = (i + 1) & 255;
    }
}

BENCHMARK(OverlapCircleCircle);
BENCHMARK(OverlapCirclePolygon);
BENCHMARK(OverlapCirclePolygonGrowing);
BENCHMARK(OverlapPolygonPolygon);
BENCHMARK(WorldAabbPolygon);

}  // namespace

BENCHMARK_MAIN();
