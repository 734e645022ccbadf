#include <string>

#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"
#include "platform/ui/ui_rect.h"

namespace game::gameplay {

// The three tutorial cards, over the play field; they never take a press.
void build_tutorial_cards(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game,
                          const Managers& m) {
    const char* hints[3] = {
        "Drag the joystick to steer your fish",
        "Eat the fish named at the top:\neach bite grows you and refills stamina",
        "Boss! Catch your fish first, then eat it.\nTouch it too early and you're out",
    };
    // The first sits right of the joystick, its hand on the knob; the others along the
    // bottom, a little right of centre so they stay clear of the joystick inside the safe
    // area of the narrowest canvas (1920 wide, less 3 % each side).
    const float knob_height = kMargin + kJoystickSize * 0.5f;
    const float first_left = kJoystickRight + 30.0f;
    constexpr float kPortraitCardBottom = kJoystickRight + 30.0f;
    constexpr float kPortraitCardInset = 8.0f;
    const glm::vec2 places[3] = {
        {first_left + 320.0f, knob_height}, {180.0f, kMargin + 85.0f}, {180.0f, kMargin + 85.0f}};
    const glm::vec2 anchors[3] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        fb::Handle<fb::SceneObject> card =
            ui.rect(in_game, "Tutorial" + std::to_string(i), anchors[i], {0.5f, 0.5f}, places[i],
                    {i == 0 ? 640.0f : 1040.0f, 170.0f});
        ui.image(card, kDim)->set_corner_radius(40.0f);
        // Portrait: above the joystick, across the screen less a small margin each side.
        card->get_component<fb::UiRect>()->set_portrait_layout(
            {{0.0f, 0.0f},
             {1.0f, 0.0f},
             {0.5f, 0.0f},
             {0.0f, kPortraitCardBottom},
             {-2.0f * kPortraitCardInset, 170.0f}});
        if (i == 0) {
            // The hand's fingertip on the knob: in landscape the card is centred on the knob's
            // height; in portrait the knob is below the card's bottom left corner.
            auto hand = ui.rect(card, "Hand", {0.0f, 0.5f}, {0.5f, 0.5f},
                                {knob_height - first_left + 30.0f, 0.0f}, {120.0f, 120.0f});
            ui.image(hand, kWhite, art::picture(art::kHand));
            Ui::portrait(
                hand, {0.0f, 0.0f}, {0.5f, 0.5f},
                {knob_height + 30.0f - kPortraitCardInset, knob_height - kPortraitCardBottom},
                {120.0f, 120.0f});
        }
        // The words keep clear of the card's rounded ends.
        auto hint = ui.fill(card, "Hint");
        hint->get_component<fb::UiRect>()->set_size_delta({-60.0f, 0.0f});
        ui.text(hint, hints[i], 42.0f, kWhite, true);
        card->set_active(false);
        m.gm->Tutorials.add(card);
    }
}

}  // namespace game::gameplay
