#include "game/player/fish_polygon_collider.h"

#include <string>

#include "game/art/art.h"
#include "game/art/effects.h"
#include "game/player/log_text.h"
#include "game/player/player_controller.h"
#include "game/player/player_fish.h"
#include "game/state/feel.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/object_pooler.h"
#include "game/state/prefs.h"
#include "game/state/revive.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

void grow_and_refresh_stamina() {
    PlayerFish& player = *PlayerFish::Instance;
    player.ChangeFishScale();
    player.Increase_Stamina();
}

}  // namespace

void FishPolygonCollider::on_contact_begin(fb::Collider& other) {
    fb::SceneObject& c = other.object();  // the player fish, when it is one
    // 1. Only the player fish eats.
    if (!c.compare_tag("Player")) return;
    fb::Log::line("Player enterefd");

    GameManager& gm = *GameManager::Instance;
    fb::SceneObject& f = *object().parent();  // the fish whose mouth this is

    // 2. An objective bite counts while the objective is open. Every later step reads the
    // counts again.
    bool counted = false;
    if (f.name() == GameManager::ObjectiveFish_Name) {
        fb::Device::vibrate();
        if (GameManager::Eaten_ObjectiveFishCount < GameManager::ObjectiveFishCount) {
            counted = true;
            ++GameManager::Eaten_ObjectiveFishCount;
            const float n = static_cast<float>(ObjectPooler::Instance->ObjectiveFish_List.count());
            const float step = 1.0f / n;
            fb::Log::line("Total" + float_text(n));
            fb::Log::line(float_text(step));
            fb::Image& bar = *gm.ObjectiveFillAmount;
            bar.set_fill_amount(bar.fill_amount() + step);
            gm.ObjectiveFishCount_Text->set_text(
                std::to_string(GameManager::Eaten_ObjectiveFishCount) + " / " +
                std::to_string(GameManager::ObjectiveFishCount));
            grow_and_refresh_stamina();
            gm.Update_PlayerFish_Number();
        }
    }

    // 3. The objective is met: the first tutorial ends, and the boss may be eaten.
    if (GameManager::Eaten_ObjectiveFishCount >= GameManager::ObjectiveFishCount) {
        if (prefs::GetInt(keys::Tutorial, 0) == 0) {
            gm.Tutorials[1]->set_active(false);
            fb::Log::line("Tutorial 1 band");
            prefs::SetInt(keys::Tutorial, 1);
        }
        if (f.compare_tag("Boss")) {
            // Detached at once, so the container counts one child less in this same frame,
            // before the destruction takes effect.
            fb::SceneObject& bosses = *gm.BossFishesContainer;
            if (bosses.child_count() >= 1) bosses.child_ref(0).set_parent(nullptr);
            fb::Log::line("Boss = " + std::to_string(bosses.child_count()));
            if (prefs::GetInt(keys::BossTutorial, 0) == 0) {
                gm.Tutorials[2]->set_active(false);
                prefs::SetInt(keys::BossTutorial, 1);
            }
            art::play_effect(art::kBite);
            feel::bite(f, true);
            f.destroy();
        }
    }

    // 4. Any other fish is simply eaten.
    if (!f.compare_tag("Boss")) {
        grow_and_refresh_stamina();
        art::play_effect(art::kBite);
        feel::bite(f, counted);
        f.destroy();
        // f is still live until the end of the frame: it leaves these lists at a later purge.
        ObjectPooler& pooler = *ObjectPooler::Instance;
        pooler.PooledObjects.remove_none();
        pooler.InGameFishes.remove_none();
    }

    // 5. The boss touched before the objective is met kills.
    if (GameManager::Eaten_ObjectiveFishCount < GameManager::ObjectiveFishCount &&
        f.compare_tag("Boss")) {
        c.get_component<PlayerController>()->Stopped = true;
        fb::Log::line("Revive");
        OfferRevive(DeathCause::BossTooEarly);
        gm.player_fish().get_component<fb::PolygonCollider>()->set_enabled(false);
    }
}

}  // namespace game
