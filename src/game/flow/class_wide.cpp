/*
 * Runs the resets of the classes named below one after another, so that values held in statics go
 * back to where they started. Static state kept elsewhere, such as that of the feel settings, is
 * not reset by name here.
 */
#include "game/flow/class_wide.h"

#include "game/fish/enemy_fish_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/object_pooler.h"
#include "game/flow/panels_manager.h"
#include "game/meta/ads_manager.h"
#include "game/meta/fish_shop.h"
#include "game/meta/revive.h"
#include "game/player/move.h"
#include "game/player/player_controller.h"
#include "game/player/player_fish.h"

namespace game {

void reset_class_wide_state() {
    GameManager::reset_class_wide();
    PanelsManager::reset_class_wide();
    ObjectPooler::reset_class_wide();
    PlayerController::reset_class_wide();
    PlayerFish::reset_class_wide();
    Move::reset_class_wide();
    Revive::reset_class_wide();
    FishShop::reset_class_wide();
    AdsManager::reset_class_wide();
    GameSettings::reset();
}

}  // namespace game
