#include "game/scenes/gameplay_scene.h"

#include <vector>

#include "game/flow/fps.h"
#include "game/scenes/gameplay/builders.h"

namespace game {

void build_gameplay_scene(fb::Engine& engine) {
    using namespace gameplay;
    const Ui ui{engine};

    // The world: sea, camera, music, the player's container, the boss pointer, the managers.
    build_sea(engine);
    build_camera(engine);
    const fb::Handle<fb::AudioSource> music = build_music(engine);
    // The player fish's container stays outside the in-game screen: in the main menu the fish
    // is active and stopped at the origin.
    const fb::Handle<fb::SceneObject> player_container =
        engine.create_object("PlayerFishContainer");
    const fb::Handle<fb::SceneObject> pointer = build_boss_pointer(engine);
    engine.create_object("Fps")->add_component<Fps>();
    const Managers m = build_managers(engine, music, player_container, pointer);

    build_fish_templates(engine, m);
    build_pickup_templates(engine, m);

    // The canvas and its panels, in the PanelsManager's order (panel i is PanelsList[i]).
    const fb::Handle<fb::SceneObject> canvas = build_canvas(engine);
    std::vector<fb::Handle<fb::SceneObject>> panel(9);
    fb::Handle<fb::Button> play;
    panel[1] = build_in_game_panel(ui, canvas, m);
    panel[0] = build_main_menu(ui, canvas, m, play);
    panel[6] = build_settings_panel(ui, panel[0], m);
    panel[3] = build_shop_panel(ui, canvas, m);
    build_shop_button_templates(ui, m);
    panel[2] = build_level_complete_panel(ui, canvas, m);
    panel[7] = build_revive_panel(ui, canvas, m);
    panel[8] = build_game_over_panel(ui, canvas, m);
    panel[4] = build_rate_us_panel(ui, canvas, m);
    panel[5] = build_privacy_panel(ui, canvas, m);
    for (const fb::Handle<fb::SceneObject>& p : panel) m.panels->PanelsList.add(p);

    // Play: from the main menu into the game.
    play->add_binding(m.panels, "HideSpecific_Panel", 0);
    play->add_binding(m.panels, "ShowPanel", 1);
    play->add_binding(m.gm, "PlayGame");
}

}  // namespace game
