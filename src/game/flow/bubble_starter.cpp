/*
 * Calls Spawn_Bubbles() on start, so GameManager::Instance must be set by then.
 */
#include "game/flow/bubble_starter.h"

#include "game/state/game_manager.h"

namespace game {

void BubbleStarter::on_start() {
    GameManager::Instance->Spawn_Bubbles();
}

}  // namespace game
