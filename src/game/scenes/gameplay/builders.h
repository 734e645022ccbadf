#pragma once
// The builders of the gameplay scene's parts, called in this order by build_gameplay_scene:
// the order of creation is the order in which components start, step and draw.

#include <vector>

#include "game/flow/pause_menu.h"
#include "game/flow/settings_anim.h"
#include "game/meta/fish_shop.h"
#include "game/player/camera_bounds.h"
#include "game/scenes/gameplay/widgets.h"
#include "game/state/game_manager.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "game/state/revive.h"
#include "platform/audio/audio_source.h"

namespace game::gameplay {

// The components on the "GameManager" object, which the parts are wired to.
struct Managers {
    fb::Handle<GameManager> gm;
    fb::Handle<ObjectPooler> pooler;
    fb::Handle<PanelsManager> panels;
    fb::Handle<SettingsAnim> settings;
    fb::Handle<FishShop> shop;
    fb::Handle<Revive> revive;
    fb::Handle<PauseMenu> pause;
};

// ---- the world (sea.cpp, camera.cpp, boss_pointer.cpp, managers.cpp)
// The backdrop layers and the soft strips where the player's sea ends.
void build_sea(fb::Engine& engine);
// The camera following the player fish inside its rectangle; the bounds that choose the
// rectangle learn what the interface covers once it is built.
fb::Handle<CameraBounds> build_camera(fb::Engine& engine);
// The looping background music.
fb::Handle<fb::AudioSource> build_music(fb::Engine& engine);
// The boss pointer (the TargetIndicator object), inactive.
fb::Handle<fb::SceneObject> build_boss_pointer(fb::Engine& engine);
// The managers' object and the references they take from the world.
Managers build_managers(fb::Engine& engine, const fb::Handle<fb::AudioSource>& music,
                        const fb::Handle<fb::SceneObject>& player_container,
                        const fb::Handle<fb::SceneObject>& pointer);

// ---- templates (fish_templates.cpp, pickup_templates.cpp)
// The ordinary fish, the bosses and the playable fish (with their icons, previews and rows).
void build_fish_templates(fb::Engine& engine, const Managers& m);
// The power-ups, the bacteria and the decorative bubble.
void build_pickup_templates(fb::Engine& engine, const Managers& m);

// ---- the canvas and its panels; each panel builder returns its panel, inactive
fb::Handle<fb::SceneObject> build_canvas(fb::Engine& engine);
// Panel::InGame (in_game_panel.cpp): the parent of the level's fish, with the HUD, the joystick
// and the tutorial cards.
fb::Handle<fb::SceneObject> build_in_game_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m);
// Stamina, objective and coins over the play field (hud.cpp).
void build_hud(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game, const Managers& m);
void build_joystick(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game, const Managers& m);
void build_tutorial_cards(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game,
                          const Managers& m);
// Panel::MainMenu; `play` receives its Play button, bound by build_gameplay_scene once every panel
// exists.
fb::Handle<fb::SceneObject> build_main_menu(const Ui& ui, const fb::Handle<fb::SceneObject>& canvas,
                                            const Managers& m, fb::Handle<fb::Button>& play);
// Panel::Settings, a child of the main menu.
fb::Handle<fb::SceneObject> build_settings_panel(const Ui& ui,
                                                 const fb::Handle<fb::SceneObject>& main_menu,
                                                 const Managers& m);
// Panel::Shop, then the templates of its selection buttons.
fb::Handle<fb::SceneObject> build_shop_panel(const Ui& ui,
                                             const fb::Handle<fb::SceneObject>& canvas,
                                             const Managers& m);
void build_shop_button_templates(const Ui& ui, const Managers& m);
fb::Handle<fb::SceneObject> build_level_complete_panel(const Ui& ui,
                                                       const fb::Handle<fb::SceneObject>& canvas,
                                                       const Managers& m);
fb::Handle<fb::SceneObject> build_revive_panel(const Ui& ui,
                                               const fb::Handle<fb::SceneObject>& canvas,
                                               const Managers& m);
fb::Handle<fb::SceneObject> build_game_over_panel(const Ui& ui,
                                                  const fb::Handle<fb::SceneObject>& canvas,
                                                  const Managers& m);
fb::Handle<fb::SceneObject> build_rate_us_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m);
fb::Handle<fb::SceneObject> build_privacy_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m);
// The Paused card (pause_panel.cpp): over every other panel, and not one of PanelsList.
fb::Handle<fb::SceneObject> build_pause_panel(const Ui& ui,
                                              const fb::Handle<fb::SceneObject>& canvas,
                                              const Managers& m);

}  // namespace game::gameplay
