#pragma once
// Collider geometry for the 2D trigger physics: boxes, poses, and the two collider shapes
// (circle, polygon) with their world bounding box and their overlap test.
//
// A shape is defined in its object's local units. Its world placement (Pose2) scales the local
// points first (per axis, possibly negative to mirror, possibly zero), then rotates about z and
// translates. Physics only detects overlaps; nothing here moves anything.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace fb {

// A shape that cannot be built: too few distinct points, zero area, a self-intersecting
// outline, a negative radius or a non-finite number.
class GeometryError : public std::runtime_error {
  public:
    explicit GeometryError(const std::string& what) : std::runtime_error(what) {}
};

// Axis-aligned box. A box with min > max on either axis (or a NaN) is empty and overlaps nothing.
struct Aabb {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};

    // The box that contains nothing, the start value for growing a box point by point.
    static constexpr Aabb empty() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return Aabb{{inf, inf}, {-inf, -inf}};
    }

    // Finite and min <= max on both axes. (Written without short-circuits: it runs once per
    // inserted box and stays branch-free.)
    bool is_valid() const {
        constexpr float big = std::numeric_limits<float>::max();
        // min <= max fails for NaN; a finite size rules out infinities.
        return (min.x <= max.x) & (min.y <= max.y) & (max.x - min.x <= big) &
               (max.y - min.y <= big);
    }
};

// Boxes that touch along an edge or at a corner overlap. No short-circuits: in a broadphase
// scan the outcome of each comparison is unpredictable, one combined branch is not.
constexpr bool overlaps(const Aabb& a, const Aabb& b) {
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) &
           (b.min.y <= a.max.y);
}

// A collider's world placement: its object's world position, rotation about z (radians,
// counter-clockwise) and world scale.
struct Pose2 {
    glm::vec2 position{0.0f, 0.0f};
    float angle_rad = 0.0f;
    glm::vec2 scale{1.0f, 1.0f};
};

// A circle or a polygon collider outline in local units. A polygon is split into convex pieces
// once, when it is made. The pieces sized for the last scale seen are kept, so an object whose
// scale does not change is not rebuilt at every step; a new scale rebuilds them in place.
//
// Sizes below what the overlap test can resolve (about 0.005 units after scaling) do not fail:
// such a piece is reduced to a segment or a point. A zero scale makes every piece a point at
// the object's position. A non-finite pose or scale gives an empty box and overlaps nothing.
//
// Copies of a shape share the pieces built at the sizes they were used at lately, so the many
// copies of one outline at one size (a school of fish) build them once.
//
// Not safe to use one shape, or copies of one shape, from several threads at once (the kept
// pieces are rebuilt on use).
class ColliderShape {
  public:
    enum class Kind : std::uint8_t { circle, polygon };

    // Throws GeometryError for a negative or non-finite radius or offset. A zero radius is a
    // point.
    static ColliderShape circle(glm::vec2 offset, float radius);
    // Any simple outline, either winding, concave allowed; throws GeometryError otherwise
    // (see decompose_convex).
    static ColliderShape polygon(std::span<const glm::vec2> points);

    ColliderShape(const ColliderShape& other);
    ColliderShape& operator=(const ColliderShape& other);
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();

    Kind kind() const { return m_kind; }
    glm::vec2 offset() const { return m_offset; }  // circle only
    float radius() const { return m_radius; }      // circle only
    // Polygon only: the convex pieces in local units, counter-clockwise, 3 to 8 points each.
    const std::vector<std::vector<glm::vec2>>& pieces() const { return m_pieces; }

    // The smallest world box around the shape at this pose.
    Aabb world_aabb(const Pose2& pose) const;
    // A box around the shape at this world position and scale that holds world_aabb at every
    // angle: a square about the position, as wide as the pieces' bounding circle reaches, with
    // room for rounding. It needs no angle, so a broadphase can file shapes with it and work
    // out the exact box only for the few that a query reaches. Empty when the position is not
    // finite or the shape has no pieces at this scale (world_aabb is empty then too).
    Aabb any_angle_aabb(glm::vec2 position, glm::vec2 scale) const;

    // True when any piece of a overlaps any piece of b. A clear gap is no overlap, any
    // interpenetration is one; shapes that only touch may go either way.
    friend bool overlaps(const ColliderShape& a, const Pose2& pa, const ColliderShape& b,
                         const Pose2& pb);

  private:
    struct Built;   // the pieces at one scale, as Box2D shapes (geometry.cpp)
    struct Recent;  // the sizes built lately by a shape and its copies (geometry.cpp)

    ColliderShape(Kind kind);
    const Built& built_for(glm::vec2 scale) const;
    const std::shared_ptr<Recent>& recent() const;

    Kind m_kind;
    glm::vec2 m_offset{0.0f, 0.0f};
    float m_radius = 0.0f;
    std::vector<std::vector<glm::vec2>> m_pieces;
    mutable std::shared_ptr<const Built> m_built;  // at the scale this shape was used at last
    mutable std::shared_ptr<Recent> m_recent;      // shared with copies
};

// Declared here as well so that fb::overlaps(...) also finds it by qualified name.
bool overlaps(const ColliderShape& a, const Pose2& pa, const ColliderShape& b, const Pose2& pb);

}  // namespace fb
