#pragma once
// Effects: how the events of play look (game/state/feel.h). A bite bursts scales and bubbles
// in the eaten fish's colours at the player's mouth, floats a "+1" (or the objective's new
// count) over it, squashes and stretches the player fish and pulses the objective bar; a
// growth glows; a power-up bursts a ring in its colour and a speed-up leaves a trail while it
// lasts; a bacterium near the fish flashes a warning; a death flashes the fish where it was,
// shakes the screen and dims the sea; a completed level shines the objective bar full and
// flies coins from the fish to the level-complete card's coin.
//
// Presentation only: it reads the game's state and writes none of it. What it changes is
// drawing: the player's body sprite's draw scale and the camera's draw offset, which no rule
// reads. Everything it makes comes from fixed pools (a full pool replaces its oldest entry),
// so steady play allocates nothing. Its randomness is its own generator, seeded from the
// game's seed without drawing from the game's sequence: a run under a seed looks the same
// twice and plays exactly as it would without effects. It steps with the game's frame time
// (it stands still while an ad or the pause holds the game) and draws in its overlay step:
// world effects between the sprites and the world labels, pop-ups over the labels, the dim
// under the panels, the bar's pulse and shine and the coins over everything.
//
// "Reduce motion" (game/feel/feel_settings.h) turns off the shake, the squash and the flying
// coins, and makes bursts fewer and shorter.

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "game/state/class_wide.h"
#include "platform/core/component.h"
#include "platform/render/picture.h"

namespace fb {
class SceneObject;
class DrawList;
struct CameraView;
}  // namespace fb

namespace game {

// A fish's length in world units: the longest side of its drawn body (its first child with a
// sprite), as scaled now; 0 without one.
float fish_length(const fb::SceneObject& fish);

class Effects : public fb::ComponentOf<Effects> {
  public:
    static constexpr std::string_view kTypeName = "Effects";
    static inline ClassInstance<Effects> Instance;

    static constexpr std::size_t kParticleCapacity = 320;
    static constexpr std::size_t kPopupCapacity = 16;
    static constexpr std::size_t kCoinCapacity = 12;
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kShakeAmplitude = 0.12f;  // world units

    // The events (see feel.h).
    void bite(const fb::SceneObject& eaten, bool objective);
    void grow();
    void pickup(const fb::SceneObject& power_up, bool speed);
    void death();
    void level_complete();

    // What is live now and what was made since the scene loaded (particles, pop-ups and
    // coins each count one).
    int live_particles() const;
    int live_popups() const;
    int live_coins() const;
    std::int64_t total() const { return m_total; }
    // The screen shake's offset now (zero when still).
    glm::vec2 shake_offset() const;

  protected:
    void on_create() override;
    void on_frame() override;
    void on_draw_overlay() override;

  private:
    enum class Look : std::uint8_t { Scale, Bubble, Spark, Trail };
    struct Particle {
        glm::vec2 position{0.0f};  // world
        glm::vec2 velocity{0.0f};  // world units a second
        float age = 0.0f;
        float life = 0.0f;  // 0: free
        float size = 0.0f;  // world units
        fb::Rgba color;
        Look look = Look::Scale;
    };
    struct Popup {
        glm::vec2 position{0.0f};  // world
        float age = 0.0f;
        float life = 0.0f;
        float size = 0.0f;  // world units
        fb::Rgba color;
        std::array<char, 16> text{};
    };
    struct Coin {
        glm::vec2 from{0.0f};  // window pixels
        float delay = 0.0f;
        float age = 0.0f;
        float life = 0.0f;
    };

    float random(float lo, float hi);
    Particle& new_particle();
    void burst(glm::vec2 at, int count, Look look, fb::Rgba color, float speed, float size,
               float life);
    void ring(glm::vec2 at, int count, fb::Rgba color, float speed, float life);
    void popup(glm::vec2 at, std::string_view text, fb::Rgba color, float size);
    int scaled_count(int count) const;
    float scaled_life(float life) const;
    void step_player_look(float dt);
    void draw_world(fb::DrawList& list, const fb::CameraView& view, glm::vec2 window) const;
    void draw_popups(fb::DrawList& list, const fb::CameraView& view, glm::vec2 window) const;
    void draw_interface(fb::DrawList& list, const fb::CameraView& view, glm::vec2 window) const;

    std::array<Particle, kParticleCapacity> m_particles{};
    std::array<Popup, kPopupCapacity> m_popups{};
    std::array<Coin, kCoinCapacity> m_coins{};
    std::size_t m_next_particle = 0;
    std::size_t m_next_popup = 0;
    std::int64_t m_total = 0;
    std::uint64_t m_rng = 0;
    float m_time = 0.0f;
    // Timers of the whole-fish and whole-screen effects: seconds since each began (a negative
    // time: not running).
    float m_squash = -1.0f;
    float m_bar_pulse = -1.0f;
    float m_glow = -1.0f;
    float m_shake = -1.0f;
    float m_death = -1.0f;
    float m_shine = -1.0f;
    float m_trail_wait = 0.0f;
    float m_unboosted_speed = 0.0f;
    bool m_boosted = false;
    bool m_squash_big = false;
    // Where the player fish died (world), drawn flashing while the sea dims.
    glm::vec3 m_death_position{0.0f};
    glm::mat3 m_death_body{1.0f};  // the body's sprite transform in world units
    fb::PictureRef m_death_picture;
    // The objective bar's window rectangle and count when the level was completed.
    glm::vec4 m_shine_rect{0.0f};
    std::array<char, 16> m_shine_text{};
};

}  // namespace game
