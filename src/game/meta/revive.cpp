/*
 * Carries the game from a death to either a revival or the game-over panel. OfferRevive hides the
 * fish and the controls, shows the panel and starts the countdown, which on_frame runs down to
 * NoRevive. RevivePlayer requests a "Revive" video instead; its payout reaches
 * RestoreRevivedPlayer through Constants::RewardedAd, which shows again what OfferRevive hid.
 */
#include "game/state/revive.h"

#include <cmath>
#include <string>

#include "game/art/art.h"
#include "game/art/effects.h"
#include "game/meta/ads_manager.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/state/feel.h"
#include "game/state/game_manager.h"
#include "game/state/panels_manager.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

namespace {

constexpr float kCountdownSeconds = 10.0f;
constexpr float kNoThanksDelay = 5.0f;

// Whole seconds, halves away from zero. The last half second before the end reads 0, never
// "-0".
std::string whole_seconds(float seconds) {
    long rounded = std::lround(seconds);
    return std::to_string(rounded == 0 ? 0L : rounded);
}

}  // namespace

void Revive::declare_operations(fb::OperationTable& ops) {
    ops.add("RevivePlayer", &Revive::RevivePlayer);
    ops.add("NoRevive", &Revive::NoRevive);
}

void Revive::on_create() {
    Instance = handle();
}

void Revive::on_frame() {
    // The countdown stands still while the panel is hidden.
    if (!RevivePanel->active_in_hierarchy()) return;
    float t = TimeRemaining;
    if (t > 0.0f) {
        // The frame that reaches zero only updates the text; the game-over step follows on the
        // next frame that finds the panel shown.
        TimeRemaining = t - frame_time();
        ReviveCountdown->set_text(whole_seconds(TimeRemaining));
        return;
    }
    // The flag lets the timeout switch panels once.
    if (!GameManager::GameOver) {
        NoRevive();
        GameManager::GameOver = true;
    }
}

void Revive::NoRevive() {
    PanelsManager::Instance->hide(Panel::Revive);
    PanelsManager::Instance->show(Panel::GameOver);
}

void Revive::RevivePlayer() {
    AdsManager::Instance()->ShowRewardedAd("Revive");
    GameManager::Instance->DisableNoThanks();
}

void OfferRevive(DeathCause cause) {
    // Stored before the panel appears, because DeathSummary reads the cause every frame.
    Revive::Instance.checked().death_cause = cause;
    OfferRevive();
}

std::string death_cause_text(DeathCause cause) {
    switch (cause) {
        case DeathCause::None:
            return "";
        case DeathCause::Stamina:
            return "Out of stamina";
        case DeathCause::Bacteria:
            return "Stung by a bacterium";
        case DeathCause::BossTooEarly:
            return "Too early for the boss: eat " +
                   std::to_string(GameManager::ObjectiveFishCount) + " " +
                   GameManager::ObjectiveFish_Name + " fish first";
    }
    // Reached only by a value outside the enumerators; each listed cause returns above.
    return "";
}

void OfferRevive() {
    GameManager& gm = GameManager::Instance.checked();
    feel::death();
    gm.invoke("EnableNoThanks", kNoThanksDelay);
    // Every offer starts afresh: after a revival with 3 s left, the next death would otherwise
    // count on from 3.
    Revive::Instance->TimeRemaining = kCountdownSeconds;
    PanelsManager::Instance->show(Panel::Revive);
    gm.player_fish().set_active(false);
    gm.Ui->set_active(false);
    gm.Joystick->object().set_active(false);
    art::play_effect(art::kDeath);
}

void RestoreRevivedPlayer() {
    GameManager& gm = GameManager::Instance.checked();
    PanelsManager::Instance->hide(Panel::Revive);
    fb::SceneObject& fish = gm.player_fish();
    fish.set_position(glm::vec3(0.0f));
    fish.set_active(true);
    gm.Ui->set_active(true);
    gm.StaminaBar->set_fill_amount(1.0f);
    // Activating the fish does not clear this flag or enable its collider, so both are set here
    // explicitly.
    fish.get_component<PlayerController>()->Stopped = false;
    gm.Joystick->object().set_active(true);
    fish.get_component<fb::PolygonCollider>()->set_enabled(true);
}

}  // namespace game
