#pragma once
// World drawing: pictures on scene objects (SpriteRenderer), seen through an orthographic
// camera (Camera), turned into draw list commands by the WorldRenderer system.
//
// The camera looks along +z at the plane of the sea. The camera object's world x and y are
// the centre of the window; `half_height` world units fit between the window's centre and its
// top edge, whatever the window's width. World y up is up on screen.
//
// A sprite is drawn at its object's world position, turned by the object's world rotation
// (seen from the camera: a turn about z turns the picture; other turns foreshorten it), sized
// by the picture's world size (native size / pixels per unit) times the object's lossy scale.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/picture.h"

namespace fb {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
  public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";

    SpriteRenderer() = default;
    explicit SpriteRenderer(PictureRef picture) : m_picture(std::move(picture)) {}

    const PictureRef& picture() const { return m_picture; }
    void set_picture(PictureRef picture) { m_picture = std::move(picture); }
    // Multiplies the picture's colours (white: as drawn).
    Rgba color() const { return m_color; }
    void set_color(Rgba color) { m_color = color; }
    // Among sprites, higher draws on top; equal orders draw in creation order.
    int sorting_order() const { return m_sorting_order; }
    void set_sorting_order(int order) { m_sorting_order = order; }
    // Mirrors the picture about its vertical centre line.
    bool flip_x() const { return m_flip_x; }
    void set_flip_x(bool flip) { m_flip_x = flip; }
    // Hidden sprites keep their object and components; they are only not drawn.
    bool visible() const { return m_visible; }
    void set_visible(bool visible) { m_visible = visible; }
    // A stretch of the drawn picture along its own x and y (1, 1: as it is), for effects
    // that squash a sprite for a moment; nothing but the drawing reads it.
    glm::vec2 draw_scale() const { return m_draw_scale; }
    void set_draw_scale(glm::vec2 scale) { m_draw_scale = scale; }

  private:
    PictureRef m_picture;
    Rgba m_color;
    int m_sorting_order = 0;
    bool m_flip_x = false;
    bool m_visible = true;
    glm::vec2 m_draw_scale{1.0f};
};

// What a camera sees: the world point at the window's centre and the half height in world
// units.
struct CameraView {
    glm::vec2 center{0.0f};
    float half_height = 5.0f;
};

class Camera : public ComponentOf<Camera> {
  public:
    static constexpr std::string_view kTypeName = "Camera";

    float half_height() const { return m_half_height; }
    // Values that are not positive are ignored.
    void set_half_height(float world_units) {
        if (world_units > 0.0f) m_half_height = world_units;
    }
    // The colour the world is drawn over.
    Rgba background() const { return m_background; }
    void set_background(Rgba color) { m_background = color; }

    CameraView view() const;
    // An offset of the drawn world from the camera's position, world units (a screen shake):
    // the world and its labels are drawn through drawn_view(), while view() and the
    // world_to_window() functions, which the game's rules and the pointer use, ignore it.
    glm::vec2 draw_offset() const { return m_draw_offset; }
    void set_draw_offset(glm::vec2 offset) { m_draw_offset = offset; }
    CameraView drawn_view() const;

    // The camera the world is drawn through: the first camera, in creation order, that is
    // enabled and active in the hierarchy. None when there is none (or no engine).
    static Handle<Camera> main();

  private:
    float m_half_height = 5.0f;
    Rgba m_background{12, 40, 72, 255};
    glm::vec2 m_draw_offset{0.0f};
};

// Maps world x, y to window pixels (origin top left, y down) for a camera view and window.
glm::mat3 world_to_window_matrix(const CameraView& view, glm::vec2 window_size_px);
glm::vec2 world_to_window(const glm::vec3& world, const CameraView& view, glm::vec2 window_size_px);
glm::vec3 window_to_world(glm::vec2 window_px, const CameraView& view, glm::vec2 window_size_px);
// Through the main camera and the current window size (Screen). With no camera, a default
// view (centre 0, 0; half height 5).
glm::vec2 world_to_window(const glm::vec3& world);
glm::vec3 window_to_world(glm::vec2 window_px);
// Where a world point is drawn now: through the main camera's drawn_view().
glm::vec2 world_to_drawn_window(const glm::vec3& world);

// The transform from a sprite's mesh coordinates (pixels from the picture's centre, y up) to
// window pixels.
glm::mat3 sprite_transform(const SpriteRenderer& sprite, const CameraView& view,
                           glm::vec2 window_size_px);

// Draws the world into a draw list. Its draw() starts every frame's drawing: it clears the
// list, adds a rectangle of the camera's background over the whole window, then every
// visible sprite (enabled, active in the hierarchy, with a picture, in view) in sorting
// order and then creation order, all at layer kWorldLayer. Sprites in view that are inactive
// only because of objects drawn ahead go to the list's commands ahead. The engine calls systems'
// draw() in the order they were added, so add this system before the UI's, which draws over it.
class WorldRenderer : public EngineSystem {
  public:
    static constexpr int kWorldLayer = 0;

    // Registers itself with the engine (and takes the sprites that already exist); removes
    // itself when destroyed.
    WorldRenderer(Engine& engine, DrawList& list);
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    void component_added(Component& c) override;
    void component_removed(Component& c) override;
    void draw() override;

    // Whether draw() clears the list first (on by default).
    void set_clears_list(bool clears) { m_clears_list = clears; }
    std::size_t sprite_count() const { return m_sprites.size(); }
    // Sprites drawn by the last draw().
    std::size_t drawn_count() const { return m_drawn; }

  private:
    Engine& m_engine;
    DrawList& m_list;
    std::vector<SpriteRenderer*> m_sprites;  // creation order
    std::vector<SpriteRenderer*> m_order;    // scratch: this frame's drawing order
    std::vector<SpriteRenderer*> m_ahead;    // scratch: this frame's sprites drawn ahead
    bool m_clears_list = true;
    std::size_t m_drawn = 0;
};

}  // namespace fb
