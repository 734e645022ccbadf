/*
 * Builds UI objects by creating a scene object with a UiRect and adding an Image, Text or Button
 * to it. rect and fill create the placed objects; image and text add a component to an object that
 * already exists, and the larger widgets are put together from these. Landscape placement is set
 * at creation, and portrait adds a second layout to the same UiRect, so it has to come afterwards.
 */
#include "game/scenes/gameplay/widgets.h"

#include <algorithm>
#include <utility>

#include "game/art/art.h"
#include "game/feel/text_plate.h"
#include "platform/ui/ui_rect.h"

namespace game::gameplay {

using fb::Handle;
using fb::SceneObject;

// Both anchors are the same point, so the size delta is the object's full size and does not follow
// the parent's. A null parent makes a top-level object.
Handle<SceneObject> Ui::rect(const Handle<SceneObject>& parent, std::string name, glm::vec2 anchor,
                             glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) const {
    Handle<SceneObject> o =
        parent ? parent->create_child(std::move(name)) : engine.create_object(std::move(name));
    auto r = o->add_component<fb::UiRect>();
    r->set_anchors(anchor, anchor);
    r->set_pivot(pivot);
    r->set_anchored_position(pos);
    r->set_size_delta(size);
    return o;
}

// Anchored to opposite corners with no size delta, the child always matches its parent's size. A
// caller can inset it later: a delta of -60 in x leaves 30 units free on each side. Unlike rect,
// this needs a parent.
Handle<SceneObject> Ui::fill(const Handle<SceneObject>& parent, std::string name) const {
    Handle<SceneObject> o = parent->create_child(std::move(name));
    auto r = o->add_component<fb::UiRect>();
    r->set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    r->set_size_delta({0.0f, 0.0f});
    return o;
}

Handle<fb::Image> Ui::image(const Handle<SceneObject>& o, fb::Rgba color, fb::PictureRef picture,
                            bool hit) {
    auto img = o->add_component<fb::Image>();
    img->set_color(color);
    if (picture) img->set_picture(std::move(picture));
    img->set_raycast_target(hit);
    return img;
}

Handle<fb::Text> Ui::text(const Handle<SceneObject>& o, std::string s, float size, fb::Rgba color,
                          bool bold, fb::TextAlign align) {
    auto t = o->add_component<fb::Text>(std::move(s));
    t->set_style({size, color, align, bold});
    return t;
}

Handle<fb::Text> Ui::label(const Handle<SceneObject>& parent, std::string name, std::string s,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float font,
                           bool bold) const {
    return text(rect(parent, std::move(name), anchor, {0.5f, 0.5f}, pos, size), std::move(s), font,
                kWhite, bold);
}

Handle<fb::Button> Ui::button(const Handle<SceneObject>& parent, std::string name,
                              const std::string& caption, glm::vec2 anchor, glm::vec2 pos,
                              fb::Rgba color, glm::vec2 size) const {
    Handle<SceneObject> o = rect(parent, std::move(name), anchor, {0.5f, 0.5f}, pos, size);
    auto img = image(o, color, {}, true);
    // Taken from the landscape height and set once: a button 170 high gets a radius of 51 and
    // keeps it in portrait.
    img->set_corner_radius(size.y * 0.3f);
    auto b = o->add_component<fb::Button>();
    // A caption becomes child 0, where the settings panel looks for its Text. An empty one creates
    // no child, so the caller's first child takes that place, as the shop's ad badge does.
    if (!caption.empty()) text(fill(o, "Caption"), caption, kButtonText, kInk, true);
    return b;
}

void Ui::portrait(const Handle<SceneObject>& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                  glm::vec2 size) {
    o->get_component<fb::UiRect>()->set_portrait_layout({anchor, anchor, pivot, pos, size});
}

Handle<SceneObject> Ui::panel(const Handle<SceneObject>& canvas, std::string name,
                              bool modal) const {
    // The panel is the safe area, where its controls go; a modal panel's dim (child 0)
    // reaches past it to the window's edges.
    Handle<SceneObject> p = fill(canvas, std::move(name));
    p->get_component<fb::UiRect>()->set_fit(fb::UiRect::Fit::SafeArea);
    if (modal) {
        Handle<SceneObject> dim = fill(p, "Dim");
        dim->get_component<fb::UiRect>()->set_fit(fb::UiRect::Fit::Window);
        image(dim, kDim, {}, true);
    }
    // Starts hidden; whoever opens the panel has to activate it.
    p->set_active(false);
    return p;
}

Handle<SceneObject> Ui::card(const Handle<SceneObject>& panel, glm::vec2 size) const {
    Handle<SceneObject> c = rect(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    // Only the width is capped for the narrow canvas; the height stays, so the contents must fit
    // it in both layouts.
    portrait(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
             {std::min(size.x, kPortraitWidth), size.y});
    image(c, kCard, {}, true)->set_corner_radius(48.0f);
    return c;
}

Handle<fb::Text> Ui::coins(const Handle<SceneObject>& parent, bool plated) const {
    Handle<SceneObject> coins =
        rect(parent, "Coins", {1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kMargin}, {300.0f, 72.0f});
    Handle<TextPlate> backing = plated ? plate(coins, {0.0f, 0.5f}, 72.0f) : Handle<TextPlate>();
    image(rect(coins, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f}), kWhite,
          art::picture(art::kCoin));
    // The icon's 72 units and a gap of 16 put the amount at 88, and its 212 fill the rest of the
    // 300-wide holder.
    Handle<fb::Text> amount =
        text(rect(coins, "Amount", {0.0f, 0.5f}, {0.0f, 0.5f}, {88.0f, 0.0f}, {212.0f, 72.0f}), "0",
             56.0f, kWhite, true, fb::TextAlign::Left);
    if (backing) {
        // The coin's own width leads the words; the margin is the plate's round end.
        backing->Label = amount;
        // Must match the amount's x offset above.
        backing->Lead = 88.0f;
        backing->Margin = 12.0f;
    }
    return amount;
}

Handle<TextPlate> Ui::plate(const Handle<SceneObject>& holder, glm::vec2 anchor,
                            float height) const {
    // The anchor is also the pivot, so with {0, 0.5} the plate stays pinned at its left edge
    // whatever its width, which starts at zero.
    Handle<SceneObject> o = rect(holder, "Plate", anchor, anchor, {0.0f, 0.0f}, {0.0f, height});
    image(o, kPlateColor)->set_corner_radius(height * 0.5f);
    return o->add_component<TextPlate>();
}

}  // namespace game::gameplay
