/*
 * Maps between world units and window pixels through a camera, and turns scene sprites into draw
 * list commands. Drawing and point conversion share world_to_window_matrix(), while
 * window_to_world() computes its inverse by hand, so a change to one must be matched in the other.
 * WorldRenderer keeps a list of raw sprite pointers current through the engine's component
 * callbacks; draw() then culls, sorts and emits them once the background is in the list.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/screen.h"

namespace fb {

CameraView Camera::view() const {
    const glm::vec3 p = object().position();
    return CameraView{{p.x, p.y}, m_half_height};
}

CameraView Camera::drawn_view() const {
    CameraView v = view();
    // Moving the centre right shifts the picture left: at 72 pixels per unit, an offset of (0.5,
    // 0) draws a point 36 pixels further left than world_to_window() puts it.
    v.center += m_draw_offset;
    return v;
}

Handle<Camera> Camera::main() {
    // Checked first because Engine::current() is used below; callers get an empty handle and fall
    // back to a default view or draw nothing.
    if (!Engine::has_current()) return {};
    return Engine::current().find_component<Camera>();
}

glm::mat3 world_to_window_matrix(const CameraView& view, glm::vec2 window_size_px) {
    // A 1280 x 720 window with half height 5 gives k = 72, so with the centre at (0, 0) world (1,
    // 2) lands on (640 + 72, 360 - 144) = (712, 216).
    const float k = window_size_px.y / (2.0f * view.half_height);  // pixels per world unit
    glm::mat3 m(1.0f);
    m[0][0] = k;
    m[1][1] = -k;
    m[2][0] = 0.5f * window_size_px.x - k * view.center.x;
    m[2][1] = 0.5f * window_size_px.y + k * view.center.y;
    return m;
}

glm::vec2 world_to_window(const glm::vec3& world, const CameraView& view,
                          glm::vec2 window_size_px) {
    return glm::vec2(world_to_window_matrix(view, window_size_px) *
                     glm::vec3(world.x, world.y, 1.0f));
}

glm::vec3 window_to_world(glm::vec2 window_px, const CameraView& view, glm::vec2 window_size_px) {
    const float k = window_size_px.y / (2.0f * view.half_height);
    return {view.center.x + (window_px.x - 0.5f * window_size_px.x) / k,
            view.center.y - (window_px.y - 0.5f * window_size_px.y) / k, 0.0f};
}

namespace {
CameraView main_view() {
    Handle<Camera> cam = Camera::main();
    return cam ? cam->view() : CameraView{};
}
}  // namespace

glm::vec2 world_to_window(const glm::vec3& world) {
    return world_to_window(world, main_view(), Screen::window_size());
}

glm::vec3 window_to_world(glm::vec2 window_px) {
    return window_to_world(window_px, main_view(), Screen::window_size());
}

glm::vec2 world_to_drawn_window(const glm::vec3& world) {
    Handle<Camera> cam = Camera::main();
    return world_to_window(world, cam ? cam->drawn_view() : CameraView{}, Screen::window_size());
}

glm::mat3 sprite_transform(const SpriteRenderer& sprite, const CameraView& view,
                           glm::vec2 window_size_px) {
    const SceneObject& o = sprite.object();
    const glm::vec3 pos = o.position();
    const glm::vec3 scale = o.lossy_scale();
    // Seen along z, the rotation's x and y axes projected onto the screen plane.
    const glm::mat3 r = glm::mat3_cast(o.rotation());
    // With 100 pixels per unit and scale 2, one mesh pixel spans 0.02 world units. Without a
    // picture the ratio is 1, so the matrix can still be built.
    const float ppu = sprite.picture() ? sprite.picture()->pixels_per_unit() : 1.0f;
    const glm::vec2 stretch = sprite.draw_scale();
    const float sx = scale.x * stretch.x / ppu * (sprite.flip_x() ? -1.0f : 1.0f);
    const float sy = scale.y * stretch.y / ppu;
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(r[0][0] * sx, r[0][1] * sx, 0.0f);
    local[1] = glm::vec3(r[1][0] * sy, r[1][1] * sy, 0.0f);
    local[2] = glm::vec3(pos.x, pos.y, 1.0f);
    // The rightmost matrix applies first: mesh pixels go to world units, then to window pixels.
    return world_to_window_matrix(view, window_size_px) * local;
}

WorldRenderer::WorldRenderer(Engine& engine, DrawList& list) : m_engine(engine), m_list(list) {
    // Sprites that already exist pass through the same filter as later ones.
    for (Component* c : engine.all_components())
        if (c) component_added(*c);
    engine.add_system(this);
}

WorldRenderer::~WorldRenderer() {
    // Uses the stored reference, so the engine must outlive this renderer.
    m_engine.remove_system(this);
}

void WorldRenderer::component_added(Component& c) {
    if (auto* s = c.as<SpriteRenderer>()) m_sprites.push_back(s);
}

void WorldRenderer::component_removed(Component& c) {
    // std::remove keeps the others in order, which the drawing of equal sorting orders relies on.
    if (auto* s = c.as<SpriteRenderer>())
        m_sprites.erase(std::remove(m_sprites.begin(), m_sprites.end(), s), m_sprites.end());
}

void WorldRenderer::draw() {
    if (m_clears_list) m_list.clear();
    // Reset before the camera check, so a frame without a camera reports no sprites drawn.
    m_drawn = 0;
    Handle<Camera> cam = Camera::main();
    if (!cam) return;
    const glm::vec2 window = Screen::window_size();
    const CameraView view = cam->drawn_view();
    m_list.add_rect(DrawRect{{0.0f, 0.0f}, window, cam->background(), 0.0f}, kWorldLayer);

    // The visible world rectangle, for skipping sprites that are wholly outside it.
    const float half_w = view.half_height * window.x / window.y;
    m_order.clear();
    m_ahead.clear();
    for (SpriteRenderer* s : m_sprites) {
        if (!s->visible() || !s->picture() || !s->enabled()) continue;
        const SceneObject& o = s->object();
        const bool ahead = !o.active_in_hierarchy();
        if (ahead && !o.drawn_ahead_in_hierarchy()) continue;
        const glm::vec3 p = o.position();
        const glm::vec3 sc = glm::abs(o.lossy_scale());
        // Half the diagonal is the same at any turn, so rotation stays out of the test: a 3 x 4
        // picture at scale 2 reaches 0.5 * 5 * 2 = 5 units.
        const float reach = 0.5f * glm::length(s->picture()->world_size()) * std::max(sc.x, sc.y);
        if (std::abs(p.x - view.center.x) > half_w + reach ||
            std::abs(p.y - view.center.y) > view.half_height + reach)
            continue;
        (ahead ? m_ahead : m_order).push_back(s);
    }
    // Stable, because m_order was filled in m_sprites order and ties must keep it or overlapping
    // sprites could swap.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->sorting_order() < b->sorting_order();
                     });
    for (SpriteRenderer* s : m_order) {
        DrawPicture dp;
        dp.picture = s->picture();
        dp.transform = sprite_transform(*s, view, window);
        dp.tint = s->color();
        m_list.add_picture(std::move(dp), kWorldLayer);
    }
    // Sprites drawn ahead are not counted.
    m_drawn = m_order.size();
    for (SpriteRenderer* s : m_ahead)
        m_list.add_ahead_picture({s->picture(), sprite_transform(*s, view, window), s->color()},
                                 kWorldLayer);
}

}  // namespace fb
