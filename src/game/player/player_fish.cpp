#include "game/player/player_fish.h"

#include "game/art/art.h"
#include "game/art/effects.h"
#include "game/fish/fish_scales.h"
#include "game/player/log_text.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/state/feel.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/revive.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Stamina lost per fixed step while swimming: a full bar lasts 2000 steps.
constexpr float kDrainPerStep = 0.0005f;
// Stamina gained per bite.
constexpr float kStaminaPerBite = 0.1f;
// Growth per bite (it stops at kPlayerMaxScale).
constexpr float kGrowthStep = 0.01f;
// A speed pickup lasts this long (the reset puts every boost back to the base speed).
constexpr float kSpeedBoostSeconds = 10.0f;

// Hides the fish and the in-game controls and switches off the fish's own collider.
void leave_play(GameManager& gm) {
    fb::SceneObject& fish = gm.player_fish();
    fish.set_active(false);
    gm.Ui->set_active(false);
    gm.Joystick->object().set_active(false);
    fish.get_component<fb::PolygonCollider>()->set_enabled(false);
}

}  // namespace

void PlayerFish::declare_operations(fb::OperationTable& ops) {
    ops.add("ChangeFishScale", &PlayerFish::ChangeFishScale);
    ops.add("Increase_Stamina", &PlayerFish::Increase_Stamina);
}

void PlayerFish::on_create() {
    Instance = handle();
}

void PlayerFish::on_start() {
    // The bar clamps this to 1: a full bar.
    GameManager::Instance->StaminaBar->set_fill_amount(10.0f);
}

void PlayerFish::on_fixed_step() {
    GameManager& gm = *GameManager::Instance;
    const PlayerController& pc = *gm.player_fish().get_component<PlayerController>();
    // No drain before Play, while stopped, or on the first tutorial level until its objective
    // has been reached once.
    if (!pc.Stopped && prefs::GetInt(keys::Tutorial, 0) == 1) {
        fb::Image& bar = *gm.StaminaBar;
        bar.set_fill_amount(bar.fill_amount() + -kDrainPerStep);
    }
}

void PlayerFish::on_frame() {
    GameManager& gm = *GameManager::Instance;
    fb::Log::line(bool_text(gm.Stamina));
    // Stamina arms the death once per scene load.
    if (gm.StaminaBar->fill_amount() == 0.0f && gm.Stamina) {
        gm.Stamina = false;
        fb::Log::line(std::string("StaminaEnd ") + bool_text(gm.Stamina));
        OfferRevive(DeathCause::Stamina);
        gm.player_fish().get_component<fb::PolygonCollider>()->set_enabled(false);
    }
}

void PlayerFish::ChangeFishScale() {
    fb::SceneObject& fish = object();
    glm::vec3 s = fish.local_scale();
    fb::Log::line(vector_text(s));
    if (s.x < kPlayerMaxScale && s.y < kPlayerMaxScale && s.z < kPlayerMaxScale) {
        s += glm::vec3(kGrowthStep);
        fish.set_local_scale(s);
        feel::grow();
    }
    fb::Log::line(vector_text(fish.local_scale()));
    fb::Log::line("Func Called");
}

void PlayerFish::Increase_Stamina() {
    fb::Image& bar = *GameManager::Instance->StaminaBar;
    bar.set_fill_amount(bar.fill_amount() + kStaminaPerBite);
}

void PlayerFish::on_contact_begin(fb::Collider& other) {
    GameManager& gm = *GameManager::Instance;
    fb::SceneObject& c = other.object();

    // 1. Power-ups. Both of the fish's colliders may touch the same power-up in one step; one
    // taken already is on its way out and gives nothing more.
    const bool taken = c.is_destroy_pending();
    if (!taken && c.compare_tag("StaminaUp")) {
        gm.StaminaUp();
        art::play_effect(art::kPowerUp);
        feel::pickup(c, false);
        c.destroy();
    } else if (!taken && c.compare_tag("SpeedUp")) {
        gm.IncreaseSpeed();
        gm.invoke("ResetSpeed", kSpeedBoostSeconds);
        art::play_effect(art::kPowerUp);
        feel::pickup(c, true);
        c.destroy();
    }

    // 2. A power-up taken just now is still live until the end of the frame; it leaves the
    // list at a later contact.
    gm.PowerUpsList.remove_none();

    // 3. Bacteria kill; the bacterium stays.
    if (c.compare_tag("Bacteria")) {
        object().get_component<PlayerController>()->Stopped = true;
        OfferRevive(DeathCause::Bacteria);
        fb::Device::vibrate();
    }

    // 4. Level completion: the objective is met and the boss is gone or being touched. The
    // parent is looked at whenever the boss container is not empty, even with counts short.
    const bool boss_done =
        gm.BossFishesContainer->child_count() == 0 || c.parent()->compare_tag("Boss");
    if (GameManager::Eaten_ObjectiveFishCount >= GameManager::ObjectiveFishCount && boss_done) {
        gm.LevelComplete();
        leave_play(gm);
    }
}

}  // namespace game
