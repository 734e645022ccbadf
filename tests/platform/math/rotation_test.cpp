/*
 * Checks the rotation and movement functions on vectors and quaternions, mostly by running tables
 * of inputs through them and comparing with results worked out by hand or by a second route. The
 * first tests settle what angle_axis and euler mean; later ones use those two to build their
 * inputs and expected values, so a failure there can spread to the rest. Results are compared
 * through small helpers, because rounding, the two signs of a quaternion and the wrap at 360
 * degrees make plain equality wrong for most of them. Exact equality is kept for the few places
 * where no drift is allowed.
 */
#include "platform/math/rotation.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace fb {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// An absolute tolerance, used for lengths and for angles in radians alike.
constexpr float kTol = 1e-4f;

// x is right, y is up and z is forward, with up x forward = right. The look rotation tests rely on
// that order of the cross product.
const Vec3 kRight(1.0f, 0.0f, 0.0f);
const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kForward(0.0f, 0.0f, 1.0f);

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tol = kTol) {
    // Measures the distance between the two points, not each component. A NaN anywhere makes the
    // comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Within tol radians of the same rotation (q and -q are the same rotation). The angle comes
// from the vector part of the difference, which stays precise for small angles.
::testing::AssertionResult same_rotation(Quat actual, Quat expected, float tol = 1e-3f) {
    // What is left of actual once expected is undone; no turn at all when they agree. The
    // conjugate is the inverse only for unit quaternions, so both arguments must have length 1.
    const Quat d = glm::conjugate(expected) * actual;
    // The vector part has the length sin(angle / 2) and w is cos(angle / 2), hence the factor 2.
    // Taking abs of w makes q and -q agree: w = -1 with a zero vector part gives atan2(0, 1) = 0.
    const float angle = 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w));
    if (angle <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(w " << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
           << ") is " << angle << " rad from (w " << expected.w << ", " << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

float angle_between(Vec3 a, Vec3 b) {
    // Cross length and dot product both grow with the lengths of a and b, so the vectors need not
    // be unit length. The result lies in 0 to pi, and unlike acos of the dot product it stays
    // precise near both ends.
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

// Difference of two angles in degrees, the short way round the circle.
float degrees_apart(float a, float b) {
    // For 359.9 and 0.1 the plain difference is 359.8, and the shorter way round is 0.2.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// --- Conventions ---------------------------------------------------------------------------

TEST(RotationConventions, AxisTurnsMatchTheScreenLayout) {
    struct Case {
        const char* what;
        Quat q;
        Vec3 v;
        Vec3 expected;
    };
    // The 30 degree case uses the counter-clockwise formula (x cos - y sin, x sin + y cos), which
    // takes (2, 1) to about (1.232, 1.866). A turn the other way would give (2.232, -0.134).
    const Case cases[] = {
        {"-90 about z sends up to the right", angle_axis(-90.0f, {0, 0, 1}), kUp, kRight},
        {"+90 about z turns right to up (counter-clockwise)", angle_axis(90.0f, {0, 0, 1}), kRight,
         kUp},
        {"30 about z",
         angle_axis(30.0f, {0, 0, 1}),
         {2, 1, 0},
         {2 * std::cos(kPi / 6) - std::sin(kPi / 6), 2 * std::sin(kPi / 6) + std::cos(kPi / 6), 0}},
        {"yaw 90 faces +x", euler({0, 90, 0}), kForward, kRight},
        {"yaw 30 gives (sin, 0, cos)",
         angle_axis(30.0f, {0, 1, 0}),
         kForward,
         {std::sin(kPi / 6), 0, std::cos(kPi / 6)}},
        {"axis need not be unit length", angle_axis(-90.0f, {0, 0, 5}), kUp, kRight},
        {"zero axis is no turn", angle_axis(45.0f, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(rotate(c.q, c.v), c.expected)) << c.what;
}

TEST(RotationConventions, LocalAxesAreTheTurnedUnitVectors) {
    // Three different angles, none of them zero, so that a swapped axis or a wrong sign changes
    // the result.
    const Quat q = euler({20, 50, -70});
    EXPECT_TRUE(near(right(q), rotate(q, kRight)));
    EXPECT_TRUE(near(up(q), rotate(q, kUp)));
    EXPECT_TRUE(near(forward(q), rotate(q, kForward)));
    EXPECT_TRUE(near(up(angle_axis(-90.0f, {0, 0, 1})), kRight));
}

TEST(RotationConventions, EulerAppliesZThenXThenY) {
    const Vec3 d(30, 40, 50);
    const Vec3 v(0.3f, -0.5f, 0.8f);
    // The innermost call acts first: z, then x, then y, each about a fixed world axis.
    const Vec3 by_steps =
        rotate(angle_axis(d.y, kUp),
               rotate(angle_axis(d.x, kRight), rotate(angle_axis(d.z, kForward), v)));
    EXPECT_TRUE(near(rotate(euler(d), v), by_steps));
}

// --- Euler angles read back ----------------------------------------------------------------

TEST(EulerAngles, RoundTripsReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    // With x within 90 degrees of zero the same angles come back, shifted by whole turns into
    // range: 765 - 720 = 45 and -30 + 360 = 330.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{10, 370, -10}, {10, 10, 350}},
        {{0, 0, 765}, {0, 0, 45}},
        {{45, 120, 200}, {45, 120, 200}},
        {{-60, 250, 10}, {300, 250, 10}},
        {{89, 30, 40}, {89, 30, 40}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, -0.5f, 0}, {0, 359.5f, 0}},
        {{0, -0.00001f, 0}, {0, 0, 0}},  // 360 - 0.00001 rounds to 360 in float
    };
    for (const Case& c : cases) {
        const Vec3 out = euler_angles(euler(c.in));
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, because degrees_apart treats 360 and 0 as equal and
            // would accept a reading of 360.
            EXPECT_GE(out[i], 0.0f) << "angle " << i << " of " << c.in[i];
            EXPECT_LT(out[i], 360.0f) << "angle " << i << " of " << c.in[i];
            EXPECT_LT(degrees_apart(out[i], c.expected[i]), 0.01f)
                << "angle " << i << ": " << out[i] << " expected " << c.expected[i];
        }
    }
}

TEST(EulerAngles, OtherAnglesReadBackAsTheSameRotation) {
    // x beyond +-90 reads back with other angles; x at +-90 puts the shared turn into y.
    const Vec3 cases[] = {{100, 0, 0}, {170, 20, -40}, {90, 30, 40}, {-90, 30, 40}, {270, 0, 15}};
    for (const Vec3& in : cases) {
        const Vec3 out = euler_angles(euler(in));
        // Compares rotations, not angles: (100, 0, 0) is the same turn as (80, 180, 180), so both
        // readings are right.
        EXPECT_TRUE(same_rotation(euler(out), euler(in))) << in.x << " " << in.y << " " << in.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
        }
    }
}

TEST(EulerAngles, GimbalCaseReadsZAsZero) {
    // At x = +-90 the turns about z and y share an axis; the reading puts all of it into y.
    // The nudged rotations sit a hair off x = 90, as rounding leaves them, where z on its own
    // would be noise.
    const Quat nudge(0.0f, 1e-7f, 2e-7f, -1e-7f);
    struct Case {
        Quat q;
        float x, y;
    };
    // At x = 90 only y - z matters, so 30 - 40 = -10 reads as 350. At x = -90 only y + z matters,
    // giving 70. The nudged sums are normalized because adding the nudge leaves them slightly off
    // unit length.
    const Case cases[] = {
        {euler({90, 30, 40}), 90, 350},   // y - z stays -10
        {euler({-90, 30, 40}), 270, 70},  // y + z stays 70
        {glm::normalize(euler({90, 30, 40}) + nudge), 90, 350},
        {glm::normalize(euler({-90, 30, 40}) + nudge), 270, 70},
    };
    for (const Case& c : cases) {
        const Vec3 out = euler_angles(c.q);
        EXPECT_LT(degrees_apart(out.x, c.x), 0.01f) << out.x;
        EXPECT_LT(degrees_apart(out.y, c.y), 0.01f) << out.y;
        // Exactly 0, not merely close: in this case z is given a fixed value, so no rounding noise
        // may show.
        EXPECT_EQ(out.z, 0.0f);
        EXPECT_TRUE(same_rotation(euler(out), c.q));
    }
}

TEST(EulerAngles, PureYawOfAHeading) {
    for (float yaw : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 300.0f}) {
        // Yaw is measured from +z towards +x, which puts the sine in x and the cosine in z: 0
        // faces +z, 90 faces +x.
        const Vec3 heading(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        const Vec3 out = euler_angles(look_rotation(heading));
        EXPECT_LT(degrees_apart(out.y, yaw), 0.01f) << yaw;
        EXPECT_LT(degrees_apart(out.x, 0.0f), 0.01f) << yaw;
        EXPECT_LT(degrees_apart(out.z, 0.0f), 0.01f) << yaw;
    }
}

// --- Look rotation and shortest rotations --------------------------------------------------

TEST(LookRotation, ForwardIsTheGivenDirectionAndUpStaysClose) {
    const Vec3 f = glm::normalize(Vec3(1, 2, 3));
    // The same direction as f at another length; only the direction may count.
    const Quat q = look_rotation(Vec3(2, 4, 6));
    EXPECT_TRUE(near(forward(q), f));
    // The right axis is up x forward, and the up axis then follows as forward x right. That keeps
    // the three perpendicular while up leans as little as possible from +y.
    EXPECT_TRUE(near(right(q), glm::normalize(glm::cross(kUp, f))));
    EXPECT_TRUE(near(up(q), glm::cross(f, right(q))));
    EXPECT_GT(up(q).y, 0.0f);

    const Quat tilted = look_rotation(kForward, {-1, 0, 0});  // lying on the left side
    EXPECT_TRUE(near(forward(tilted), kForward));
    EXPECT_TRUE(near(up(tilted), {-1, 0, 0}));
}

TEST(LookRotation, ForwardParallelToUpStillFacesForward) {
    // Here up x forward is zero and gives no right axis, so the function needs another way to
    // choose one. The roll it picks is left open; only the facing and the unit length are checked.
    for (Vec3 f : {kUp, -kUp, Vec3(0, 3, 0)}) {
        const Quat q = look_rotation(f);
        EXPECT_TRUE(near(forward(q), glm::normalize(f))) << f.y;
        EXPECT_NEAR(glm::length(q), 1.0f, kTol);
    }
    // A zero up vector leaves the same gap.
    EXPECT_TRUE(near(forward(look_rotation(kRight, {0, 0, 0})), kRight));  // zero up
}

TEST(LookRotation, ZeroForwardIsNoRotation) {
    EXPECT_TRUE(same_rotation(look_rotation({0, 0, 0}), identity_rotation()));
}

TEST(ShortestRotation, TakesFromToToByTheSmallestAngle) {
    const Vec3 from(1, 0, 0), to(0, 2, 2);
    const Quat q = from_to_rotation(from, to);
    EXPECT_TRUE(near(rotate(q, from), glm::normalize(to)));
    // Many rotations take one direction to another, but only the shortest turns by exactly the
    // angle between them, here pi / 2. The length of to must not matter.
    EXPECT_NEAR(glm::angle(q), angle_between(from, to), kTol);
}

TEST(ShortestRotation, UpDirection) {
    struct Case {
        const char* what;
        Vec3 v;
        Quat expected;
    };
    // Straight down could be reached by a half turn about any horizontal axis. The table fixes it
    // to z, which keeps an object that lives in the xy plane in that plane.
    const Case cases[] = {
        {"straight down is a half turn about z", {0, -2, 0}, angle_axis(180.0f, kForward)},
        {"zero is no rotation", {0, 0, 0}, identity_rotation()},
        {"up is no rotation", {0, 5, 0}, identity_rotation()},
        {"right is -90 about z", {3, 0, 0}, angle_axis(-90.0f, kForward)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(same_rotation(up_direction_rotation(c.v), c.expected)) << c.what;

    const Vec3 v = glm::normalize(Vec3(-1, 0.2f, 0.5f));
    EXPECT_TRUE(near(up(up_direction_rotation(v)), v));
}

TEST(ShortestRotation, OppositeDirectionsAreAHalfTurn) {
    for (Vec3 from : {kRight, kForward, Vec3(1, 2, -3)}) {
        // Opposite vectors have a zero cross product, so any perpendicular axis will do and only
        // the final direction is checked. No single axis is perpendicular to all three inputs, so
        // a fixed choice of axis would fail for at least one.
        const Quat q = from_to_rotation(from, -2.0f * from);
        EXPECT_TRUE(near(rotate(q, glm::normalize(from)), -glm::normalize(from)));
    }
}

// --- Rotate towards ------------------------------------------------------------------------

TEST(RotateTowards, TurnsByAtMostTheGivenAngle) {
    struct Case {
        Vec3 current, target;
        float max_radians;
        float expected_turn;
    };
    // From right to up is pi / 2 = 1.571 rad, so a limit of 0.25 is used in full while a limit of
    // 2.0 stops at 1.571.
    const Case cases[] = {
        {kRight, kUp, 0.25f, 0.25f},
        {kRight, kUp, 2.0f, kPi / 2},  // reaches the target direction, no overshoot
        {kRight, Vec3(0, 1, 1), 0.0f, 0.0f},
        {kRight, Vec3(0, 1, 1), -1.0f, 0.0f},  // a negative limit does not turn away
        {Vec3(1, 2, 3), Vec3(-3, 1, 0.5f), 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        // The last argument limits the change of length. At 0 the result keeps the length of
        // current, whatever the length of target.
        const Vec3 out = rotate_towards(c.current, c.target, c.max_radians, 0.0f);
        EXPECT_NEAR(angle_between(out, c.current), c.expected_turn, kTol) << c.max_radians;
        // The turn is towards the target: the remaining angle shrinks by the same amount.
        EXPECT_NEAR(angle_between(out, c.target),
                    angle_between(c.current, c.target) - c.expected_turn, kTol);
        EXPECT_NEAR(glm::length(out), glm::length(c.current), kTol);
    }
}

TEST(RotateTowards, LengthChangesByAtMostTheGivenAmount) {
    // Lengths move towards the target's length on their own limit: 1 towards 5 by 0.5 gives 1.5,
    // and below, 4 towards 1 by 1 gives 3.
    EXPECT_NEAR(glm::length(rotate_towards(kRight, 5.0f * kUp, 0.1f, 0.5f)), 1.5f, kTol);
    EXPECT_NEAR(glm::length(rotate_towards(4.0f * kRight, kUp, 0.1f, 1.0f)), 3.0f, kTol);
    // Both limits are larger than needed, so the result is the target itself.
    EXPECT_TRUE(near(rotate_towards(kRight, 2.0f * kUp, kPi, 10.0f), 2.0f * kUp));
}

TEST(RotateTowards, ZeroVectors) {
    // A zero target gives no direction, and current comes back whole although a length change of 1
    // is allowed.
    EXPECT_TRUE(near(rotate_towards({1, 2, 3}, {0, 0, 0}, 1.0f, 1.0f), {1, 2, 3}));
    // A zero current has no direction to turn; it grows along the target.
    EXPECT_TRUE(near(rotate_towards({0, 0, 0}, 4.0f * kUp, 0.1f, 1.0f), kUp));
}

TEST(RotateTowards, OppositeHeadingInTheXZPlaneStaysInThatPlane) {
    // Opposite headings do not define a turning plane. The axis must be vertical here, or a
    // heading on the ground would swing up or down on its way round.
    for (Vec3 heading : {kRight, kForward, glm::normalize(Vec3(-3, 0, 2))}) {
        Vec3 v = heading;
        for (int step = 0; step < 20; ++step) {
            v = rotate_towards(v, -heading, 0.2f, 0.0f);
            // Exact, because each step feeds the next and a small drift out of the plane would
            // carry on.
            EXPECT_EQ(v.y, 0.0f) << "step " << step;
        }
        // 15 steps cover 3.0 rad, the 16th the remaining 0.14, and the last four must stay at the
        // target.
        EXPECT_TRUE(near(v, -heading));  // 20 * 0.2 > pi: arrived
        // Makes sure that the very first step already turns, where the two vectors are exactly
        // opposite.
        EXPECT_NEAR(angle_between(rotate_towards(heading, -heading, 0.2f, 0.0f), heading), 0.2f,
                    kTol);
    }
    // A vertical vector still turns the same way every time.
    const Vec3 a = rotate_towards(kUp, -kUp, 0.3f, 0.0f);
    EXPECT_TRUE(near(a, rotate_towards(kUp, -kUp, 0.3f, 0.0f)));
    EXPECT_NEAR(angle_between(a, kUp), 0.3f, kTol);
}

// --- Move towards --------------------------------------------------------------------------

TEST(MoveTowards, MovesByAtMostTheDistanceAndNeverPastTheTarget) {
    // The distance is 5, so a step of 1 covers a fifth of (3, 4). The next two steps are as long
    // as the way or longer and end at the target.
    EXPECT_TRUE(near(move_towards(Vec3(0, 0, 0), Vec3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(near(move_towards(Vec3(0, 0, 0), Vec3(3, 4, 0), 5.0f), {3, 4, 0}));
    EXPECT_TRUE(near(move_towards(Vec3(0, 0, 0), Vec3(3, 4, 0), 100.0f), {3, 4, 0}));
    // A negative distance leaves the point where it is instead of moving it away.
    EXPECT_TRUE(near(move_towards(Vec3(1, 1, 1), Vec3(3, 4, 0), -1.0f), {1, 1, 1}));
    // No way to go and no step: dividing by the zero distance would give NaN, which near reports
    // as a failure.
    EXPECT_TRUE(near(move_towards(Vec3(2, 2, 2), Vec3(2, 2, 2), 0.0f), {2, 2, 2}));

    // The Vec2 form follows the same rule: 3 apart, a step of 2 gives y = 3, and a step of 7 stops
    // at 4.
    const Vec2 b2 = move_towards(Vec2(1, 1), Vec2(1, 4), 2.0f);
    EXPECT_FLOAT_EQ(b2.x, 1.0f);
    EXPECT_FLOAT_EQ(b2.y, 3.0f);
    const Vec2 c2 = move_towards(Vec2(1, 1), Vec2(1, 4), 7.0f);
    EXPECT_FLOAT_EQ(c2.y, 4.0f);

    // Stepping repeatedly lands exactly on the target and stays there.
    Vec3 p(0, 0, 0);
    const Vec3 goal(0.7f, -0.3f, 0.1f);
    // The goal is about 0.768 away, so the eighth step arrives and the last two must not move the
    // point off it.
    for (int i = 0; i < 10; ++i) p = move_towards(p, goal, 0.1f);
    EXPECT_EQ(p, goal);
}

// --- Interpolation -------------------------------------------------------------------------

TEST(Interpolation, EndsAndClampingOfT) {
    const Quat a = euler({0, 10, 0});
    const Quat b = euler({0, 100, 30});
    // Both functions go through the same checks by address. They need the same signature for this
    // list, and neither name may be overloaded.
    for (auto interpolate : {&slerp, &lerp}) {
        EXPECT_TRUE(same_rotation(interpolate(a, b, 0.0f), a));
        EXPECT_TRUE(same_rotation(interpolate(a, b, 1.0f), b));
        EXPECT_TRUE(same_rotation(interpolate(a, b, -2.0f), a));
        EXPECT_TRUE(same_rotation(interpolate(a, b, 3.0f), b));
        // A straight blend of two different unit quaternions is shorter than 1, so the result has
        // to be normalized.
        EXPECT_NEAR(glm::length(interpolate(a, b, 0.3f)), 1.0f, kTol);
    }
}

TEST(Interpolation, TakesTheShorterArc) {
    // 350 and 10 degrees of yaw are 20 degrees apart; half way is yaw 0, not 180. Also with b
    // given with the opposite sign, which is the same rotation.
    const Quat a = angle_axis(350.0f, kUp);
    const Quat b = angle_axis(10.0f, kUp);
    // Of b and -b, one has a negative dot product with a. Blending without flipping its sign would
    // go the long way round and end at yaw 180.
    for (Quat other : {b, -b}) {
        EXPECT_TRUE(same_rotation(slerp(a, other, 0.5f), identity_rotation()));
        EXPECT_TRUE(same_rotation(lerp(a, other, 0.5f), identity_rotation()));
    }
}

TEST(Interpolation, SlerpTurnsAtAConstantRate) {
    const Quat a = identity_rotation();
    const Quat b = angle_axis(120.0f, {1, 1, 0});
    for (float t : {0.25f, 0.5f, 0.9f}) {
        // At t = 0.25 the turn must be 30 degrees. A normalized straight blend would reach only
        // about 27.8, which is 0.04 rad off and far outside the tolerance of 0.001.
        EXPECT_TRUE(same_rotation(slerp(a, b, t), angle_axis(120.0f * t, {1, 1, 0})));
    }
    // Nearly equal rotations take the straight-blend path and still land between them.
    const Quat c = angle_axis(0.01f, kUp);
    // The whole turn is only about 0.00017 rad, less than the default tolerance, so even returning
    // a unchanged would pass. The tighter 1e-6 makes the half-way point count.
    EXPECT_TRUE(same_rotation(slerp(a, c, 0.5f), angle_axis(0.005f, kUp), 1e-6f));
}

TEST(PlanarDistance, IgnoresZ) {
    // The points are also 12 apart in z, which must not add to the 3-4-5 distance.
    EXPECT_FLOAT_EQ(planar_distance({0, 0, 5}, {3, 4, -7}), 5.0f);
    EXPECT_FLOAT_EQ(planar_distance({1, 1, 0}, {1, 1, 9}), 0.0f);
}

}  // namespace
}  // namespace fb
