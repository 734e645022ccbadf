/*
 * Builds the modal card offered after a death and shares its parts between three components.
 * Revive gets the countdown text, the panel and both button presses; GameManager gets the handles
 * of the "No Thanks" button and its words; a DeathSummary on the card gets the cause text. The
 * managers must exist before this runs.
 */
#include "game/art/art.h"
#include "game/meta/death_summary.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// The revive offer: a countdown, the video button and, later, "No Thanks".
fb::Handle<fb::SceneObject> build_revive_panel(const Ui& ui,
                                               const fb::Handle<fb::SceneObject>& canvas,
                                               const Managers& m) {
    fb::Handle<fb::SceneObject> panel = ui.panel(canvas, "Panel7 Revive", true);
    Revive& revive = *m.revive;
    fb::Handle<fb::SceneObject> card = ui.card(panel, {1040.0f, 860.0f});
    ui.label(card, "Title", "Second chance?", {0.5f, 1.0f}, {0.0f, -80.0f}, {1000.0f, 120.0f},
             kTitleText, true);
    // What happened, under the title.
    auto summary = card->add_component<DeathSummary>();
    // The text starts empty and is handed to DeathSummary through CauseText.
    summary->CauseText =
        ui.label(card, "Cause", "", {0.5f, 0.5f}, {0.0f, 250.0f}, {1000.0f, 60.0f}, 44.0f, true);
    summary->CauseText->set_color(kCauseColor);
    ui.label(card, "Offer", "Watch a short video to keep swimming", {0.5f, 0.5f}, {0.0f, 180.0f},
             {960.0f, 50.0f}, 40.0f);
    // "10" is only the starting text; Revive holds the handle through which it can change.
    revive.ReviveCountdown = ui.label(card, "Countdown", "10", {0.5f, 0.5f}, {0.0f, 60.0f},
                                      {300.0f, 160.0f}, 140.0f, true);
    auto revive_button = ui.button(card, "Revive", "Revive", {0.5f, 0.0f}, {0.0f, 260.0f}, kPrimary,
                                   {480.0f, 150.0f});
    revive_button->add_binding(m.revive, "RevivePlayer");
    // The badge's centre sits 10 units in from the button's top right corner, so it overhangs the
    // edges.
    ui.image(ui.rect(revive_button->object_handle(), "AdBadge", {1.0f, 1.0f}, {0.5f, 0.5f},
                     {-10.0f, -10.0f}, {80.0f, 80.0f}),
             kWhite, art::picture(art::kAdBadge));
    // The empty caption makes Ui::button add no text, so the words can be a separate child with
    // their own handle.
    auto no_thanks =
        ui.button(card, "NoThanks", "", {0.5f, 0.0f}, {0.0f, 85.0f}, kClear, {360.0f, 140.0f});
    no_thanks->add_binding(m.revive, "NoRevive");
    fb::Handle<fb::SceneObject> no_thanks_text =
        ui.fill(no_thanks->object_handle(), "NoThanksText");
    Ui::text(no_thanks_text, "No Thanks", 44.0f, {210, 226, 240, 255});
    // The words and the button are switched off separately, so both must be activated before the
    // words show.
    no_thanks_text->set_active(false);
    no_thanks->object().set_active(false);
    m.gm->NoThanksButton = no_thanks->object_handle();
    m.gm->NoThanksText = no_thanks_text;
    revive.RevivePanel = panel;
    return panel;
}

}  // namespace game::gameplay
