#include "game/fish/enemy_fish_behaviour.h"

#include "game/art/fish_kinds.h"
#include "game/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"

namespace game {

namespace {

constexpr float kFleeSeconds = 4.0f;

// A fish of a kind that swims off from the player (its colour tag says which kind it is).
bool flees_from_player(const fb::SceneObject& fish) {
    for (const art::FishKind& kind : art::kFishKinds)
        if (kind.flee == art::Flee::FromPlayer && fish.compare_tag(kind.tag)) return true;
    return false;
}

// Moves the fish in the plane towards `target` by at most `distance`; z ends at 0.
void step_towards(fb::SceneObject& fish, const glm::vec3& target, float distance) {
    glm::vec2 next = fb::move_towards(glm::vec2(fish.position()), glm::vec2(target), distance);
    fish.set_position(glm::vec3(next, 0.0f));
}

// Points the fish's heading (its up axis) along v in the plane of the screen; a zero v
// keeps the heading it has.
void head_along(fb::SceneObject& fish, const glm::vec3& v) {
    if (v.x != 0.0f || v.y != 0.0f) fish.set_up_direction(glm::vec3(v.x, v.y, 0.0f));
}

}  // namespace

void EnemyFishBehaviour::declare_operations(fb::OperationTable& ops) {
    ops.add("isTriggerSetter", &EnemyFishBehaviour::isTriggerSetter);
}

void EnemyFishBehaviour::on_frame() {
    if (!isTriggered) return;
    // A flee: swim forward along the heading at one unit per second.
    object().translate(glm::vec3(0.0f, 1.0f * frame_time(), 0.0f), fb::Space::Self);
}

void EnemyFishBehaviour::on_contact_stay(fb::Collider& other) {
    const fb::SceneObject& fish = object();
    const int eaten = GameManager::Eaten_ObjectiveFishCount;
    const int objective = GameManager::ObjectiveFishCount;
    if (flees_from_player(fish)) {
        if (other.object().compare_tag("Player")) RunAway();
    } else if (fish.compare_tag("Boss")) {
        // The boss hunts a player who is not strong enough yet, whatever touches it.
        if (eaten >= objective) {
            RunAway();
        } else {
            ChasePlayerFish();
        }
    } else if (eaten == objective) {
        RunAway();
    }
}

void EnemyFishBehaviour::RunAway() {
    if (!isTriggered) {
        const auto& spots = GameManager::Instance->MoveSpots_List;
        int k = fb::Random::range_int(0, spots.count());
        const fb::SceneObject& spot = spots[k].checked();
        fb::SceneObject& fish = object();
        // One dash step away from the spot, then head for it and swim on for a while.
        glm::vec3 away = fish.position() - spot.position();
        step_towards(fish, away, frame_time());
        head_along(fish, spot.position() - fish.position());
        isTriggered = true;
        invoke("isTriggerSetter", kFleeSeconds);
    }
    fb::Log::line("Run Away");
}

void EnemyFishBehaviour::ChasePlayerFish() {
    if (isTriggered) return;
    const fb::SceneObject& player = GameManager::Instance->player_fish();
    fb::SceneObject& fish = object();
    head_along(fish, player.position() - fish.position());
    step_towards(fish, player.position(), frame_time());
}

void EnemyFishBehaviour::isTriggerSetter() {
    isTriggered = false;
}

}  // namespace game
