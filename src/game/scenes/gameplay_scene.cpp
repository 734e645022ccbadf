#include "game/scenes/gameplay_scene.h"

#include <vector>

#include "game/feel/effects.h"
#include "game/flow/fps.h"
#include "game/player/virtual_joystick.h"
#include "game/scenes/gameplay/builders.h"

namespace game {

void build_gameplay_scene(fb::Engine& engine) {
    using namespace gameplay;
    const Ui ui{engine};

    // The world: sea, camera, music, the player's container, the boss pointer, the managers.
    build_sea(engine);
    const fb::Handle<CameraBounds> camera = build_camera(engine);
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

    // The canvas and its panels, in the PanelsManager's order (Panel p is PanelsList[p]).
    const fb::Handle<fb::SceneObject> canvas = build_canvas(engine);
    std::vector<fb::Handle<fb::SceneObject>> panels(kPanelCount);
    auto panel = [&panels](Panel p) -> fb::Handle<fb::SceneObject>& {
        return panels[static_cast<std::size_t>(panel_index(p))];
    };
    fb::Handle<fb::Button> play;
    panel(Panel::InGame) = build_in_game_panel(ui, canvas, m);
    panel(Panel::MainMenu) = build_main_menu(ui, canvas, m, play);
    panel(Panel::Settings) = build_settings_panel(ui, panel(Panel::MainMenu), m);
    panel(Panel::Shop) = build_shop_panel(ui, canvas, m);
    build_shop_button_templates(ui, m);
    panel(Panel::LevelComplete) = build_level_complete_panel(ui, canvas, m);
    panel(Panel::Revive) = build_revive_panel(ui, canvas, m);
    panel(Panel::GameOver) = build_game_over_panel(ui, canvas, m);
    panel(Panel::RateUs) = build_rate_us_panel(ui, canvas, m);
    panel(Panel::Privacy) = build_privacy_panel(ui, canvas, m);
    for (const fb::Handle<fb::SceneObject>& p : panels) m.panels->PanelsList.add(p);
    build_pause_panel(ui, canvas, m);
    // The fish stays clear of the HUD along the top and the joystick at the bottom.
    for (fb::SceneObject* element : m.gm->Ui->children()) camera->Top.add(element->handle());
    camera->Bottom.add(m.gm->Joystick->object_handle());

    // Play: from the main menu into the game.
    play->add_binding(m.panels, "HideSpecific_Panel", panel_index(Panel::MainMenu));
    play->add_binding(m.panels, "ShowPanel", panel_index(Panel::InGame));
    play->add_binding(m.gm, "PlayGame");

    // Last, so that it steps after the camera has followed the fish and draws over the world.
    engine.create_object("Effects")->add_component<Effects>();
}

}  // namespace game
