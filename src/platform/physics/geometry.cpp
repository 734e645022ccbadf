#include "platform/physics/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include <box2d/box2d.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/physics/decompose.h"

// The overlap test is Box2D's shape distance test (b2TestOverlap), used without a world.
// Box2D aborts the process on shapes it cannot handle (more than 8 points, points closer than
// its welding distance, tiny or zero area), so every piece is checked here at the size it is
// used at, and reduced to a segment or a point when it is too small to be a polygon.
// Box2D normally gives polygons a thin skin (b2_polygonRadius); it is set to zero here so that
// the test sees the outline as drawn.

namespace fb {
namespace {

// Twice Box2D's welding distance (0.5 * b2_linearSlop), so that no corner is ever welded.
constexpr double kMinSeparation = b2_linearSlop;
// Well above Box2D's area check (b2_epsilon) and its float rounding.
constexpr double kMinArea = double{b2_linearSlop} * double{b2_linearSlop};
// A corner whose turn has a smaller sine is treated as straight.
constexpr double kMinSine = 1e-4;
// Far beyond any game world; keeps the products of coordinates inside Box2D finite.
constexpr float kMaxCoordinate = 1e15f;

using D = glm::dvec2;

double cross(D a, D b) {
    return a.x * b.y - a.y * b.x;
}
double dist2(D a, D b) {
    return glm::dot(a - b, a - b);
}

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Finite and small enough for Box2D's arithmetic.
bool usable(const b2Vec2& v) {
    return std::abs(v.x) <= kMaxCoordinate && std::abs(v.y) <= kMaxCoordinate;
}
bool usable(float f) {
    return std::abs(f) <= kMaxCoordinate;
}

enum class Form { polygon, segment, point };

struct Reduced {
    Form form = Form::point;
    std::array<b2Vec2, b2_maxPolygonVertices> v{};
    std::size_t count = 0;
};

// A scaled convex piece (counter-clockwise, finite, at most 8 points) made safe for Box2D:
// corners that are too close together or nearly straight are dropped (dropping a corner of a
// convex polygon keeps it convex and inside the original). What is left is a polygon when it
// still has 3 corners and some area, otherwise the piece's longest span as a segment, or its
// middle as a point.
Reduced reduce_piece(const std::array<b2Vec2, b2_maxPolygonVertices>& in, std::size_t n) {
    std::array<D, b2_maxPolygonVertices> v{};
    for (std::size_t i = 0; i < n; ++i) v[i] = D{in[i].x, in[i].y};
    std::array<std::size_t, b2_maxPolygonVertices> keep{};  // indices into v
    std::size_t m = n;
    for (std::size_t i = 0; i < n; ++i) keep[i] = i;
    auto erase = [&](std::size_t k) {
        for (std::size_t j = k; j + 1 < m; ++j) keep[j] = keep[j + 1];
        --m;
    };
    const double min2 = kMinSeparation * kMinSeparation;

    bool changed = true;
    while (changed && m >= 3) {
        changed = false;
        for (std::size_t i = 0; i < m && m >= 3 && !changed; ++i) {
            for (std::size_t j = i + 1; j < m; ++j) {
                if (dist2(v[keep[i]], v[keep[j]]) < min2) {
                    erase(j);
                    changed = true;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < m && m >= 3 && !changed; ++i) {
            const D a = v[keep[(i + m - 1) % m]];
            const D b = v[keep[i]];
            const D c = v[keep[(i + 1) % m]];
            const D e1 = b - a;
            const D e2 = c - b;
            if (cross(e1, e2) <= kMinSine * glm::length(e1) * glm::length(e2)) {
                erase(i);
                changed = true;
            }
        }
    }

    Reduced out;
    if (m >= 3) {
        double twice_area = 0.0;
        for (std::size_t i = 0; i < m; ++i) twice_area += cross(v[keep[i]], v[keep[(i + 1) % m]]);
        if (0.5 * twice_area >= kMinArea) {
            out.form = Form::polygon;
            out.count = m;
            for (std::size_t i = 0; i < m; ++i) out.v[i] = in[keep[i]];
            return out;
        }
    }
    std::size_t far_a = 0;
    std::size_t far_b = 0;
    double far2 = -1.0;
    D sum{0.0, 0.0};
    for (std::size_t i = 0; i < n; ++i) {
        sum += v[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const double d2 = dist2(v[i], v[j]);
            if (d2 > far2) {
                far2 = d2;
                far_a = i;
                far_b = j;
            }
        }
    }
    if (far2 >= min2) {
        out.form = Form::segment;
        out.count = 2;
        out.v[0] = in[far_a];
        out.v[1] = in[far_b];
    } else {
        out.form = Form::point;
        out.count = 1;
        const D mid = sum / static_cast<double>(n);
        out.v[0] = b2Vec2(static_cast<float>(mid.x), static_cast<float>(mid.y));
    }
    return out;
}

// Most objects are not turned: skip the sine and cosine for them.
b2Rot to_rotation(float angle) {
    b2Rot q;
    if (angle == 0.0f) {
        q.SetIdentity();
    } else {
        q.Set(angle);
    }
    return q;
}

b2Transform to_transform(const Pose2& pose) {
    return b2Transform(b2Vec2(pose.position.x, pose.position.y), to_rotation(pose.angle_rad));
}

b2Vec2 world_point(const Pose2& pose, b2Vec2 local) {
    const b2Vec2 origin(pose.position.x, pose.position.y);
    if (local.x == 0.0f && local.y == 0.0f) return origin;
    return origin + b2Mul(to_rotation(pose.angle_rad), local);
}

bool finite_placement(const Pose2& pose) {
    return finite(pose.position) && std::isfinite(pose.angle_rad);
}

}  // namespace

// The shapes at one scale. Each part has a bounding circle in scaled local units, for a cheap
// rejection before the exact test.
struct ColliderShape::Built {
    struct Part {
        const b2Shape* shape = nullptr;
        b2Vec2 centre{0.0f, 0.0f};
        float reach = 0.0f;
    };

    glm::vec2 scale{0.0f, 0.0f};
    std::vector<b2PolygonShape> polygons;
    std::vector<b2EdgeShape> segments;
    std::vector<b2CircleShape> points;  // circles, and pieces reduced to a point
    std::vector<Part> parts;
    b2Vec2 centre{0.0f, 0.0f};  // bounding circle of all parts
    float reach = 0.0f;

    void build(const ColliderShape& shape, glm::vec2 new_scale);
};

void ColliderShape::Built::build(const ColliderShape& shape, glm::vec2 new_scale) {
    scale = new_scale;
    polygons.clear();
    segments.clear();
    points.clear();
    parts.clear();
    centre = b2Vec2(0.0f, 0.0f);
    reach = 0.0f;
    if (!finite(new_scale)) return;

    if (shape.m_kind == Kind::circle) {
        b2CircleShape c;
        c.m_p = b2Vec2(shape.m_offset.x * new_scale.x, shape.m_offset.y * new_scale.y);
        c.m_radius = shape.m_radius * std::max(std::abs(new_scale.x), std::abs(new_scale.y));
        if (!usable(c.m_p) || !usable(c.m_radius)) return;
        points.push_back(c);
    } else {
        const bool mirrored = (new_scale.x < 0.0f) != (new_scale.y < 0.0f);
        for (const std::vector<glm::vec2>& piece : shape.m_pieces) {
            std::array<b2Vec2, b2_maxPolygonVertices> scaled{};
            const std::size_t n = piece.size();
            bool ok = true;
            for (std::size_t i = 0; i < n; ++i) {
                // Mirroring turns the winding round; reading backwards keeps it counter-clockwise.
                const glm::vec2 p = piece[mirrored ? n - 1 - i : i] * new_scale;
                scaled[i] = b2Vec2(p.x, p.y);
                ok = ok && usable(scaled[i]);
            }
            if (!ok) continue;
            const Reduced r = reduce_piece(scaled, n);
            if (r.form == Form::polygon) {
                b2PolygonShape poly;
                // Box2D counts in int32; a piece has at most b2_maxPolygonVertices points.
                poly.Set(r.v.data(), static_cast<int32>(r.count));
                poly.m_radius = 0.0f;
                polygons.push_back(poly);
            } else if (r.form == Form::segment) {
                b2EdgeShape edge;
                edge.SetTwoSided(r.v[0], r.v[1]);
                edge.m_radius = 0.0f;
                segments.push_back(edge);
            } else {
                b2CircleShape point;
                point.m_p = r.v[0];
                point.m_radius = 0.0f;
                points.push_back(point);
            }
        }
    }

    // The vectors are complete: their addresses are stable from here on.
    auto bound = [](const b2Vec2* vs, int count, float radius) {
        Part part;
        b2Vec2 lo = vs[0];
        b2Vec2 hi = vs[0];
        for (int i = 1; i < count; ++i) {
            lo = b2Min(lo, vs[i]);
            hi = b2Max(hi, vs[i]);
        }
        part.centre = 0.5f * (lo + hi);
        float far = 0.0f;
        for (int i = 0; i < count; ++i) far = std::max(far, b2Distance(part.centre, vs[i]));
        part.reach = far + radius;
        return part;
    };
    for (const b2PolygonShape& p : polygons) {
        parts.push_back(bound(p.m_vertices, p.m_count, 0.0f));
        parts.back().shape = &p;
    }
    for (const b2EdgeShape& e : segments) {
        parts.push_back(bound(&e.m_vertex1, 2, 0.0f));
        parts.back().shape = &e;
    }
    for (const b2CircleShape& c : points) {
        parts.push_back(bound(&c.m_p, 1, c.m_radius));
        parts.back().shape = &c;
    }
    if (parts.empty()) return;
    b2Vec2 lo = parts[0].centre;
    b2Vec2 hi = parts[0].centre;
    for (const Part& p : parts) {
        lo = b2Min(lo, p.centre - b2Vec2(p.reach, p.reach));
        hi = b2Max(hi, p.centre + b2Vec2(p.reach, p.reach));
    }
    centre = 0.5f * (lo + hi);
    reach = 0.5f * (hi - lo).Length();
}

// Newest first. Each copy keeps the one it uses itself, so a copy at a size of its own never
// loses it to the others.
struct ColliderShape::Recent {
    static constexpr std::size_t kKept = 8;
    std::vector<std::shared_ptr<const Built>> built;
};

ColliderShape::ColliderShape(Kind kind) : m_kind(kind) {}

ColliderShape::ColliderShape(const ColliderShape& other)
    : m_kind(other.m_kind),
      m_offset(other.m_offset),
      m_radius(other.m_radius),
      m_pieces(other.m_pieces),
      m_recent(other.recent()) {}

ColliderShape& ColliderShape::operator=(const ColliderShape& other) {
    if (this != &other) {
        m_kind = other.m_kind;
        m_offset = other.m_offset;
        m_radius = other.m_radius;
        m_pieces = other.m_pieces;
        m_built.reset();
        m_recent = other.recent();
    }
    return *this;
}

const std::shared_ptr<ColliderShape::Recent>& ColliderShape::recent() const {
    if (!m_recent) m_recent = std::make_shared<Recent>();
    return m_recent;
}

ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;
ColliderShape::~ColliderShape() = default;

ColliderShape ColliderShape::circle(glm::vec2 offset, float radius) {
    if (!finite(offset) || !std::isfinite(radius))
        throw GeometryError("circle collider: offset and radius must be finite numbers");
    if (radius < 0.0f) throw GeometryError("circle collider: radius must not be negative");
    ColliderShape shape(Kind::circle);
    shape.m_offset = offset;
    shape.m_radius = radius;
    return shape;
}

ColliderShape ColliderShape::polygon(std::span<const glm::vec2> points) {
    ColliderShape shape(Kind::polygon);
    shape.m_pieces = decompose_convex(points);
    return shape;
}

const ColliderShape::Built& ColliderShape::built_for(glm::vec2 scale) const {
    if (m_built && m_built->scale == scale) return *m_built;
    std::vector<std::shared_ptr<const Built>>& list = recent()->built;
    const auto same = std::find_if(list.begin(), list.end(),
                                   [scale](const auto& b) { return b->scale == scale; });
    if (same != list.end()) {
        m_built = *same;
        std::rotate(list.begin(), same, same + 1);
        return *m_built;
    }
    auto built = std::make_shared<Built>();
    built->build(*this, scale);
    m_built = built;
    list.insert(list.begin(), m_built);
    if (list.size() > Recent::kKept) list.pop_back();
    return *m_built;
}

Aabb ColliderShape::world_aabb(const Pose2& pose) const {
    if (!finite_placement(pose)) return Aabb::empty();
    const Built& built = built_for(pose.scale);
    if (m_kind == Kind::circle) {
        if (built.parts.empty()) return Aabb::empty();
        const b2Vec2 c = world_point(pose, built.parts[0].centre);
        const float r = built.parts[0].reach;
        return Aabb{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
    }
    const b2Transform xf = to_transform(pose);
    Aabb box = Aabb::empty();
    for (const Built::Part& part : built.parts) {
        b2AABB b;
        part.shape->ComputeAABB(&b, xf, 0);
        box.min = glm::min(box.min, glm::vec2(b.lowerBound.x, b.lowerBound.y));
        box.max = glm::max(box.max, glm::vec2(b.upperBound.x, b.upperBound.y));
    }
    return box;
}

Aabb ColliderShape::any_angle_aabb(glm::vec2 position, glm::vec2 scale) const {
    if (!finite(position)) return Aabb::empty();
    const Built& built = built_for(scale);
    if (built.parts.empty()) return Aabb::empty();
    // Every point of the pieces lies within `reach` of `centre` (in scaled local units), so
    // within |centre| + reach of the position whatever the turn. The margin is far more than
    // the rounding of world_aabb's products and sums: a thousandth of that radius, plus a few
    // float steps at the position's magnitude.
    const float radius = built.centre.Length() + built.reach;
    const float r = radius * 1.001f + 1e-4f + 1e-6f * (std::abs(position.x) + std::abs(position.y));
    return Aabb{position - glm::vec2(r), position + glm::vec2(r)};
}

bool overlaps(const ColliderShape& a, const Pose2& pa, const ColliderShape& b, const Pose2& pb) {
    if (!finite_placement(pa) || !finite_placement(pb)) return false;
    const ColliderShape::Built& ba = a.built_for(pa.scale);
    // One shape against itself at two scales needs the second scale built on the side.
    std::optional<ColliderShape::Built> own;
    if (&a == &b && pa.scale != pb.scale) own.emplace().build(b, pb.scale);
    const ColliderShape::Built& bb = own ? *own : b.built_for(pb.scale);
    if (ba.parts.empty() || bb.parts.empty()) return false;

    if (a.m_kind == ColliderShape::Kind::circle && b.m_kind == ColliderShape::Kind::circle) {
        // Two circles need no distance search.
        const ColliderShape::Built::Part& p = ba.parts[0];
        const ColliderShape::Built::Part& q = bb.parts[0];
        const float reach = p.reach + q.reach;
        return b2DistanceSquared(world_point(pa, p.centre), world_point(pb, q.centre)) <=
               reach * reach;
    }

    const b2Transform xa = to_transform(pa);
    const b2Transform xb = to_transform(pb);
    // The bounding circles only reject clear misses; the margin covers float rounding.
    auto apart = [](b2Vec2 ca, float ra, b2Vec2 cb, float rb) {
        const float reach = (ra + rb) * 1.0001f + 1e-4f;
        return b2DistanceSquared(ca, cb) > reach * reach;
    };
    if (apart(b2Mul(xa, ba.centre), ba.reach, b2Mul(xb, bb.centre), bb.reach)) return false;
    for (const ColliderShape::Built::Part& p : ba.parts) {
        const b2Vec2 cp = b2Mul(xa, p.centre);
        for (const ColliderShape::Built::Part& q : bb.parts) {
            if (apart(cp, p.reach, b2Mul(xb, q.centre), q.reach)) continue;
            if (b2TestOverlap(p.shape, 0, q.shape, 0, xa, xb)) return true;
        }
    }
    return false;
}

}  // namespace fb
