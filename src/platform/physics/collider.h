#pragma once
// 2D colliders and rigid bodies. Colliders are circles (centre offset, radius) or polygons
// (points, split into convex pieces when concave or many-sided), each with an enabled flag
// and a trigger flag, sized by the object's world scale and turned by its rotation.
//
// A RigidBody2D on an object makes the colliders on it, and on descendants that have no
// body of their own, one body. Bodies follow their transforms: the game moves objects and
// physics only detects overlaps (see physics_world.h for the contact rules).

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/geometry.h"

namespace fb {

class RigidBody2D;

class Collider : public Component {
  public:
    bool is_trigger() const { return m_trigger; }
    void set_trigger(bool trigger) { m_trigger = trigger; }

    // The body this collider belongs to (on its object or the nearest ancestor), or nullptr.
    RigidBody2D* attached_body() const;
    // The world placement used for overlap tests.
    Pose2 world_pose() const;
    virtual const ColliderShape& shape() const = 0;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

  private:
    friend class PhysicsWorld;
    bool m_trigger = false;
    std::size_t m_world_index = static_cast<std::size_t>(-1);  // position in PhysicsWorld's list
};

class CircleCollider : public ComponentOf<CircleCollider, Collider> {
  public:
    static constexpr std::string_view kTypeName = "CircleCollider";
    explicit CircleCollider(float radius = 0.5f, glm::vec2 offset = {0.0f, 0.0f});

    float radius() const { return m_radius; }
    glm::vec2 offset() const { return m_offset; }
    void set_circle(float radius, glm::vec2 offset = {0.0f, 0.0f});
    const ColliderShape& shape() const override { return m_shape; }

  private:
    float m_radius;
    glm::vec2 m_offset;
    ColliderShape m_shape;
};

class PolygonCollider : public ComponentOf<PolygonCollider, Collider> {
  public:
    static constexpr std::string_view kTypeName = "PolygonCollider";
    // Throws GeometryError for an outline that cannot be a polygon.
    explicit PolygonCollider(std::vector<glm::vec2> points);

    const std::vector<glm::vec2>& points() const { return m_points; }
    void set_points(std::vector<glm::vec2> points);
    const ColliderShape& shape() const override { return m_shape; }

  private:
    std::vector<glm::vec2> m_points;
    ColliderShape m_shape;
};

class RigidBody2D : public ComponentOf<RigidBody2D> {
  public:
    static constexpr std::string_view kTypeName = "RigidBody2D";

  protected:
    void on_attached() override;
    void on_detached() override;
};

// A 3D rigid body for the movers that drive one: it integrates its velocity at every fixed
// step (no gravity: the sea carries everything), and move_position() places the body at the
// next fixed step.
class RigidBody3D : public ComponentOf<RigidBody3D> {
  public:
    static constexpr std::string_view kTypeName = "RigidBody3D";

    glm::vec3 velocity() const { return m_velocity; }
    void set_velocity(const glm::vec3& v) { m_velocity = v; }
    void move_position(const glm::vec3& p);

  protected:
    void on_fixed_step() override;

  private:
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_target{0.0f};
    bool m_has_target = false;
};

}  // namespace fb
