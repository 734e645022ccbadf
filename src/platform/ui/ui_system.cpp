/*
 * Finds what lies under a pointer and emits the draw commands of the UI, using two walks that
 * compute placements the same way. sorted_canvases fixes the canvas order for both, and a walk
 * carries a UiPlacement down from canvas_placement through child_placement, so a hit is tested
 * against the rectangle that gets drawn. Pointer events pass from dispatch_input through handle to
 * hit_test and deliver, and the pressed object is remembered in a handle between events. The
 * canvas and label lists hold plain pointers, so component_removed must run before a listed
 * component goes away.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/world_text.h"

namespace fb {
namespace {

// The search starts at the parent, so an object's own Canvas does not count.
bool has_canvas_above(const SceneObject& o) {
    for (const SceneObject* p = o.parent_ptr(); p; p = p->parent_ptr())
        if (p->get_component<Canvas>()) return true;
    return false;
}

// Calls f(object, placement) for every object of the canvas that is active in the hierarchy,
// in drawing order. Objects with a Canvas of their own below the root start another
// hierarchy and are left to it. Subtrees without a UI element (an Image, a Text, a UiRect)
// neither draw nor take a pointer, and are skipped: the fish swim under the in-game panel.
template <class F>
void walk(const SceneObject& o, const UiPlacement& placement, F& f) {
    // The parent comes before its children, which hit_test relies on: the last match it sees is
    // the topmost one.
    f(o, placement);
    for (const SceneObject* child : o.children()) {
        if (!child->has_ui_elements() || !child->active_in_hierarchy() ||
            child->get_component<Canvas>())
            continue;
        // A fresh copy for each child keeps one sibling's rectangle from leaking into the next.
        UiPlacement p = placement;
        if (const UiRect* r = child->get_component<UiRect>().get()) {
            glm::vec3 s = child->local_scale();
            p = child_placement(placement, *r, {s.x, s.y});
        }
        walk(*child, p, f);
    }
}

template <class F>
void walk_canvas(const Canvas& canvas, F&& f) {
    walk(canvas.object(), canvas_placement(canvas), f);
}

// As walk() for drawing: f(object, placement, ahead) also for the objects that are inactive
// only because of objects drawn ahead (`ahead` true for those).
template <class F>
void walk_drawn(const SceneObject& o, const UiPlacement& placement, bool ahead, F& f) {
    f(o, placement, ahead);
    for (const SceneObject* child : o.children()) {
        if (!child->has_ui_elements() || child->get_component<Canvas>()) continue;
        // Under an object drawn ahead its active children are drawn ahead with it; an
        // inactive child only when it is drawn ahead itself.
        if (!child->active_in_hierarchy() &&
            (child->is_template() || !(child->active_self() ? ahead : child->drawn_ahead())))
            continue;
        UiPlacement p = placement;
        if (const UiRect* r = child->get_component<UiRect>().get()) {
            glm::vec3 s = child->local_scale();
            p = child_placement(placement, *r, {s.x, s.y});
        }
        // An inactive child gets this far only when it is to be drawn ahead, so being inactive is
        // enough to set the flag for its subtree.
        walk_drawn(*child, p, !child->active_in_hierarchy(), f);
    }
}

// Multiplies two channels as fractions of 255, rounded to nearest: 10 and 20 give (200 + 127) /
// 255 = 1, where plain division would give 0. A factor of 255 leaves the other value unchanged.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

Rgba operator*(Rgba a, Rgba b) {
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

// Checks the component's own switch only; whether the object is active is settled by the walk that
// reached it.
template <class T>
const T* enabled_component(const SceneObject& o) {
    const T* c = o.get_component<T>().get();
    return c && c->enabled() ? c : nullptr;
}

}  // namespace

// The loop picks up canvases and labels that existed before the system did. component_added does
// not look for duplicates, so a component must be reported once, or a label would be drawn twice.
UiSystem::UiSystem(Engine& engine, DrawList* target)
    : m_engine(engine),
      m_list(target ? target : &m_own_list),
      m_world_to_screen(orthographic_world_to_screen()) {
    for (Component* c : engine.all_components())
        if (c) component_added(*c);
    engine.add_system(this);
    Overlay::reset();
    Overlay::set_target(m_list);
}

UiSystem::~UiSystem() {
    m_engine.remove_system(this);
    // Another system may have set its own list as the target since; that one is left in place.
    if (Overlay::target() == m_list) Overlay::set_target(nullptr);
}

void UiSystem::set_world_to_screen(WorldToScreen mapping) {
    // An empty mapping brings back the default, so draw_world_text can call the function
    // unchecked; calling an empty std::function throws.
    m_world_to_screen = mapping ? std::move(mapping) : orthographic_world_to_screen();
}

void UiSystem::component_added(Component& c) {
    if (auto* canvas = c.as<Canvas>()) m_canvases.push_back(canvas);
    if (auto* text = c.as<WorldText>()) m_world_texts.push_back(text);
}

void UiSystem::component_removed(Component& c) {
    // std::erase does nothing when the pointer is not in the list, so components of other types
    // can come through here too.
    std::erase(m_canvases, &c);
    std::erase(m_world_texts, &c);
}

std::vector<Canvas*> UiSystem::sorted_canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_canvases)
        if (c->is_active_and_enabled() && !c->is_destroy_pending() &&
            !has_canvas_above(c->object()))
            out.push_back(c);
    // The sort must be stable: canvases of equal order keep their order of registration, so
    // drawing and hit testing agree on which one is on top.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order() < b->sort_order();
    });
    return out;
}

// ---------------------------------------------------------------- pointer

Handle<SceneObject> UiSystem::hit_test(glm::vec2 point) const {
    // Overwritten by each later match, so the element drawn last wins. The plain walk is used
    // here, which leaves out objects that are only drawn ahead.
    const SceneObject* top = nullptr;
    for (const Canvas* canvas : sorted_canvases()) {
        walk_canvas(*canvas, [&](const SceneObject& o, const UiPlacement& p) {
            const Image* image = enabled_component<Image>(o);
            if (!image || !image->raycast_target()) return;
            // contains() includes the edges, so an element of zero size could still match a point
            // exactly on it; the size checks rule that out.
            if (canvas_to_window_rect(*canvas, p.canvas_rect()).contains(point) &&
                p.size.x > 0.0f && p.size.y > 0.0f)
                top = &o;
        });
    }
    return Handle<SceneObject>(const_cast<SceneObject*>(top));
}

void UiSystem::dispatch_input() {
    PointerEvent e;
    while (Input::pop_pointer(e)) handle(e);
}

// A second finger presses only buttons (the first one may be holding the joystick): its
// press goes to the nearest button at or above the hit element, and its release there clicks.
void UiSystem::handle_second_finger(const PointerEvent& e) {
    PointerEventData data;
    data.kind = e.kind;
    data.position = e.position;
    data.hit = hit_test(e.position);
    if (e.kind == PointerEvent::Kind::Down) {
        // Fingers other than 0 share this one slot. A press that finds no button leaves it empty,
        // and the release that follows is then ignored.
        m_second_pressed = nullptr;
        for (SceneObject* o = data.hit.get(); o; o = o->parent_ptr()) {
            if (Handle<Button> b = o->get_component<Button>(); b && b->enabled()) {
                m_second_pressed = o;
                break;
            }
            // The canvas object itself is examined before the climb stops, but nothing above it
            // is.
            if (o->get_component<Canvas>()) break;
        }
        m_second_press_position = e.position;
    }
    SceneObject* target = m_second_pressed.get();
    if (!target || e.kind == PointerEvent::Kind::Drag) return;
    data.press_position = m_second_press_position;
    data.pressed = m_second_pressed;
    // Cleared before delivery, so a handler already sees the finger as up; data.pressed still
    // names the button.
    if (e.kind == PointerEvent::Kind::Up) m_second_pressed = nullptr;
    if (target->active_in_hierarchy()) deliver(*target, data);
}

void UiSystem::handle(const PointerEvent& e) {
    if (e.finger != 0) {
        handle_second_finger(e);
        return;
    }
    PointerEventData data;
    data.kind = e.kind;
    data.position = e.position;
    data.hit = hit_test(e.position);
    if (e.kind == PointerEvent::Kind::Down) {
        // The press goes to the hit element, or to its nearest ancestor that handles it.
        m_pressed = nullptr;
        for (SceneObject* o = data.hit.get(); o; o = o->parent_ptr()) {
            bool handles = false;
            // PointerHandler is an interface beside Component, hence the dynamic_cast. A disabled
            // handler does not claim the press, and the climb goes on to the parent.
            for (const auto& c : o->components())
                if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) handles = true;
            if (handles) {
                m_pressed = o;
                break;
            }
            if (o->get_component<Canvas>()) break;
        }
        m_press_position = e.position;
        // Makes the delta of the press itself zero and gives the first drag its starting point.
        m_last_position = e.position;
    }
    SceneObject* target = m_pressed.get();
    if (!target) return;
    data.press_position = m_press_position;
    // Movement since the previous event, not since the press: a press at (100, 100) dragged to
    // (110, 95) and then (115, 95) reports (10, -5) and then (5, 0). The last position must be
    // updated after this.
    data.delta = e.position - m_last_position;
    data.pressed = m_pressed;
    m_last_position = e.position;
    if (e.kind == PointerEvent::Kind::Up) m_pressed = nullptr;
    // A target that went inactive during the press gets no event, yet a release has already ended
    // the press above.
    if (target->active_in_hierarchy()) deliver(*target, data);
}

void UiSystem::deliver(SceneObject& target, const PointerEventData& data) {
    // Handlers may add or remove components on the target, so the list is collected first, and
    // each handle is checked again just before its call. One that an earlier handler destroyed or
    // disabled is skipped.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target.components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    const char* name = data.kind == PointerEvent::Kind::Down   ? "pointer down"
                       : data.kind == PointerEvent::Kind::Drag ? "pointer drag"
                                                               : "pointer up";
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (!c || !c->is_active_and_enabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c);
        guarded(c, name, [&] {
            switch (data.kind) {
                case PointerEvent::Kind::Down:
                    handler->on_pointer_down(data);
                    break;
                case PointerEvent::Kind::Drag:
                    handler->on_pointer_drag(data);
                    break;
                case PointerEvent::Kind::Up:
                    handler->on_pointer_up(data);
                    break;
            }
        });
    }
}

// ---------------------------------------------------------------- drawing

void UiSystem::draw() {
    if (m_clear_on_draw) m_list->clear();
    // Copy: nothing should add labels while drawing, but a list is cheap to copy.
    for (const WorldText* w : std::vector<WorldText*>(m_world_texts)) {
        if (!w->enabled() || w->text().empty()) continue;
        if (w->object().active_in_hierarchy())
            draw_world_text(*w, false);
        else if (w->object().drawn_ahead_in_hierarchy())
            draw_world_text(*w, true);
    }
    for (const Canvas* canvas : sorted_canvases()) {
        // The clamp keeps canvas layers within 1501 to 2499, above the world labels at 1000: a
        // sort order of 700 lands on 2499.
        int layer = kCanvasLayer + std::clamp(canvas->sort_order(), -499, 499);
        auto draw = [&](const SceneObject& o, const UiPlacement& p, bool ahead) {
            draw_tree(o, p, layer, ahead);
        };
        walk_drawn(canvas->object(), canvas_placement(*canvas), false, draw);
    }
}

void UiSystem::draw_tree(const SceneObject& o, const UiPlacement& p, int layer, bool ahead) {
    const Canvas& canvas = *p.canvas;
    FloatRect px = canvas_to_window_rect(canvas, p.canvas_rect());
    // Written as a negated test so that a NaN size is rejected as well. The text is skipped along
    // with the image, but the children are still visited by walk_drawn.
    if (!(px.width() > 0.0f && px.height() > 0.0f)) return;
    float scale = canvas.scale_factor();

    if (const Image* image = enabled_component<Image>(o)) {
        Rgba color = image->color();
        if (const Button* b = enabled_component<Button>(o)) color = color * b->current_tint();
        float fill = image->visible_fraction();
        if (const PictureRef& pic = image->picture()) {
            glm::vec2 native = pic->native_size();
            // Guards the divisions below. A picture without a native size draws nothing; it does
            // not fall back to a rectangle.
            if (native.x > 0.0f && native.y > 0.0f) {
                // Mesh pixels from the centre, y up -> the window rectangle, y down. A
                // mirrored element (negative scale) mirrors the picture.
                glm::vec2 sx = glm::sign(p.scale);
                glm::vec2 c = px.center();
                DrawPicture d;
                d.picture = pic;
                // glm takes columns: x scale, y scale, then translation. A 200 by 100 picture in a
                // 100 by 50 rectangle centred on (300, 400) scales by 0.5, so its top right corner
                // (100, 50) maps to (350, 375).
                d.transform = glm::mat3(glm::vec3(sx.x * px.width() / native.x, 0.0f, 0.0f),
                                        glm::vec3(0.0f, -sx.y * px.height() / native.y, 0.0f),
                                        glm::vec3(c.x, c.y, 1.0f));
                d.tint = color;
                d.fill = fill;
                if (ahead)
                    m_list->add_ahead_picture(std::move(d), layer);
                else
                    m_list->add_picture(std::move(d), layer);
            }
        } else if (fill > 0.0f) {
            DrawRect r;
            r.min = px.min;
            // The fill grows from the left edge: 200 pixels wide from x = 10 at a fill of 0.25
            // ends at x = 60.
            r.max = {px.min.x + px.width() * fill, px.max.y};
            r.color = color;
            // Corners stay round under uneven scaling by following the smaller axis: scales of 2
            // and 0.5 on a canvas scale of 1.5 turn a radius of 10 into 7.5.
            float radius_scale = std::min(std::abs(p.scale.x), std::abs(p.scale.y)) * scale;
            r.corner_radius = image->corner_radius() * radius_scale;
            if (ahead)
                m_list->add_ahead_rect(r, layer);
            else
                m_list->add_rect(r, layer);
        }
    }
    if (const Text* text = enabled_component<Text>(o); text && !text->text().empty()) {
        DrawText t;
        t.text = text->text();
        t.min = px.min;
        t.max = px.max;
        // Letter height follows the vertical scale alone; stretching an element sideways widens
        // its box, not its letters.
        t.size_px = text->font_size() * scale * std::abs(p.scale.y);
        t.color = text->color();
        t.align = text->align();
        t.bold = text->bold();
        if (ahead)
            m_list->add_ahead_text(std::move(t), layer);
        else
            m_list->add_text(std::move(t), layer);
    }
}

void UiSystem::draw_world_text(const WorldText& w, bool ahead) {
    const SceneObject& o = w.object();
    glm::vec3 at = o.position() + w.offset();
    glm::vec2 centre = m_world_to_screen(at);
    // Mapping a second point one world unit higher measures the zoom, whatever the mapping. With
    // the default view a window 720 pixels high gives 72 pixels per unit, so a font size of 0.5
    // becomes 36 pixels at scale 1.
    glm::vec2 above = m_world_to_screen(at + glm::vec3(0.0f, 1.0f, 0.0f));
    float px_per_unit = glm::length(above - centre) * std::abs(o.lossy_scale().y);
    // A mapping may yield infinity or NaN for some points; such a label is dropped for this frame.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(px_per_unit)) return;
    glm::vec2 half = w.box_size() * px_per_unit * 0.5f;
    DrawText t;
    t.text = w.text();
    t.min = centre - half;
    t.max = centre + half;
    t.size_px = w.font_size() * px_per_unit;
    t.color = w.color();
    t.align = w.align();
    t.bold = w.bold();
    if (ahead)
        m_list->add_ahead_text(std::move(t), kWorldTextLayer);
    else
        m_list->add_text(std::move(t), kWorldTextLayer);
}

}  // namespace fb
