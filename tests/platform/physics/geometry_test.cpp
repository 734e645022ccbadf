/*
 * Tests overlaps and ColliderShape first on placements worked out by hand, then against an
 * independent answer computed from the bare outlines. The table tests build shapes and poses with
 * short helpers and pass them to check, which asks each question in both argument orders. The
 * random test gives the same pose to overlaps and to place, and derives the expected result from
 * the placed points in double precision. Single shapes are also asked at many scales in changing
 * order, because an answer for one scale must not leak into the next. Placements too close to
 * touching are kept out, since rounding could decide them either way.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace fb {
namespace {

using Outline = std::vector<glm::vec2>;
constexpr float kPi = std::numbers::pi_v<float>;

// A side view of a fish, nose to the right, with a forked tail (two concave corners).
const Outline kFish = {{1.0f, 0.0f},   {0.6f, 0.35f},  {0.1f, 0.45f},  {-0.4f, 0.3f},
                       {-0.7f, 0.1f},  {-1.1f, 0.45f}, {-0.95f, 0.0f}, {-1.1f, -0.45f},
                       {-0.7f, -0.1f}, {-0.4f, -0.3f}, {0.1f, -0.4f},  {0.6f, -0.3f}};
// Open at the top: the slot [1, 2] x [1, 3] is inside the convex hull but not in the shape.
const Outline kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
// A right triangle, so that mirroring shows.
const Outline kWedge = {{0, 0}, {2, 0}, {0, 1}};

// The angle is in radians. A pose scales first, then turns, then moves, as place does below.
Pose2 at(float x, float y, float angle = 0.0f, glm::vec2 scale = {1.0f, 1.0f}) {
    return Pose2{{x, y}, angle, scale};
}
// Takes the radius first so that the offset can be left out; ColliderShape::circle wants them the
// other way round.
ColliderShape circle(float r, glm::vec2 offset = {0.0f, 0.0f}) {
    return ColliderShape::circle(offset, r);
}
// Takes half sizes, so box(0.5f, 0.5f) is a unit square centred on its origin.
ColliderShape box(float hw, float hh) {
    const Outline pts = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    return ColliderShape::polygon(pts);
}
ColliderShape poly(const Outline& pts) {
    return ColliderShape::polygon(pts);
}

struct OverlapCase {
    const char* name;
    ColliderShape a;
    Pose2 pa;
    ColliderShape b;
    Pose2 pb;
    bool expected;
};

void check(const std::vector<OverlapCase>& cases) {
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.pa, c.b, c.pb), c.expected) << c.name;
        // Overlap is symmetric, so swapping the arguments must not change the answer. It also puts
        // the circle of a mixed pair on either side.
        EXPECT_EQ(overlaps(c.b, c.pb, c.a, c.pa), c.expected) << c.name << " (swapped)";
    }
}

TEST(ColliderOverlap, CircleCircle) {
    // In the diagonal gap each axis differs by only 1.45, so the bounding boxes overlap, but the
    // centres are about 2.051 apart and the radii add up to 2. The larger-scale case uses the size
    // of -2.5: the radius becomes 0.5 * 2.5 = 1.25, and 1.25 + 0.5 reaches past 1.5, while a
    // factor of 0.1 would not.
    check({
        {"interpenetrating", circle(1), at(0, 0), circle(1), at(1.5f, 0), true},
        {"clear gap", circle(1), at(0, 0), circle(1), at(2.05f, 0), false},
        {"diagonal gap", circle(1), at(0, 0), circle(1), at(1.45f, 1.45f), false},
        {"one inside the other", circle(3), at(0, 0), circle(0.5f), at(1, 1), true},
        {"offset reaches", circle(0.5f, {1, 0}), at(0, 0), circle(0.5f), at(1.8f, 0), true},
        {"offset turned away", circle(0.5f, {1, 0}), at(0, 0, kPi), circle(0.5f), at(1.8f, 0),
         false},
        {"radius takes the larger scale", circle(0.5f), at(0, 0, 0, {0.1f, -2.5f}), circle(0.5f),
         at(1.5f, 0), true},
        {"offset is scaled", circle(0.2f, {1, 0}), at(0, 0, 0, {3, 1}), circle(0.2f), at(3, 0),
         true},
        {"offset mirrored", circle(0.2f, {1, 0}), at(0, 0, 0, {-1, 1}), circle(0.1f), at(1, 0),
         false},
        {"offset mirrored lands", circle(0.2f, {1, 0}), at(0, 0, 0, {-1, 1}), circle(0.1f),
         at(-1, 0), true},
        {"zero radius inside", circle(0), at(0.2f, 0.1f), circle(0.5f), at(0, 0), true},
        {"zero radius outside", circle(0), at(0.6f, 0), circle(0.5f), at(0, 0), false},
    });
}

TEST(ColliderOverlap, CirclePolygon) {
    // At x = 0 the fish's back is at y = 0.42, so a circle of 0.1 centred at 0.5 dips into it and
    // one at 0.6 does not. The deepest point of the fork is (-0.95, 0), which is 0.1 from the
    // circle's centre: a radius of 0.06 stays clear and 0.15 hits. The U's slot is 1 wide, so a
    // radius of 0.3 fits and 0.6 does not.
    check({
        {"inside the fish", circle(0.1f), at(0, 0), poly(kFish), at(0, 0), true},
        {"above the back", circle(0.1f), at(0, 0.6f), poly(kFish), at(0, 0), false},
        {"grazing the back", circle(0.1f), at(0, 0.5f), poly(kFish), at(0, 0), true},
        // The tail fork is inside the convex hull; the shape itself is not there.
        {"in the tail fork", circle(0.06f), at(-1.05f, 0), poly(kFish), at(0, 0), false},
        {"reaching into the fork", circle(0.15f), at(-1.05f, 0), poly(kFish), at(0, 0), true},
        {"in the U's slot", circle(0.3f), at(1.5f, 2), poly(kU), at(0, 0), false},
        {"wider than the slot", circle(0.6f), at(1.5f, 2), poly(kU), at(0, 0), true},
        {"fish moved away", circle(0.1f), at(0, 0), poly(kFish), at(5, 5), false},
        {"fish moved onto it", circle(0.1f), at(5, 5), poly(kFish), at(5.5f, 5), true},
    });
}

TEST(ColliderOverlap, PolygonPolygon) {
    // With the second fish at 2.05 its tail tips are at x = 0.95 and its fork at 1.10, so the
    // first nose at 1.0 lies between them without touching. At 1.9 the fork moves to 0.95 and the
    // nose enters the body. The small fish lies wholly within the U's arm, where no edges cross,
    // so containment alone has to count as overlap.
    check({
        {"boxes overlap", box(0.5f, 0.5f), at(0, 0), box(0.5f, 0.5f), at(0.9f, 0.3f), true},
        {"boxes apart", box(0.5f, 0.5f), at(0, 0), box(0.5f, 0.5f), at(1.1f, 0), false},
        {"box in the U's slot", box(0.3f, 0.3f), at(1.5f, 2), poly(kU), at(0, 0), false},
        {"box down to the U's floor", box(0.3f, 0.3f), at(1.5f, 1.2f), poly(kU), at(0, 0), true},
        // Nose pointing into the other fish's tail fork: the hulls overlap, the fish do not.
        {"nose in the fork", poly(kFish), at(0, 0), poly(kFish), at(2.05f, 0), false},
        {"nose past the fork", poly(kFish), at(0, 0), poly(kFish), at(1.9f, 0), true},
        {"fish inside the U's arm", poly(kFish), at(0.5f, 2, kPi / 2, {0.3f, 0.3f}), poly(kU),
         at(0, 0), true},
    });
}

TEST(ColliderOverlap, PoseTurnsScalesAndMirrors) {
    // Turned by 45 degrees, the unit square reaches 0.707 sideways instead of 0.5, so from 1.15 it
    // gets to 0.443 and passes the other square's side at 0.5. The bar turned down ends at 1.1 - 1
    // = 0.1, inside the circle of 0.2. The wedge cases probe a point near its long thin corner,
    // which a mirrored wedge leaves empty and fills on the opposite side.
    check({
        {"square", box(0.5f, 0.5f), at(1.15f, 0), box(0.5f, 0.5f), at(0, 0), false},
        {"square turned to a diamond", box(0.5f, 0.5f), at(1.15f, 0, kPi / 4), box(0.5f, 0.5f),
         at(0, 0), true},
        {"bar across", box(1, 0.1f), at(0, 1.1f), circle(0.2f), at(0, 0), false},
        {"bar turned down", box(1, 0.1f), at(0, 1.1f, -kPi / 2), circle(0.2f), at(0, 0), true},
        {"box too small", box(0.5f, 0.5f), at(2, 0), circle(0.5f), at(0, 0), false},
        {"box stretched wide", box(0.5f, 0.5f), at(2, 0, 0, {4, 1}), circle(0.5f), at(0, 0), true},
        {"box stretched tall", box(0.5f, 0.5f), at(2, 0, 0, {1, 4}), circle(0.5f), at(0, 0), false},
        {"wedge", poly(kWedge), at(0, 0), circle(0.1f), at(1.5f, 0.2f), true},
        {"wedge mirrored left", poly(kWedge), at(0, 0, 0, {-1, 1}), circle(0.1f), at(1.5f, 0.2f),
         false},
        {"wedge mirrored left, hit", poly(kWedge), at(0, 0, 0, {-1, 1}), circle(0.1f),
         at(-1.5f, 0.2f), true},
        {"wedge mirrored down", poly(kWedge), at(0, 0, 0, {1, -1}), circle(0.1f), at(1.5f, 0.2f),
         false},
        {"wedge mirrored down, hit", poly(kWedge), at(0, 0, 0, {1, -1}), circle(0.1f),
         at(1.5f, -0.2f), true},
        // Mirror first, then turn: (x, y) -> (-x, y) -> (-y, -x).
        {"mirrored then turned", poly(kWedge), at(0, 0, kPi / 2, {-1, 1}), circle(0.1f),
         at(-0.2f, -1.5f), true},
        {"not turned then mirrored", poly(kWedge), at(0, 0, kPi / 2, {-1, 1}), circle(0.1f),
         at(0.2f, 1.5f), false},
    });
}

TEST(ColliderOverlap, DegenerateScalesDoNotFail) {
    const ColliderShape fish = poly(kFish);
    const ColliderShape ring = circle(0.3f);
    // Just large enough to enclose the unscaled fish, whose farthest corner (-1.1, 0.45) is about
    // 1.188 from the origin.
    const ColliderShape big = circle(1.2f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Shrunk shapes stay inside their hull: they still meet a circle around it, never a
    // circle far away.
    const std::vector<glm::vec2> scales = {
        {1e-2f, 1e-2f},   {3e-3f, 3e-3f}, {1e-3f, 1e-3f}, {1e-4f, 1e-4f},    {1e-9f, 1e-9f},
        {1e-30f, 1e-30f}, {0, 0},         {1, 1e-4f},     {1e-4f, 1},        {1, 0},
        {0, 1},           {-1e-4f, 2},    {2e-3f, -0.1f}, {-0.004f, -0.004f}};
    for (const glm::vec2 s : scales) {
        SCOPED_TRACE("scale " + std::to_string(s.x) + ", " + std::to_string(s.y));
        for (const ColliderShape* shape : {&fish, &ring}) {
            // The slight turn keeps a shape flattened along one axis from lining up with the world
            // axes.
            const Pose2 pose = at(0, 0, 0.3f, s);
            const Aabb b = shape->world_aabb(pose);
            // A box shrunk to a line or a point is still valid; only the non-finite placements
            // below give an invalid one.
            EXPECT_TRUE(b.is_valid());
            EXPECT_TRUE(overlaps(*shape, pose, big, at(0, 0)));
            // The big circle's near edge is at 3 - 1.2 = 1.8, beyond the reach of the shapes at
            // these scales.
            EXPECT_FALSE(overlaps(*shape, pose, big, at(3, 0)));
            EXPECT_FALSE(overlaps(*shape, pose, fish, at(5, 5)));
        }
    }
    // A fish flattened to nothing across is still a line along its height.
    EXPECT_TRUE(overlaps(fish, at(0, 0, 0, {0, 1}), circle(0.05f), at(0, 0.3f)));
    // The flattened fish lies on x = 0, and the circle at 0.1 with radius 0.05 stops at 0.05.
    EXPECT_FALSE(overlaps(fish, at(0, 0, 0, {0, 1}), circle(0.05f), at(0.1f, 0)));

    // Non-finite placements overlap nothing and have an empty box.
    for (const Pose2& bad : {at(nan, 0), at(0, inf), at(0, 0, nan), at(0, 0, 0, {nan, 1}),
                             at(0, 0, 0, {inf, inf}), at(0, 0, 0, {3e38f, 3e38f})}) {
        // The last scale is finite in itself, but the fish is 2.1 wide, and 2.1 * 3e38 is more
        // than a float can hold.
        EXPECT_FALSE(overlaps(fish, bad, big, at(0, 0)));
        EXPECT_FALSE(overlaps(ring, bad, fish, at(0, 0)));
        EXPECT_FALSE(fish.world_aabb(bad).is_valid());
    }
}

TEST(ColliderOverlap, ChangingScaleRebuildsThePieces) {
    // The nose (x = 1 at scale 1) reaches the circle's edge (x = 1.2) at scale 1.2.
    const ColliderShape fish = poly(kFish);
    // Centred at 1.3, it starts at x = 1.2, which the nose passes only when the scale is above
    // 1.2.
    const ColliderShape crumb = circle(0.1f);
    std::vector<float> scales;
    // Going up and then down again reaches the same scales from a smaller and from a larger
    // neighbour, so pieces left from either side would show.
    for (int i = 0; i <= 10; ++i) scales.push_back(1.0f + 0.05f * static_cast<float>(i));
    for (int i = 10; i >= 0; --i) scales.push_back(1.0f + 0.05f * static_cast<float>(i));
    for (const float s : scales) {
        // At 1.2 the nose just touches the circle, and rounding could give either answer.
        if (std::abs(s - 1.2f) < 0.01f) continue;
        EXPECT_EQ(overlaps(fish, at(0, 0, 0, {s, s}), crumb, at(1.3f, 0)), s > 1.2f) << s;
        // Asking about another scale in between must not leave the wrong pieces behind.
        EXPECT_TRUE(fish.world_aabb(at(0, 0, 0, {2, 2})).is_valid());
    }
    // Only the height changes: the back (y = 0.45 at scale 1) rises past the circle at 1.0.
    EXPECT_FALSE(overlaps(fish, at(0, 0), crumb, at(0, 1)));
    // Tripled in height, the back at x = 0 rises from 0.42 to 1.26, past the circle's centre at 1.
    // The next line returns to the old height with the width unchanged, so pieces reused on the
    // strength of the x scale alone would give the wrong answer.
    EXPECT_TRUE(overlaps(fish, at(0, 0, 0, {1, 3}), crumb, at(0, 1)));
    EXPECT_FALSE(overlaps(fish, at(0, 0, 0, {1, 1}), crumb, at(0, 1)));
    // A copy keeps the outline, not the other shape's pieces.
    ColliderShape copy = fish;
    // The copy is asked at 1.5 and the original right after at 1.0; each has to answer for its own
    // scale.
    EXPECT_TRUE(overlaps(copy, at(0, 0, 0, {1.5f, 1.5f}), crumb, at(1.3f, 0)));
    EXPECT_FALSE(overlaps(fish, at(0, 0), crumb, at(1.3f, 0)));
    // One shape against itself at two scales.
    EXPECT_TRUE(overlaps(fish, at(0, 0), fish, at(2.5f, 0, 0, {2, 2})));
    // At half size the second fish starts at 2.5 - 0.55 = 1.95, clear of the nose at 1.0. The same
    // object is passed for both sides, so the pieces for one scale must remain usable while the
    // other scale is handled.
    EXPECT_FALSE(overlaps(fish, at(0, 0), fish, at(2.5f, 0, 0, {0.5f, 0.5f})));
    // Copies share the sizes built lately: a school at more sizes than are shared, asked in
    // turn, each copy against another, still answers for its own size.
    std::vector<ColliderShape> school(12, fish);
    // From the second round on, each size is asked for again after the eleven others have had
    // their turn.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < school.size(); ++i) {
            // The sizes run from 1.0 to 1.495. The nearest to the critical 1.2 are 1.18 and 1.225,
            // so none of them just touches the circle.
            const float s = 1.0f + 0.045f * static_cast<float>(i);  // nose at x = s
            EXPECT_EQ(overlaps(school[i], at(0, 0, 0, {s, s}), crumb, at(1.3f, 0)), s > 1.2f)
                << "copy " << i;
            // Nose to nose with another copy at its own size: apart, then overlapping.
            const std::size_t j = (i + 5) % school.size();
            // An offset of 5 among 12 copies never pairs a copy with itself, and the two sizes
            // always differ.
            const float t = 1.0f + 0.045f * static_cast<float>(j);
            const ColliderShape& other = school[j];
            // The other copy is turned by half a circle, so its nose points back at x = position -
            // t. Placed at s + t + 0.1 it leaves a gap of 0.1 between the noses, and at s + t -
            // 0.3 they overlap by 0.3.
            EXPECT_FALSE(
                overlaps(school[i], at(0, 0, 0, {s, s}), other, at(s + t + 0.1f, 0, kPi, {t, t})))
                << "copy " << i;
            EXPECT_TRUE(
                overlaps(school[i], at(0, 0, 0, {s, s}), other, at(s + t - 0.3f, 0, kPi, {t, t})))
                << "copy " << i;
        }
}

TEST(ColliderShapeTest, WorldAabb) {
    // In the first case the offset (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10,
    // 2). The radius grows by the larger factor to 1, which gives x from 9 to 11 and y from 1 to
    // 3. The fish at zero scale collapses to the single point of its position.
    const struct {
        const char* name;
        ColliderShape shape;
        Pose2 pose;
        Aabb expected;
    } cases[] = {
        {"circle: offset scaled, then turned",
         circle(0.5f, {1, 0}),
         at(10, 0, kPi / 2, {2, 1}),
         {{9, 1}, {11, 3}}},
        {"box turned", box(1, 0.5f), at(0, 0, kPi / 2), {{-0.5f, -1}, {0.5f, 1}}},
        {"wedge mirrored", poly(kWedge), at(5, 5, 0, {-1, 1}), {{3, 5}, {5, 6}}},
        {"fish at zero scale", poly(kFish), at(3, 4, 1, {0, 0}), {{3, 4}, {3, 4}}},
        {"fish", poly(kFish), at(0, 0), {{-1.1f, -0.45f}, {1, 0.45f}}},
    };
    for (const auto& c : cases) {
        const Aabb b = c.shape.world_aabb(c.pose);
        // A float quarter turn is not exact, so the bounds are compared with a small tolerance.
        EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f) << c.name;
        EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f) << c.name;
        EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f) << c.name;
        EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f) << c.name;
    }
}

// Negative and non-finite values are refused. A radius of zero is not among them: the circle tests
// above use it as a point.
TEST(ColliderShapeTest, RejectsBadCircles) {
    EXPECT_THROW(ColliderShape::circle({0, 0}, -1.0f), GeometryError);
    EXPECT_THROW(ColliderShape::circle({0, 0}, std::nanf("")), GeometryError);
    EXPECT_THROW(ColliderShape::circle({std::numeric_limits<float>::infinity(), 0}, 1.0f),
                 GeometryError);
    // An outline that cannot be a polygon fails already when the shape is made, with the same
    // error type.
    EXPECT_THROW(ColliderShape::polygon(Outline{{0, 0}, {1, 1}}), GeometryError);
}

// Exact answers for the outline itself, to compare the pieces against at random poses.
using DOutline = std::vector<glm::dvec2>;

// Repeats the pose in double precision without going through ColliderShape, so that a mistake
// there cannot hide in the expected answer as well.
DOutline place(const Outline& pts, const Pose2& pose) {
    const double c = std::cos(static_cast<double>(pose.angle_rad));
    const double s = std::sin(static_cast<double>(pose.angle_rad));
    DOutline out;
    for (const glm::vec2 p : pts) {
        // The scale comes before the turn. With uneven or negative factors the other order would
        // give a different shape.
        const glm::dvec2 q = glm::dvec2(p) * glm::dvec2(pose.scale);
        out.emplace_back(c * q.x - s * q.y + pose.position.x, s * q.x + c * q.y + pose.position.y);
    }
    return out;
}

// Counts the edges crossed by a ray going right from p; an odd number means inside. From (1.5, 2)
// in the unscaled U the ray meets the edges at x = 2 and x = 3, so the slot is outside. From (0.5,
// 2) it also meets x = 1, three in all, which is inside.
bool inside(const DOutline& poly, glm::dvec2 p) {
    bool in = false;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::dvec2 a = poly[i];
        const glm::dvec2 b = poly[j];
        // Testing one end with > against the other counts a corner lying on the ray only once and
        // skips level edges, so the division never sees b.y equal to a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The clamp holds the nearest point between the two ends. The ends must differ, since the division
// is by the squared length of the segment.
double point_segment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
    return glm::length(p - (a + t * ab));
}

// The distance is to the nearest edge and has no sign, so callers need inside to tell which side p
// is on.
double boundary_distance(const DOutline& poly, glm::dvec2 p) {
    double d = 1e30;
    for (std::size_t i = 0; i < poly.size(); ++i)
        d = std::min(d, point_segment(p, poly[i], poly[(i + 1) % poly.size()]));
    return d;
}

// Distance between the outlines (0 when they cross), and whether the shapes overlap.
std::pair<double, bool> exact_polygons(const DOutline& a, const DOutline& b) {
    double d = 1e30;
    // When two outlines do not cross, their closest points include a corner of one of them, so
    // measuring corners against edges in both directions finds the true distance.
    for (const glm::dvec2 p : a) d = std::min(d, boundary_distance(b, p));
    for (const glm::dvec2 p : b) d = std::min(d, boundary_distance(a, p));
    // Positive when r lies to the left of the line from p to q.
    auto o = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    bool crossing = false;
    for (std::size_t i = 0; i < a.size() && !crossing; ++i) {
        const glm::dvec2 p = a[i], q = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size() && !crossing; ++j) {
            const glm::dvec2 r = b[j], s = b[(j + 1) % b.size()];
            // Two edges cross when each has its ends on different sides of the other.
            crossing = (o(p, q, r) > 0) != (o(p, q, s) > 0) && (o(r, s, p) > 0) != (o(r, s, q) > 0);
        }
    }
    // Without a crossing, one polygon is either wholly inside the other or wholly outside it, so
    // testing a single corner of each is enough.
    return {crossing ? 0.0 : d, crossing || inside(b, a[0]) || inside(a, b[0])};
}

TEST(ColliderOverlap, AgreesWithTheOutlineAtRandomPoses) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    std::uniform_real_distribution<float> size(0.3f, 2.0f);
    std::bernoulli_distribution flip(0.3);
    auto random_pose = [&] {
        glm::vec2 s{size(rng), size(rng)};
        // Each axis is mirrored on its own in about three of ten draws, so plain, singly mirrored
        // and doubly mirrored poses can all occur.
        if (flip(rng)) s.x = -s.x;
        if (flip(rng)) s.y = -s.y;
        return at(pos(rng), pos(rng), angle(rng), s);
    };
    const ColliderShape fish = poly(kFish);
    const ColliderShape u = poly(kU);
    int checked_circles = 0;
    int checked_polygons = 0;
    for (int round = 0; round < 400; ++round) {
        const Pose2 pf = random_pose();
        const DOutline placed = place(kFish, pf);

        const glm::dvec2 centre{pos(rng), pos(rng)};
        const double r = size(rng) * 0.3;
        // Negative when the circle reaches the outline. The value says nothing about a centre
        // inside the fish, so that is checked separately.
        const double gap = boundary_distance(placed, centre) - r;
        const bool in = inside(placed, centre);
        // With its centre inside, the circle overlaps whatever the gap is. Outside, a gap within
        // 1e-3 of zero is skipped as too close to call.
        if (in || std::abs(gap) > 1e-3) {
            ++checked_circles;
            const Pose2 pc = at(static_cast<float>(centre.x), static_cast<float>(centre.y));
            EXPECT_EQ(overlaps(fish, pf, circle(static_cast<float>(r)), pc), in || gap < 0.0)
                << "round " << round;
        }

        const Pose2 pu = random_pose();
        // The U is 3 wide against the fish's 2.1, and halving it brings the two to similar sizes.
        const Pose2 pu_small = at(pu.position.x, pu.position.y, pu.angle_rad, pu.scale * 0.5f);
        const auto [distance, expected] = exact_polygons(placed, place(kU, pu_small));
        // Real overlaps are compared however slight they are; only misses closer than 1e-3 are
        // left out.
        if (expected || distance > 1e-3) {
            ++checked_polygons;
            EXPECT_EQ(overlaps(fish, pf, u, pu_small), expected) << "round " << round;
        }
    }
    // Guards against the skips emptying the test: more than 300 of the 400 rounds must really have
    // been compared for each kind.
    EXPECT_GT(checked_circles, 300);
    EXPECT_GT(checked_polygons, 300);
}

}  // namespace
}  // namespace fb
