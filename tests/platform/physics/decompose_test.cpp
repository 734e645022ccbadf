/*
 * Checks decompose_convex by the properties its pieces must have, so the tests do not depend on
 * where the cuts fall. Fixed, regular and random outlines go through expect_valid_pieces, which
 * looks at each piece's corners, offers the piece to Box2D, compares it with the pieces before it
 * and adds up the areas. Two further tests cover the cleaning of redundant points and the errors
 * for outlines that form no polygon. The helpers widen the float points to double, so that their
 * own rounding stays well below the tolerances.
 */
#include "platform/physics/decompose.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace fb {
namespace {

using Outline = std::vector<glm::vec2>;

// Positive when b points to the left of a, which is how the checks below recognise a
// counter-clockwise turn.
double cross(glm::dvec2 a, glm::dvec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise outlines and negative for clockwise ones. For the
// square (0, 0), (2, 0), (2, 2), (0, 2) the terms are 0, 4, 4 and 0, which gives 4; reversed, it
// gives -4.
double signed_area(const Outline& pts) {
    double twice = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const glm::dvec2 a = pts[i];
        const glm::dvec2 b = pts[(i + 1) % pts.size()];
        twice += cross(a, b);
    }
    return 0.5 * twice;
}

// Convex pieces whose interiors overlap have no separating axis among their edge normals.
bool interiors_overlap(const Outline& a, const Outline& b) {
    // Both polygons must offer their edges, since the only separating direction may belong to
    // either of them.
    for (const Outline* poly : {&a, &b}) {
        const Outline& p = *poly;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const glm::dvec2 e = glm::dvec2(p[(i + 1) % p.size()]) - glm::dvec2(p[i]);
            // The normal is left unnormalised, so projections on it grow with the edge length and
            // the slack below has to be scaled by the same length.
            const glm::dvec2 axis{e.y, -e.x};
            double amin = 1e30, amax = -1e30, bmin = 1e30, bmax = -1e30;
            for (const glm::vec2 v : a) {
                const double d = glm::dot(axis, glm::dvec2(v));
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const glm::vec2 v : b) {
                const double d = glm::dot(axis, glm::dvec2(v));
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            // Neighbouring pieces share an edge, where one range ends just as the other begins.
            // The slack lets rounding there still count as separated.
            const double slack = 1e-6 * glm::length(axis);
            if (amax <= bmin + slack || bmax <= amin + slack) return false;
        }
    }
    return true;
}

// Everything the overlap test relies on, checked for one decomposition.
void expect_valid_pieces(const Outline& outline, const std::vector<Outline>& pieces) {
    double total = 0.0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Outline& piece = pieces[k];
        SCOPED_TRACE("piece " + std::to_string(k));
        // A failed ASSERT leaves this function, so the remaining pieces and the area check are
        // skipped for that outline while the calling test goes on.
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(piece.size(), static_cast<std::size_t>(b2_maxPolygonVertices));
        const std::size_t n = piece.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i
            // = 0.
            const glm::dvec2 a = piece[(i + n - 1) % n];
            const glm::dvec2 b = piece[i];
            const glm::dvec2 c = piece[(i + 1) % n];
            // Strictly convex and counter-clockwise: no straight corner, no repeated point.
            EXPECT_GT(cross(b - a, c - b), 1e-7 * glm::length(b - a) * glm::length(c - b))
                << "corner " << i;
            // Made of the outline's own points.
            EXPECT_NE(std::find(outline.begin(), outline.end(), piece[i]), outline.end());
        }
        // Box2D takes the piece as it is: no welding, nothing dropped from its hull.
        std::vector<b2Vec2> v;
        for (const glm::vec2 p : piece) v.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int32>(v.size()));
        EXPECT_EQ(shape.m_count, static_cast<int32>(n));
        // The signed area is used on purpose: a clockwise piece would lower the sum.
        total += signed_area(piece);
        // Comparing only with earlier pieces visits each pair once.
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_FALSE(interiors_overlap(piece, pieces[j])) << "with piece " << j;
    }
    // The outline may be clockwise, hence the absolute value. An overlap could make up for a gap
    // in this sum, which is why the pieces are also compared in pairs.
    EXPECT_NEAR(total, std::abs(signed_area(outline)), 1e-5 * std::abs(signed_area(outline)));
}

// Corners run counter-clockwise starting from (radius, 0).
Outline regular(int n, float radius) {
    Outline out;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        out.emplace_back(static_cast<float>(radius * std::cos(a)),
                         static_cast<float>(radius * std::sin(a)));
    }
    return out;
}

// A side view of a fish, nose to the right, with a forked tail (two concave corners).
const Outline kFish = {{1.0f, 0.0f},   {0.6f, 0.35f},  {0.1f, 0.45f},  {-0.4f, 0.3f},
                       {-0.7f, 0.1f},  {-1.1f, 0.45f}, {-0.95f, 0.0f}, {-1.1f, -0.45f},
                       {-0.7f, -0.1f}, {-0.4f, -0.3f}, {0.1f, -0.4f},  {0.6f, -0.3f}};
