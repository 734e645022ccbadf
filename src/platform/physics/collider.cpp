/*
 * Gives colliders their shapes and a planar pose taken from their scene object, and ties bodies to
 * that object. Circles and polygons rebuild the shape whenever their dimensions are set, so the
 * two agree. Moves of the 3D body are applied in the fixed step.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/math/rotation.h"

namespace fb {

RigidBody2D* Collider::attached_body() const {
    return object().owning_body();
}

Pose2 Collider::world_pose() const {
    const SceneObject& o = object();
    glm::vec3 p = o.position();
    glm::quat q = o.rotation();
    glm::vec3 s = o.lossy_scale();
    float angle = 0.0f;
    // An unrotated object skips the trigonometry and keeps angle 0. A quarter turn about z sends
    // right to (0, 1), giving pi/2 radians.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        // The turn in the screen plane: where the local right axis points.
        glm::vec3 r = fb::rotate(q, {1.0f, 0.0f, 0.0f});
        angle = std::atan2(r.y, r.x);
    }
    return Pose2{{p.x, p.y}, angle, {s.x, s.y}};
}

CircleCollider::CircleCollider(float radius, glm::vec2 offset)
    : m_radius(radius), m_offset(offset), m_shape(ColliderShape::circle(offset, radius)) {}

void CircleCollider::set_circle(float radius, glm::vec2 offset) {
    m_radius = radius;
    m_offset = offset;
    m_shape = ColliderShape::circle(offset, radius);
}

// The shape is built from m_points, since the parameter has been moved from; m_points must
// therefore be declared before m_shape.
PolygonCollider::PolygonCollider(std::vector<glm::vec2> points)
    : m_points(std::move(points)), m_shape(ColliderShape::polygon(m_points)) {}

void PolygonCollider::set_points(std::vector<glm::vec2> points) {
    ColliderShape shape = ColliderShape::polygon(points);  // throws before anything changes
    m_points = std::move(points);
    m_shape = std::move(shape);
}

void RigidBody2D::on_attached() {
    SceneObject& o = object();
    // The first body attached stays the registered one.
    if (!o.m_body) o.m_body = this;
}

void RigidBody2D::on_detached() {
    SceneObject& o = object();
    // A body that was never registered must not clear another's entry.
    if (o.m_body == this) o.m_body = nullptr;
}

void RigidBody3D::move_position(const glm::vec3& p) {
    m_target = p;
    m_has_target = true;
}

void RigidBody3D::on_fixed_step() {
    SceneObject& o = object();
    // A requested position wins over velocity for this step and is used once; a later request
    // before the step replaces the earlier.
    if (m_has_target) {
        o.set_position(m_target);
        m_has_target = false;
    } else if (m_velocity != glm::vec3(0.0f)) {
        o.set_position(o.position() + m_velocity * frame_time());
    }
}

}  // namespace fb
