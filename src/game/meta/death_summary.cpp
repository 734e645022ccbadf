/*
 * Each frame, copies the cause held by Revive and the level and fish counts held by GameManager
 * into whichever texts the scene has set, so nothing has to announce a change.
 */
#include "game/meta/death_summary.h"

#include <string>

#include "game/state/game_manager.h"
#include "game/state/revive.h"
#include "platform/ui/text.h"

namespace game {

void DeathSummary::on_frame() {
    if (CauseText) CauseText->set_text(death_cause_text(Revive::Instance.checked().death_cause));
    if (LevelText)
        LevelText->set_text("Level " +
                            std::to_string(GameManager::Instance.checked().level_shown()));
    if (ProgressText)
        ProgressText->set_text("Eaten " + std::to_string(GameManager::Eaten_ObjectiveFishCount) +
                               " / " + std::to_string(GameManager::ObjectiveFishCount));
}

}  // namespace game
