#pragma once
// Rotation and vector helpers of the engine layer.
//
// World axes: x to the right, y up, z into the screen. An object's local axes are right = +x,
// up = +y, forward = +z. Rotations are unit quaternions and turn vectors the usual
// right-handed way about their axis:
// - by angle a about z, (x, y) goes to (x cos a - y sin a, x sin a + y cos a), so a positive
//   angle turns counter-clockwise on screen and -90 degrees sends the local up axis to the right;
// - by angle a about y, forward (0, 0, 1) goes to (sin a, 0, cos a), so yaw 90 faces +x.
// Angles given as Euler angles are in degrees; the other angles are in radians where the
// parameter name says so.

#include "platform/math/types.h"

namespace fb {

// The rotation that leaves every vector as it is.
inline Quat identity_rotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Turns by `degrees` about `axis` (need not be unit length). A zero axis gives the identity.
Quat angle_axis(float degrees, Vec3 axis);

// Euler angles in degrees, applied z first, then x, then y: euler(d) = qy * qx * qz.
Quat euler(Vec3 degrees);

// The Euler angles of q in the order used by euler(), each in [0, 360). The x angle is read
// in [0, 90] or [270, 360), so a rotation built with x beyond that range reads back as an equal
// rotation with other angles. When x is +-90 degrees (z and y turn about the same axis) the
// whole turn about that axis is read into y and z reads 0.
Vec3 euler_angles(Quat q);

// v turned by q.
Vec3 rotate(Quat q, Vec3 v);

// The local axes +x, +y and +z turned by q.
Vec3 right(Quat q);
Vec3 up(Quat q);
Vec3 forward(Quat q);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
// When forward is parallel to up (or up is zero), some rotation whose forward is `forward`;
// when forward is zero, the identity.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// The shortest rotation taking the direction of `from` to the direction of `to`. For opposite
// directions, a half turn about an axis perpendicular to `from` (see rotate_towards for the
// choice); if either vector is zero, the identity.
Quat from_to_rotation(Vec3 from, Vec3 to);

// The shortest rotation taking (0, 1, 0) to the direction of v; for v pointing straight down
// a half turn about z, for a zero v the identity.
Quat up_direction_rotation(Vec3 v);

// current turned towards target by at most max_radians, its length moved towards target's by
// at most max_length_change. Negative limits count as zero. A zero target leaves current as it
// is; a zero current takes target's direction. When target points exactly away from current,
// the turn is about the world up axis made perpendicular to current (about z when current is
// vertical), so a heading in the x-z plane stays in that plane.
Vec3 rotate_towards(Vec3 current, Vec3 target, float max_radians, float max_length_change);

// a moved in a straight line towards b by at most max_distance (negative counts as zero),
// never past b.
Vec3 move_towards(Vec3 a, Vec3 b, float max_distance);
Vec2 move_towards(Vec2 a, Vec2 b, float max_distance);

// Spherical interpolation from a to b along the shorter arc, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);

// Straight-line interpolation of the components along the shorter arc, t clamped to [0, 1],
// normalised. Cheaper than slerp; the turn rate is not constant.
Quat lerp(Quat a, Quat b, float t);

// Distance between a and b in the plane of the screen (x and y; z ignored).
float planar_distance(Vec3 a, Vec3 b);

}  // namespace fb
