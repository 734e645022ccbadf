/*
 * Builds the opening scene as a tree of UI objects: a canvas with a decorative backdrop and logo,
 * a consent popup above them, and a separate object holding the AdsManager. The helpers all place
 * things through element(), which creates the object and its rectangle, and the caller then adds a
 * picture, text or button to it. Backdrop pieces are created from back to front, and the popup
 * comes after them so that it covers them. The popup is left hidden, and its two buttons reach the
 * manager through operations bound by name.
 */
#include "game/scenes/first_scene.h"

#include <algorithm>
#include <string>

#include "game/art/art.h"
#include "game/meta/ads_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace game {

namespace {

constexpr fb::Rgba kPanelColour{14, 42, 78, 235};
// Alpha 110 of 255 is about 43 percent, so the backdrop stays visible behind the popup.
constexpr fb::Rgba kDim{0, 8, 20, 110};
constexpr fb::Rgba kTitleColour{255, 244, 214, 255};
constexpr fb::Rgba kBodyColour{226, 238, 248, 255};
constexpr fb::Rgba kAcceptColour{255, 196, 72, 255};
constexpr fb::Rgba kRejectColour{190, 214, 232, 255};
constexpr fb::Rgba kButtonText{20, 30, 52, 255};

constexpr const char* kTitle = "Ads in Finbite";
// The promise not to ask again rests on AdsManager showing the popup only while no answer is
// stored, so this wording and that rule must change together.
constexpr const char* kExplanation =
    "Finbite is free to play and shows ads: a short one between levels, and a video you can "
    "choose to watch to revive your fish or unlock a new one.\n\n"
    "May the ads be chosen using information about your device? You can play the whole game "
    "whatever you answer, and we will not ask again.";

// The size delta is added to the span between the anchors. With equal anchors the span is zero and
// the delta is the size itself; with stretched anchors a negative delta is a margin, so -80 across
// a 1160-wide parent gives 1080.
fb::Handle<fb::SceneObject> element(fb::Engine& e, const std::string& name,
                                    const fb::Handle<fb::SceneObject>& parent, glm::vec2 anchor_min,
                                    glm::vec2 anchor_max, glm::vec2 size_delta = {0.0f, 0.0f},
                                    glm::vec2 position = {0.0f, 0.0f},
                                    glm::vec2 pivot = {0.5f, 0.5f}) {
    fb::Handle<fb::SceneObject> o = e.create_object(name, parent);
    auto rect = o->add_component<fb::UiRect>();
    rect->set_anchors(anchor_min, anchor_max);
    rect->set_size_delta(size_delta);
    rect->set_anchored_position(position);
    rect->set_pivot(pivot);
    return o;
}

// A decorative picture: it never takes the pointer.
void picture_on(fb::SceneObject& o, std::string_view picture, fb::Rgba tint = {}) {
    auto image = o.add_component<fb::Image>();
    image->set_picture(art::picture(picture));
    image->set_color(tint);
    image->set_raycast_target(false);
}

void text_on(fb::SceneObject& o, const std::string& text, float size, fb::Rgba colour, bool bold,
             fb::TextAlign align = fb::TextAlign::Center) {
    auto t = o.add_component<fb::Text>(text);
    t->set_font_size(size);
    t->set_color(colour);
    t->set_bold(bold);
    t->set_align(align);
}

// The picture's own proportions, fitted into a box of at most `box` canvas units.
glm::vec2 fitted_size(std::string_view picture, glm::vec2 box) {
    fb::PictureRef p = art::picture(picture);
    // A missing picture takes the box as its native size, which makes the scale 1 and returns the
    // box unchanged.
    glm::vec2 native = p ? p->native_size() : box;
    // Keeps the divisions below away from a zero side.
    if (native.x <= 0.0f || native.y <= 0.0f) return box;
    // The smaller ratio makes both sides fit, and it enlarges small pictures too: 300 by 200 in a
    // 720 by 230 box scales by 1.15 to 345 by 230.
    float scale = std::min(box.x / native.x, box.y / native.y);
    return native * scale;
}

void add_backdrop(fb::Engine& e, const fb::Handle<fb::SceneObject>& canvas) {
    picture_on(*element(e, "Backdrop", canvas, {0, 0}, {1, 1}), art::kBackdrop);
    picture_on(*element(e, "LightRays", canvas, {0, 0.3f}, {1, 1}), art::kLightRays,
               {255, 255, 255, 150});
    picture_on(*element(e, "FarPlants", canvas, {0, 0}, {1, 0.42f}), art::kFarPlants);
    picture_on(*element(e, "SandFloor", canvas, {0, 0}, {1, 0.16f}), art::kSandFloor);

    // A few fish resting in the distance, small and faded, well away from the popup's buttons.
    struct Resting {
        int kind;
        glm::vec2 anchor;
        // Limits the longer side, since the picture is fitted into a square of this size.
        float width;
    };
    const Resting fish[] = {{0, {0.1f, 0.72f}, 150.0f},
                            {3, {0.88f, 0.62f}, 120.0f},
                            {5, {0.16f, 0.3f}, 110.0f},
                            {1, {0.82f, 0.24f}, 140.0f}};
    for (const Resting& f : fish) {
        std::string pic = art::fish_picture(f.kind);
        auto o =
            element(e, "Fish", canvas, f.anchor, f.anchor, fitted_size(pic, {f.width, f.width}));
        picture_on(*o, pic, {255, 255, 255, 170});
    }
    // Added after the fish so that the nearest plants lie in front of them.
    picture_on(*element(e, "NearPlants", canvas, {0, 0}, {1, 0.22f}), art::kNearPlants);
}

// The operation is looked up by its name, so the string must match one that AdsManager declares.
// The label serves as both the caption and the start of the object's name.
void add_answer_button(fb::Engine& e, const fb::Handle<fb::SceneObject>& panel,
                       const std::string& label, float x, fb::Rgba colour,
                       const fb::Handle<AdsManager>& ads, const std::string& operation) {
    // 140 units: at least 44 points high on a phone in either orientation.
    auto o =
        element(e, label + "Button", panel, {0.5f, 0}, {0.5f, 0}, {400, 140}, {x, 48}, {0.5f, 0});
    // Not made with picture_on, which would turn off the pointer target the button needs.
    auto image = o->add_component<fb::Image>();
    image->set_color(colour);
    image->set_corner_radius(30.0f);
    auto button = o->add_component<fb::Button>();
    button->add_binding(ads, operation);
    auto caption = element(e, "Label", o, {0, 0}, {1, 1});
    text_on(*caption, label, 46.0f, kButtonText, true);
}

}  // namespace

