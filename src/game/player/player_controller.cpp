#include "game/player/player_controller.h"

#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/ui/fixed_joystick.h"

namespace game {
namespace {

// The heading turns towards the joystick direction at this rate.
constexpr float kTurnRadiansPerSecond = 20.0f;
// Share of the remaining turn the fish covers each frame.
constexpr float kTurnShare = 0.75f;
// Drag time after which the first tutorial card gives way to the second.
constexpr float kTutorialDragSeconds = 2.0f;
// Step of the spare keyboard/fixed-joystick mover, per call.
constexpr float kSpareMoveStep = 0.05f;

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

glm::vec3 normalised_or_zero(glm::vec3 v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f);
}

}  // namespace

float clamp_to(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

void PlayerController::declare_operations(fb::OperationTable& ops) {
    ops.add("UpdateMovePlayer", &PlayerController::UpdateMovePlayer);
    ops.add("UpdateLookPlayer", &PlayerController::UpdateLookPlayer);
}

void PlayerController::on_create() {
    joystcikMoved = false;
    instance = handle();
}

void PlayerController::on_start() {
    fb::SceneObject& fish = object();
    rb = fish.get_component<fb::RigidBody2D>();
    initiliPosition = joystickImage->local_position();
    dummy = engine().create_object("dummy");
    rb->object().set_tag("Player");
    hold_own_collider_until_play();
}

void PlayerController::hold_own_collider_until_play() {
    // A fish spawned for the menu has its first-child collider switched off until Play. Its own
    // collider, which every mouth, power-up and bacterium touches, waits with it: otherwise the
    // idle fish at the origin would eat passing fish and pick things up before the game starts.
    fb::SceneObject& fish = object();
    fb::Handle<fb::PolygonCollider> own = fish.get_component<fb::PolygonCollider>();
    if (!own || !own->enabled() || fish.child_count() == 0) return;
    fb::Handle<fb::PolygonCollider> first = fish.child_ref(0).get_component<fb::PolygonCollider>();
    if (!first || first->enabled()) return;
    own->set_enabled(false);
    m_own_collider_held = true;
}

void PlayerController::release_own_collider_at_play() {
    if (!m_own_collider_held) return;
    fb::SceneObject& fish = object();
    fb::Handle<fb::PolygonCollider> first =
        fish.child_count() > 0 ? fish.child_ref(0).get_component<fb::PolygonCollider>()
                               : fb::Handle<fb::PolygonCollider>();
    if (first && !first->enabled()) return;
    m_own_collider_held = false;
    if (fb::Handle<fb::PolygonCollider> own = fish.get_component<fb::PolygonCollider>())
        own->set_enabled(true);
}

void PlayerController::on_frame() {
    release_own_collider_at_play();

    fb::SceneObject& fish = object();
    const float dt = frame_time();

    // 1. Clamp into the rectangle (before the move: the fish may end a frame just beyond it).
    glm::vec3 p = fish.position();
    p.x = clamp_to(p.x, XPositionmin, XPositionmax);
    p.y = clamp_to(p.y, YPositionmin, YPositionmax);
    fish.set_position(p);

    // 2. Swim along the own up axis, or sit at the container's origin while stopped.
    if (Stopped) {
        fish.set_local_position(glm::vec3(0.0f));
    } else {
        fish.translate({0.0f, Speed * dt, 0.0f}, fb::Space::Self);
    }

    // 3. The heading lives in dummy's forward axis, in the x-z plane: x is the joystick's
    // horizontal deflection, z its vertical one.
    VirtualJoystick& stick = *joystick;
    glm::vec3 heading = fb::rotate_towards(dummy->forward(), stick.InputDirection(),
                                           kTurnRadiansPerSecond * dt, 0.0f);
    dummy->set_rotation(fb::look_rotation(heading, kWorldUp));

    // 4.
    if (stick.movment >= kTutorialDragSeconds) joystcikMoved = true;

    // 5. Yaw is measured clockwise from screen-up; turning by -yaw about z points the fish's
    // up axis (its swimming direction) the same way.
    const float yaw = fb::euler_angles(dummy->rotation()).y;
    const glm::quat target = fb::angle_axis(-yaw, {0.0f, 0.0f, 1.0f});
    fish.set_rotation(fb::slerp(fish.rotation(), target, kTurnShare));

    // 6. Tutorial hand-over, only after Play.
    GameManager& gm = *GameManager::Instance;
    if (gm.played && joystcikMoved && gm.Tutorials[0]->active_in_hierarchy()) {
        fb::Log::line("Inside");
        gm.Tutorials[0]->set_active(false);
        gm.Tutorials[1]->set_active(true);
    }
}

void PlayerController::UpdateMovePlayer() {
    fb::FixedJoystick& fixed = *fixedJoystick;
    glm::vec3 d(fixed.horizontal() + fb::Input::raw_axis("Horizontal"),
                fixed.vertical() + fb::Input::raw_axis("Vertical"), 0.0f);
    object().translate(normalised_or_zero(d) * kSpareMoveStep, fb::Space::World);
}

void PlayerController::UpdateLookPlayer() {
    fb::FixedJoystick& fixed = *fixedJoystick;
    glm::vec3 d = normalised_or_zero({fixed.horizontal(), fixed.vertical(), 0.0f});
    fb::SceneObject& fish = object();
    fish.look_at(fish.position() + d);
}

}  // namespace game
