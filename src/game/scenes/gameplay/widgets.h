#pragma once
// The gameplay scene's UI building blocks and their common style: rectangles, labels,
// buttons, panels and cards on the canvas.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/render/picture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
class TextPlate;
}

namespace game::gameplay {

// Canvas units of a 1920 x 1080 reference (the canvas expands on wider screens, so
// corner-anchored elements move to the corners of 21:9 phones and desktop windows alike).
inline constexpr float kMargin = 40.0f;
// The frame-rate label takes the top-left corner (5..105 window pixels across, 40..65 down):
// elements in that corner start right of it.
inline constexpr float kFpsClearance = 170.0f;
// The joystick is 380 across, 40 in from the bottom-left corner.
inline constexpr float kJoystickSize = 380.0f;
inline constexpr float kJoystickRight = kMargin + kJoystickSize;
inline constexpr glm::vec2 kButtonSize{420.0f, 140.0f};
// The portrait arrangement (a 1080 x 1920 reference): cards and wide elements at most this
// wide, inside the safe area.
inline constexpr float kPortraitWidth = 1000.0f;
inline constexpr float kButtonText = 56.0f;
inline constexpr float kTitleText = 80.0f;
inline constexpr float kBodyText = 48.0f;
inline constexpr fb::Rgba kWhite{255, 255, 255, 255};
inline constexpr fb::Rgba kInk{20, 32, 48, 255};
inline constexpr fb::Rgba kDim{4, 18, 36, 210};
inline constexpr fb::Rgba kCard{16, 58, 96, 255};
inline constexpr fb::Rgba kPrimary{255, 176, 48, 255};
inline constexpr fb::Rgba kSecondary{72, 164, 232, 255};
inline constexpr fb::Rgba kDanger{232, 88, 72, 255};
inline constexpr fb::Rgba kClear{0, 0, 0, 0};
inline constexpr fb::Rgba kCauseColor{255, 208, 64, 255};  // what ended a life, on its cards
// The plates behind words over the sea: dark, so white words read over any fish.
inline constexpr fb::Rgba kPlateColor{6, 20, 36, 190};

struct Ui {
    fb::Engine& engine;

    // A rectangle anchored at one point of its parent (a root object when parent is empty).
    fb::Handle<fb::SceneObject> rect(const fb::Handle<fb::SceneObject>& parent, std::string name,
                                     glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                                     glm::vec2 size) const;
    // Covers the parent's whole rectangle.
    fb::Handle<fb::SceneObject> fill(const fb::Handle<fb::SceneObject>& parent,
                                     std::string name) const;
    static fb::Handle<fb::Image> image(const fb::Handle<fb::SceneObject>& o, fb::Rgba color,
                                       fb::PictureRef picture = {}, bool hit = false);
    static fb::Handle<fb::Text> text(const fb::Handle<fb::SceneObject>& o, std::string s,
                                     float size, fb::Rgba color = kWhite, bool bold = false,
                                     fb::TextAlign align = fb::TextAlign::Center);
    // A white centred text in its own rectangle.
    fb::Handle<fb::Text> label(const fb::Handle<fb::SceneObject>& parent, std::string name,
                               std::string s, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                               float font, bool bold = false) const;
    // A rounded button with a caption (none when empty).
    fb::Handle<fb::Button> button(const fb::Handle<fb::SceneObject>& parent, std::string name,
                                  const std::string& caption, glm::vec2 anchor, glm::vec2 pos,
                                  fb::Rgba color, glm::vec2 size = kButtonSize) const;
    // A full-screen panel, inactive; modal panels dim the game and take every press behind
    // them.
    fb::Handle<fb::SceneObject> panel(const fb::Handle<fb::SceneObject>& canvas, std::string name,
                                      bool modal) const;
    // A centred card on a modal panel.
    fb::Handle<fb::SceneObject> card(const fb::Handle<fb::SceneObject>& panel,
                                     glm::vec2 size) const;
    // Where `o` sits in the portrait arrangement (its anchor, pivot, position and size there).
    static void portrait(const fb::Handle<fb::SceneObject>& o, glm::vec2 anchor, glm::vec2 pivot,
                         glm::vec2 pos, glm::vec2 size);
    // A coin and an amount right of it, in the top-right corner; returns the amount's text.
    // `plated`: on a plate fitted to the amount.
    fb::Handle<fb::Text> coins(const fb::Handle<fb::SceneObject>& parent,
                               bool plated = false) const;
    // A dark rounded plate `height` high under `holder`, fitted to a label's words each frame
    // (set the returned TextPlate's Label); it grows from `anchor` of the holder. Make it
    // before what it backs: it draws under what is made after it.
    fb::Handle<TextPlate> plate(const fb::Handle<fb::SceneObject>& holder, glm::vec2 anchor,
                                float height) const;
};

}  // namespace game::gameplay
