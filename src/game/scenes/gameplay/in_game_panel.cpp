#include "game/flow/bubble_starter.h"
#include "game/scenes/gameplay/builders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace game::gameplay {

fb::Handle<fb::SceneObject> build_canvas(fb::Engine& engine) {
    fb::Handle<fb::SceneObject> canvas = engine.create_object("Canvas");
    auto c = canvas->add_component<fb::Canvas>();
    c->set_reference_resolution({1920.0f, 1080.0f});
    // Phones held upright get their own arrangement.
    c->set_portrait_reference_resolution({1080.0f, 1920.0f});
    return canvas;
}

// The in-game screen is the parent of every fish of the level, and its active flag decides
// whether they play: nothing swims, collides or bites behind the main menu. Its transform
// (and the canvas's) is the identity, so the world positions the game sets are world
// positions; the UI lays out through UiRect, not through the transform.
fb::Handle<fb::SceneObject> build_in_game_panel(const Ui& ui,
                                                const fb::Handle<fb::SceneObject>& canvas,
                                                const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.fill(canvas, "Panel1 InGame");
    // The HUD, the joystick and the hints stay inside the safe area.
    panel->get_component<fb::UiRect>()->set_fit(fb::UiRect::Fit::SafeArea);
    panel->set_active(false);
    // Play shows it, with the level's fish under it: their pictures and the HUD's lines are
    // made while the menu waits, so that the first frame of play finds them made.
    panel->set_drawn_ahead(true);
    GameManager& gm = *m.gm;
    gm.BossFishesContainer = ui.engine.create_object("BossFishesContainer", panel);
    gm.PowerUps_Container = ui.engine.create_object("PowerUps", panel);
    gm.Bacteria_Container = ui.engine.create_object("Bacteria", panel);
    gm.BubbleContainer = ui.engine.create_object("Bubbles", panel);
    gm.BubbleContainer->add_component<BubbleStarter>();
    build_hud(ui, panel, m);
    build_joystick(ui, panel, m);
    build_tutorial_cards(ui, panel, m);
    return panel;
}

}  // namespace game::gameplay