// The only concave corner is (1, 1), so a single cut is enough and two pieces are expected.
const Outline kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// The piece count is bounded by a range, so that different but equally valid cuts pass. Equal
// bounds mark the cases where the count is fixed.
struct DecomposeCase {
    const char* name;
    Outline outline;
    std::size_t min_pieces;
    std::size_t max_pieces;
};

TEST(DecomposeConvex, PiecesAreConvexSmallDisjointAndCoverThePolygon) {
    // Reading the points backwards reverses the winding, and the expected counts stay the same.
    Outline l_clockwise(kL.rbegin(), kL.rend());
    Outline fish_clockwise(kFish.rbegin(), kFish.rend());
    Outline comb;  // eight teeth, deep notches
    // Each step adds a tip at y = 3 and a notch at y = 0.5. The points run left to right along the
    // top, which makes the outline clockwise until it is reversed below.
    for (int i = 0; i < 8; ++i) {
        comb.push_back({static_cast<float>(i), 3.0f});
        comb.push_back({static_cast<float>(i) + 0.5f, 0.5f});
    }
    comb.push_back({8.0f, 3.0f});
    comb.push_back({8.0f, 0.0f});
    comb.push_back({0.0f, 0.0f});
    std::reverse(comb.begin(), comb.end());

    // The least counts follow from the shapes. A 30-gon splits into 28 triangles and a piece of 8
    // corners holds 6 of them, so at least 5 pieces are needed. The U has two concave corners, (2,
    // 1) and (1, 1), and takes two cuts.
    const std::vector<DecomposeCase> cases = {
        {"convex quad", {{0, 0}, {2, 0.2f}, {1.8f, 1.5f}, {0.1f, 1}}, 1, 1},
        {"concave L", kL, 2, 2},
        {"concave L clockwise", l_clockwise, 2, 2},
        {"fish", kFish, 2, 4},
        {"fish clockwise", fish_clockwise, 2, 4},
        {"30-gon", regular(30, 1.0f), 5, 7},
        {"8-gon stays whole", regular(8, 3.0f), 1, 1},
        {"comb", comb, 8, 20},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3, 3},
    };
    for (const DecomposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Outline> pieces = decompose_convex(c.outline);
        EXPECT_GE(pieces.size(), c.min_pieces);
        EXPECT_LE(pieces.size(), c.max_pieces);
        expect_valid_pieces(c.outline, pieces);
    }
}

TEST(DecomposeConvex, RepeatedAndStraightLinePointsAreDropped) {
    // A 2 x 2 square given clockwise, with repeats, mid-edge points and a closing repeat.
    const Outline square = {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2},    {2, 2},
                            {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0.5f, 0}, {0, 0}};
    const std::vector<Outline> pieces = decompose_convex(square);
    // This has to be an ASSERT because pieces[0] is read next.
    ASSERT_EQ(pieces.size(), 1u);
    Outline got = pieces[0];
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(signed_area(got), 4.0, 1e-9);  // counter-clockwise
    // Corners are looked up by exact value in any position, so the piece may start at any of them.
    for (const glm::vec2 corner : Outline{{0, 0}, {2, 0}, {2, 2}, {0, 2}})
        EXPECT_NE(std::find(got.begin(), got.end(), corner), got.end());
}

// Corners at evenly rising angles with positive radii cannot make the outline cross itself,
// whatever radii are drawn. The rounds go from 5 to 64 corners.
TEST(DecomposeConvex, RandomStarShapedPolygons) {
    // The fixed seed gives the same sequence of numbers on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(0.2f, 2.0f);
    for (int round = 0; round < 60; ++round) {
        const int n = 5 + round;
        Outline outline;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * std::numbers::pi * i / n;
            const float r = radius(rng);
            outline.emplace_back(static_cast<float>(r * std::cos(a)),
                                 static_cast<float>(r * std::sin(a)));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expect_valid_pieces(outline, decompose_convex(outline));
    }
}

TEST(DecomposeConvex, RejectsOutlinesThatAreNoPolygon) {
    const float nan = std::nanf("");
    const Outline pentagon = regular(5, 1.0f);
    // Taking every second corner makes the edges cross, although all five points are distinct.
    const Outline pentagram = {pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]};
    // Some cases fix which error wins. The bow tie's signed area also sums to zero (0 - 1 + 1 +
    // 0), yet it must be reported as crossing itself. Four points with only two distinct values
    // must fail on the number of distinct points.
    const struct {
        const char* name;
        Outline outline;
        const char* message;
    } cases[] = {
        {"empty", {}, "at least 3 distinct points"},
        {"two points", {{0, 0}, {1, 0}}, "at least 3 distinct points"},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, "at least 3 distinct points"},
        {"two points repeated", {{0, 0}, {0, 0}, {1, 1}, {1, 1}}, "at least 3 distinct points"},
        {"on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "zero area"},
        {"back and forth", {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, "zero area"},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "crosses or touches itself"},
        {"pentagram", pentagram, "crosses or touches itself"},
        {"corner on an edge",
         {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}},
         "crosses or touches itself"},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, "finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The error is caught by hand because its text is compared too. An exception of another
        // type is not caught here and fails the test through gtest.
        try {
            decompose_convex(c.outline);
            ADD_FAILURE() << "no error";
        } catch (const GeometryError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace fb