void build_first_scene(fb::Engine& e) {
    auto canvas = e.create_object("Canvas");
    // Phones held upright get a canvas of their own shape, so the card keeps readable words.
    canvas->add_component<fb::Canvas>()->set_portrait_reference_resolution({1080.0f, 1920.0f});

    add_backdrop(e, canvas);
    // Anchor and pivot both sit at the top centre, so the logo hangs 36 units below the canvas's
    // top edge whatever its fitted height.
    auto logo = element(e, "Logo", canvas, {0.5f, 1}, {0.5f, 1},
                        fitted_size(art::kLogo, {720, 230}), {0, -36}, {0.5f, 1});
    picture_on(*logo, art::kLogo);

    // The popup: a dimmed layer over the whole window that also keeps presses off the
    // backdrop, and the panel with the question and the two answers, equally easy to reach.
    auto popup = element(e, "ConsentPopup", canvas, {0, 0}, {1, 1});
    // Added directly because picture_on would let presses through to what lies behind.
    auto dim = popup->add_component<fb::Image>();
    dim->set_color(kDim);
    auto panel = element(e, "Panel", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {1160, 700}, {0, -80});
    // Portrait: nearly the canvas's width, and taller for the words' extra lines.
    panel->get_component<fb::UiRect>()->set_portrait_layout(
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -80.0f}, {1000.0f, 1000.0f}});
    auto panel_image = panel->add_component<fb::Image>();
    panel_image->set_color(kPanelColour);
    panel_image->set_corner_radius(36.0f);
    text_on(*element(e, "Title", panel, {0, 1}, {1, 1}, {-80, 90}, {0, -30}, {0.5f, 1}), kTitle,
            58.0f, kTitleColour, true);
    // Fits between title and buttons in both layouts. At 700 high it spans 215 to 565 from the
    // panel's bottom, with the buttons ending at 188 and the title starting at 580; at 1000 high
    // it spans 215 to 865, with the title at 880.
    text_on(*element(e, "Explanation", panel, {0, 0}, {1, 1}, {-120, -350}, {0, 40}), kExplanation,
            36.0f, kBodyColour, false);
    popup->set_active(false);  // AdsManager shows it when no answer is stored yet

    // Kept outside the popup, so hiding the popup does not deactivate its manager.
    auto manager = e.create_object("AdsManager");
    auto ads = manager->add_component<AdsManager>();
    ads->adsConcentPopup = popup;
    ads->nextSceneName = std::string(kGameplaySceneName);

    // Centres at plus and minus 230 with 400-wide buttons leave a gap of 60 between them, and 70
    // at each side of the 1000-wide portrait panel.
    add_answer_button(e, panel, "Accept", 230.0f, kAcceptColour, ads, "AcceptConsent");
    add_answer_button(e, panel, "Reject", -230.0f, kRejectColour, ads, "RejectConsent");
}

}  // namespace game
