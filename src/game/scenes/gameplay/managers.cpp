/*
 * Puts seven manager components on one "GameManager" object and returns their handles, which the
 * panel builders bind buttons to and store widgets in. The music source, player container and
 * pointer must already exist, as GameManager is given them here.
 */
#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

Managers build_managers(fb::Engine& engine, const fb::Handle<fb::AudioSource>& music,
                        const fb::Handle<fb::SceneObject>& player_container,
                        const fb::Handle<fb::SceneObject>& pointer) {
    fb::Handle<fb::SceneObject> managers = engine.create_object("GameManager");
    // The braces fill the members of Managers in declaration order, so this list must keep that
    // order.
    Managers m{
        managers->add_component<GameManager>(),   managers->add_component<ObjectPooler>(),
        managers->add_component<PanelsManager>(), managers->add_component<SettingsAnim>(),
        managers->add_component<FishShop>(),      managers->add_component<Revive>(),
        managers->add_component<PauseMenu>(),
    };
    GameManager& gm = *m.gm;
    gm.BgSound = music;
    gm.Mute = art::picture(art::kSoundOff);
    gm.Unmute = art::picture(art::kSoundOn);
    gm.PlayerFishContainer = player_container;
    gm.TargetIndicator = pointer;
    // build_shop_button_templates takes its tile size from Selected, so these pictures must be set
    // before it runs.
    gm.Selected = art::picture(art::kSelectedFrame);
    gm.NullSprite = art::picture(art::kNullFrame);
    return m;
}

}  // namespace game::gameplay
