#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace fb {

namespace {

// Squared length below which a vector counts as zero (length below 1e-6).
constexpr float kZeroLengthSquared = 1e-12f;

// Below this cosine of the x angle, y and z turn about the same axis (see euler_angles).
constexpr double kGimbalCos = 1e-6;

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

bool is_zero(Vec3 v) {
    return glm::dot(v, v) < kZeroLengthSquared;
}

// Degrees into [0, 360). Done in float, after any narrowing, so that a value a hair below 360
// cannot round up to 360 on the way out.
float wrap_degrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0.0f;
    return wrapped;
}

// A unit axis perpendicular to the unit vector `dir`, used to turn it half way round: world up
// with its part along dir removed, or world z when dir is vertical. Choosing up keeps every
// turn of a vector in the x-z plane inside that plane.
Vec3 perpendicular_axis(Vec3 dir) {
    Vec3 axis = Vec3(0.0f, 1.0f, 0.0f) - dir.y * dir;
    if (is_zero(axis)) axis = Vec3(0.0f, 0.0f, 1.0f) - dir.z * dir;
    return glm::normalize(axis);
}

float move_scalar_towards(float from, float to, float max_change) {
    if (std::abs(to - from) <= max_change) return to;
    return to > from ? from + max_change : from - max_change;
}

}  // namespace

Quat angle_axis(float degrees, Vec3 axis) {
    if (is_zero(axis)) return identity_rotation();
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat euler(Vec3 degrees) {
    const Quat qx = angle_axis(degrees.x, Vec3(1.0f, 0.0f, 0.0f));
    const Quat qy = angle_axis(degrees.y, Vec3(0.0f, 1.0f, 0.0f));
    const Quat qz = angle_axis(degrees.z, Vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

Vec3 euler_angles(Quat q) {
    // Read the angles off the rotation matrix R = Ry * Rx * Rz, whose elements are
    //   m12 = -sin x,          m10 = cos x sin z,   m11 = cos x cos z,
    // and, once z is known, R * Rz(-z) = Ry * Rx gives y from its first column:
    //   m00 cos z - m01 sin z = cos y,   m21 sin z - m20 cos z = sin y.
    // Reading y last, from the large elements, keeps y and z consistent with each other even
    // when x is near +-90 and z itself is poorly determined. Double precision for the reading.
    const double len =
        std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (len == 0.0) return Vec3(0.0f);
    const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;

    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m21 = 2.0 * (y * z + w * x);

    const double cos_x = std::hypot(m10, m11);
    const double angle_x = std::atan2(-m12, cos_x);
    // At x = +-90, z and y turn about the same axis; the whole turn goes into y.
    const double angle_z = cos_x < kGimbalCos ? 0.0 : std::atan2(m10, m11);
    const double cz = std::cos(angle_z), sz = std::sin(angle_z);
    const double angle_y = std::atan2(m21 * sz - m20 * cz, m00 * cz - m01 * sz);

    return Vec3(wrap_degrees(float(angle_x * kDegPerRad)),
                wrap_degrees(float(angle_y * kDegPerRad)),
                wrap_degrees(float(angle_z * kDegPerRad)));
}

Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

Vec3 right(Quat q) {
    return q * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 up(Quat q) {
    return q * Vec3(0.0f, 1.0f, 0.0f);
}
Vec3 forward(Quat q) {
    return q * Vec3(0.0f, 0.0f, 1.0f);
}

Quat look_rotation(Vec3 forward_dir, Vec3 up_hint) {
    if (is_zero(forward_dir)) return identity_rotation();
    const Vec3 f = glm::normalize(forward_dir);
    const Vec3 r = glm::cross(up_hint, f);
    if (is_zero(r)) return from_to_rotation(Vec3(0.0f, 0.0f, 1.0f), f);
    const Vec3 right_dir = glm::normalize(r);
    const Vec3 up_dir = glm::cross(f, right_dir);
    // The columns of the rotation matrix are the turned local axes.
    return glm::normalize(glm::quat_cast(glm::mat3(right_dir, up_dir, f)));
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    if (is_zero(from) || is_zero(to)) return identity_rotation();
    const Vec3 a = glm::normalize(from);
    const Vec3 b = glm::normalize(to);
    // The quaternion (1 + cos t, sin t * axis) normalises to (cos t/2, sin t/2 * axis): the
    // turn by t about axis, without computing t.
    const float w = 1.0f + glm::dot(a, b);
    if (w < 1e-6f) {
        const Vec3 axis = perpendicular_axis(a);
        return Quat(0.0f, axis.x, axis.y, axis.z);  // half turn
    }
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(w, c.x, c.y, c.z));
}

Quat up_direction_rotation(Vec3 v) {
    return from_to_rotation(Vec3(0.0f, 1.0f, 0.0f), v);
}

Vec3 rotate_towards(Vec3 current, Vec3 target, float max_radians, float max_length_change) {
    if (is_zero(target)) return current;
    const float target_length = glm::length(target);
    const float current_length = glm::length(current);
    const Vec3 to = target / target_length;
    const float new_length =
        move_scalar_towards(current_length, target_length, std::max(max_length_change, 0.0f));
    if (is_zero(current)) return to * new_length;

    const Vec3 from = current / current_length;
    const Vec3 c = glm::cross(from, to);
    const float sin_angle = glm::length(c);
    const float angle = std::atan2(sin_angle, glm::dot(from, to));
    const float step = std::max(max_radians, 0.0f);
    if (angle <= step) return to * new_length;

    // Opposite directions have no cross product to turn about; pick a fixed axis.
    const Vec3 axis = sin_angle > 1e-6f ? c / sin_angle : perpendicular_axis(from);
    // from is perpendicular to axis, so turning it by step is this sum.
    const Vec3 dir = from * std::cos(step) + glm::cross(axis, from) * std::sin(step);
    return glm::normalize(dir) * new_length;
}

Vec3 move_towards(Vec3 a, Vec3 b, float max_distance) {
    const Vec3 d = b - a;
    const float distance = glm::length(d);
    const float step = std::max(max_distance, 0.0f);
    if (distance <= step) return b;
    return a + d * (step / distance);
}

Vec2 move_towards(Vec2 a, Vec2 b, float max_distance) {
    const Vec2 d = b - a;
    const float distance = glm::length(d);
    const float step = std::max(max_distance, 0.0f);
    if (distance <= step) return b;
    return a + d * (step / distance);
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cos_angle = glm::dot(a, b);
    // q and -q are the same rotation; pick the sign that makes the arc the shorter one.
    if (cos_angle < 0.0f) {
        b = -b;
        cos_angle = -cos_angle;
    }
    // Nearly equal rotations: the sine below would be close to zero; a straight blend is exact
    // enough there.
    if (cos_angle > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
    const float angle = std::acos(cos_angle);
    const float sin_angle = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sin_angle;
    const float wb = std::sin(t * angle) / sin_angle;
    return glm::normalize(a * wa + b * wb);
}

Quat lerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

float planar_distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.y - b.y));
}

}  // namespace fb
