/*
 * Gameplay code calls the functions in feel, which forward to the Effects component if one exists;
 * most fall back to a plain vibration. An event starts timers and fills slots in fixed pools,
 * using the game state as it is at that moment. on_frame then ages the timers and slots, and
 * on_draw_overlay turns them into draw-list entries without changing them. Two conventions hold it
 * together: a slot with a life of 0 is free, and a timer below zero is idle.
 */
#include "game/feel/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/art/art.h"
#include "game/feel/feel_settings.h"
#include "game/feel/haptics.h"
#include "game/player/player_controller.h"
#include "game/state/feel.h"
#include "game/state/game_manager.h"
#include "game/state/panels_manager.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
// Layers of the draw list (platform/ui/ui_system.h): world effects over the sprites and
// under the world labels, pop-ups over those labels, the dim under every panel, the rest over
// the panels and under the overlay's labels.
constexpr int kWorldEffectsLayer = 500;
constexpr int kPopupLayer = fb::UiSystem::kWorldTextLayer + 500;
constexpr int kDimLayer = fb::UiSystem::kCanvasLayer - 1;
constexpr int kInterfaceLayer = fb::Overlay::kOverlayLayer - 100;

constexpr float kSquashSeconds = 0.22f;
constexpr float kBarPulseSeconds = 0.45f;
constexpr float kGlowSeconds = 0.5f;
constexpr float kDeathFlashSeconds = 0.4f;
constexpr float kDimSeconds = 0.35f;
constexpr float kShineSeconds = 1.6f;
constexpr float kCoinSeconds = 0.7f;
// With 12 coins the last one leaves at 11 * 0.07 = 0.77 s and lands at 1.47 s, inside the 1.6 s
// that the shine lasts.
constexpr float kCoinStagger = 0.07f;
constexpr float kPopupSeconds = 0.85f;
constexpr float kTrailEvery = 0.035f;
// A bacterium this close (world units, centre to centre) flashes a warning.
constexpr float kWarnDistance = 2.2f;

constexpr fb::Rgba kStaminaColor{120, 236, 110, 255};
constexpr fb::Rgba kSpeedColor{90, 220, 255, 255};
constexpr fb::Rgba kTrailColor{170, 238, 255, 255};
constexpr fb::Rgba kWarnColor{255, 48, 64, 255};
constexpr fb::Rgba kGlowColor{255, 244, 200, 255};
constexpr fb::Rgba kPopupColor{255, 255, 255, 255};
constexpr fb::Rgba kObjectivePopupColor{255, 214, 72, 255};
constexpr fb::Rgba kOutline{10, 22, 38, 255};
constexpr fb::Rgba kBarGold{255, 208, 64, 255};
constexpr fb::Rgba kBarBack{8, 24, 40, 220};

fb::Rgba with_alpha(fb::Rgba c, float a) {
    // Alpha in steps of 1/16: a fading effect reuses a few cached pictures of itself.
    const float stepped = std::round(std::clamp(a, 0.0f, 1.0f) * 16.0f) / 16.0f;
    c.a = static_cast<std::uint8_t>(std::lround(stepped * static_cast<float>(c.a)));
    return c;
}

// t has to lie in 0..1, because a channel is narrowed to a byte without a clamp. The caller passes
// age over life, which on_frame keeps in that range.
fb::Rgba mix(fb::Rgba a, fb::Rgba b, float t) {
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(
            static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// half_height is half of the visible height in world units: a half height of 5 in a window 1000
// pixels high gives 100 pixels a unit.
float pixels_per_unit(const fb::CameraView& view, glm::vec2 window) {
    return window.y / (2.0f * view.half_height);
}

glm::vec2 to_window(glm::vec2 world, const fb::CameraView& view, glm::vec2 window) {
    return fb::world_to_window(glm::vec3(world, 0.0f), view, window);
}

// A dot of `size_px` across (whole pixels, so that a shrinking dot reuses its pictures).
void dot(fb::DrawList& list, glm::vec2 centre, float size_px, fb::Rgba color, bool round,
         int layer) {
    // The floor of two pixels keeps a particle visible to the end of its life, even when its
    // computed size shrinks to nothing.
    const float s = std::max(2.0f, std::round(size_px));
    fb::DrawRect r;
    r.min = glm::round(centre) - glm::vec2(0.5f * s);
    r.max = r.min + glm::vec2(s);
    r.color = color;
    r.corner_radius = round ? 0.5f * s : 0.0f;
    list.add_rect(r, layer);
}

// Text with a dark outline: four dark copies a little offset, then the text.
void outlined_text(fb::DrawList& list, const char* text, glm::vec2 centre, float size_px,
                   fb::Rgba color, int layer) {
    const float size = std::max(8.0f, std::round(size_px));
    // The box is 8 sizes wide and 1.5 high, centred on the point, so a size of 20 gives 160 by 30
    // pixels. Centre alignment then places the text.
    const glm::vec2 half(size * 4.0f, size * 0.75f);
    const float step = std::max(1.0f, std::round(size * 0.07f));
    const glm::vec2 offsets[5] = {
        {-step, -step}, {step, -step}, {-step, step}, {step, step}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        fb::DrawText t;
        t.text = text;
        t.min = centre - half + offsets[i];
        t.max = centre + half + offsets[i];
        t.size_px = size;
        // The outline takes its alpha from the text, so that both fade together. The fifth offset
        // is zero and carries the real colour.
        t.color = i < 4 ? fb::Rgba{kOutline.r, kOutline.g, kOutline.b, color.a} : color;
        t.align = fb::TextAlign::Center;
        t.bold = true;
        list.add_text(std::move(t), layer);
    }
}

// The sprite that draws a fish's body: the first child with one.
fb::SpriteRenderer* body_sprite(const fb::SceneObject& fish) {
    // Looks at direct children and no deeper. The pointer is borrowed from the component, and
    // callers have to handle null.
    for (fb::SceneObject* child : fish.children())
        if (auto s = child->get_component<fb::SpriteRenderer>()) return s.get();
    return nullptr;
}

// Turns the fish's local up axis into world space and flattens it to the plane. The length is
// restored to 1 after z is dropped; a fish pointing straight along z has no direction left and
// counts as facing up, which avoids a division by zero.
glm::vec2 forward_of(const fb::SceneObject& fish) {
    const glm::vec3 f = fish.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec2 d(f.x, f.y);
    const float n = glm::length(d);
    return n > 1e-6f ? d / n : glm::vec2(0.0f, 1.0f);
}

// Keeps at most 15 characters and adds the terminator, so longer text is cut and the result can be
// handed on as a C string. The source view needs no terminator of its own.
void copy_text(std::array<char, 16>& out, std::string_view text) {
    const std::size_t n = std::min(text.size(), out.size() - 1);
    std::copy_n(text.data(), n, out.data());
    out[n] = '\0';
}

// Searches depth first and tests an object before its children, so with duplicate names the first
// one met on that walk wins. Returns null when nothing matches.
fb::SceneObject* find_named(fb::SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (fb::SceneObject* child : root.children())
        if (fb::SceneObject* found = find_named(*child, name)) return found;
    return nullptr;
}

// 0..1 eased in and out.
float smooth(float t) {
    // The clamp lets callers pass a time that runs on past its end: the result then stays at 1.
    // Inside the range the curve is flat at both ends, with 0.25 giving about 0.16 and 0.5 giving
    // 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float fish_length(const fb::SceneObject& fish) {
    const fb::SpriteRenderer* body = body_sprite(fish);
    if (!body || !body->picture()) return 0.0f;
    const glm::vec2 size = body->picture()->world_size();
    // A mirrored fish has a negative scale, and its length must still come out positive. A picture
    // of 1 by 2 units at scale 0.5 measures 1.
    const glm::vec3 scale = glm::abs(body->object().lossy_scale());
    return std::max(size.x * scale.x, size.y * scale.y);
}

void Effects::on_create() {
    // From here on the functions in feel find this component and forward their events to it.
    Instance = handle();
    feel::load_settings();
    // The game's seed, read and never drawn from, so the game's own sequence is untouched.
    m_rng = fb::Random::current_seed() * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

float Effects::random(float lo, float hi) {
    // xorshift64*: small, fast and the same on every machine.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    const std::uint64_t r = m_rng * 0x2545F4914F6CDD1Dull;
    // The top 24 bits are kept because a float holds 24 bits exactly, so u is at least 0 and stays
    // below 1.
    const float u = static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * u;
}

int Effects::scaled_count(int count) const {
    // Halving rounds down, so 16 becomes 8 and 3 becomes 1. The floor of 1 keeps a small burst
    // from vanishing altogether.
    return feel::reduce_motion() ? std::max(1, count / 2) : count;
}

float Effects::scaled_life(float life) const {
    return feel::reduce_motion() ? life * 0.6f : life;
}

Effects::Particle& Effects::new_particle() {
    // A full pool gives up its oldest slot (slots are handed out in turn).
    Particle& p = m_particles[m_next_particle];
    // The index moves on by one without checking whether the next slot is still live, and wraps
    // from 319 to 0. Particles made in a row therefore sit in consecutive slots, which bite()
    // relies on.
    m_next_particle = (m_next_particle + 1) % kParticleCapacity;
    // Clears the age and velocity of the slot's last user. Life is back at 0 too, so the slot
    // counts as free until the caller sets one.
    p = Particle{};
    ++m_total;
    return p;
}

// Scatters particles in random directions from nearly one point. Speed, size and life are varied
// for each particle, so the cloud spreads unevenly and thins out instead of vanishing at once. A
// speed of 3.2 gives launches between 1.12 and 3.2.
void Effects::burst(glm::vec2 at, int count, Look look, fb::Rgba color, float speed, float size,
                    float life) {
    for (int i = 0; i < scaled_count(count); ++i) {
        Particle& p = new_particle();
        const float a = random(0.0f, 2.0f * kPi);
        const float v = speed * random(0.35f, 1.0f);
        p.position = at + glm::vec2(random(-0.05f, 0.05f), random(-0.05f, 0.05f));
        p.velocity = v * glm::vec2(std::cos(a), std::sin(a));
        p.size = size * random(0.6f, 1.2f);
        p.life = scaled_life(life * random(0.7f, 1.0f));
        p.color = color;
        p.look = look;
    }
}

// Spaces the sparks evenly and gives them one speed and one life, so they stay on a growing
// circle. The step uses the scaled count: 18 sparks are 20 degrees apart, and the 9 left under
// reduced motion are 40 apart and still close the circle.
void Effects::ring(glm::vec2 at, int count, fb::Rgba color, float speed, float life) {
    const int n = scaled_count(count);
    for (int i = 0; i < n; ++i) {
        Particle& p = new_particle();
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        p.position = at;
        p.velocity = speed * glm::vec2(std::cos(a), std::sin(a));
        p.size = 0.09f;
        p.life = scaled_life(life);
        p.color = color;
        p.look = Look::Spark;
    }
}

// Copies the text into the slot, so callers may pass a buffer from their own stack. The position
// is fixed here; the upward float is worked out from the age when drawing.
void Effects::popup(glm::vec2 at, std::string_view text, fb::Rgba color, float size) {
    Popup& p = m_popups[m_next_popup];
    m_next_popup = (m_next_popup + 1) % kPopupCapacity;
    p = Popup{};
    p.position = at;
    p.life = scaled_life(kPopupSeconds);
    p.size = size;
    p.color = color;
    copy_text(p.text, text);
    ++m_total;
}

void Effects::bite(const fb::SceneObject& eaten, bool objective) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const fb::SceneObject& fish = gm->player_fish();
    // fish_length() returns 0 for a fish without a picture; the floor keeps the offsets below
    // usable in that case.
    const float length = std::max(fish_length(fish), 0.3f);
    const glm::vec3 p = fish.position();
    // The centre is half a length from the nose, so 0.35 of the length ahead lies just inside the
    // head: 0.7 units for a fish 2 units long.
    const glm::vec2 mouth = glm::vec2(p.x, p.y) + forward_of(fish) * (0.35f * length);
    const art::FishColors colors = art::fish_colors(eaten.name());
    // An objective bite is the big one: more of everything, louder in the hand.
    const float big = objective ? 1.0f : 0.6f;
    // Remembers where this bite's particles begin, so that they can be found again below. No other
    // particles may be made between here and that loop.
    const std::size_t first = m_next_particle;
    // An objective bite makes 16 + 8 + 7 = 31 particles and a plain one 8 + 4 + 3 = 15. The top
    // speed of these body-coloured scales is 3.2 against 2.16.
    burst(mouth, objective ? 16 : 8, Look::Scale, colors.body, 2.6f * big + 0.6f, 0.12f, 0.6f);
    burst(mouth, objective ? 8 : 4, Look::Scale, colors.light, 2.0f * big + 0.5f, 0.1f, 0.55f);
    burst(mouth, objective ? 7 : 3, Look::Bubble, fb::Rgba{220, 244, 255, 190}, 1.0f, 0.13f, 0.9f);
    // The pop-up floats clear above the fish and over the number it carries, which floats
    // just above its body.
    const glm::vec2 above = glm::vec2(p.x, p.y) + glm::vec2(0.0f, 1.3f * length + 0.45f);
    if (objective) {
        char text[16];
        std::snprintf(text, sizeof text, "%d / %d", GameManager::Eaten_ObjectiveFishCount,
                      GameManager::ObjectiveFishCount);
        popup(above + glm::vec2(0.0f, 0.1f), text, kObjectivePopupColor, 0.42f);
        m_bar_pulse = 0.0f;
    } else {
        popup(above, "+1", kPopupColor, 0.3f);
    }
    // The burst swims on a little with the fish, so it stays round its mouth.
    if (auto pc = fish.get_component<PlayerController>(); pc && !pc->Stopped) {
        // Forward drift at 0.6 of the swimming speed: a fish moving at 3 adds 1.8 units a second
        // to each particle's own velocity.
        const glm::vec2 carry = 0.6f * pc->Speed * forward_of(fish);
        // Walks the ring of slots, wrap included: starting at 310, 31 particles fill 310 to 319
        // and 0 to 20, and the loop stops at 21. The test for inequality works because one bite
        // makes far fewer than 320; a full lap would look like none.
        for (std::size_t i = first; i != m_next_particle; i = (i + 1) % kParticleCapacity)
            m_particles[i].velocity += carry;
    }
    // Starts the squash again even if one is running. The size flag is stored because
    // step_player_look() reads it on later frames.
    m_squash = 0.0f;
    m_squash_big = objective;
    fb::Device::vibrate_pattern(
        feel::buzz_pattern(objective ? feel::Buzz::ObjectiveBite : feel::Buzz::Bite));
}

void Effects::grow() {
    // Starting the timer is enough: draw_world() looks up the fish as it draws, so the halo
    // follows it and uses its current length.
    m_glow = 0.0f;
}

void Effects::pickup(const fb::SceneObject& power_up, bool speed) {
    const glm::vec3 p = power_up.position();
    const fb::Rgba color = speed ? kSpeedColor : kStaminaColor;
    ring({p.x, p.y}, 18, color, 2.4f, 0.45f);
    burst({p.x, p.y}, 6, Look::Spark, fb::Rgba{255, 255, 255, 255}, 1.2f, 0.06f, 0.35f);
    popup({p.x, p.y + 0.35f}, speed ? "Speed!" : "Stamina!", color, 0.3f);
    if (speed && GameManager::Instance) {
        // The pickup has raised the speed already: the trail lasts until it is back down.
        const float now = GameManager::Instance->player_controller().Speed;
        // The base speed is taken at the first boost and kept through further ones. With Speed at
        // 5 the base is 3; a second pickup that raises it to 7 leaves the base at 3, so the trail
        // outlasts the loss of one boost.
        if (!m_boosted) m_unboosted_speed = now - 2.0f;
        m_boosted = true;
    }
    fb::Device::vibrate_pattern(feel::buzz_pattern(feel::Buzz::Pickup));
}

void Effects::death() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const fb::SceneObject& fish = gm->player_fish();
    m_death_position = fish.position();
    // Starts the dim and the flash together. Unlike the other timers this one has no fixed end;
    // on_frame() stops it when the fish is active again.
    m_death = 0.0f;
    if (!feel::reduce_motion()) m_shake = 0.0f;
    const glm::vec2 at(m_death_position.x, m_death_position.y);
    ring(at, 20, fb::Rgba{255, 110, 110, 255}, 1.6f, 0.5f);
    burst(at, 8, Look::Bubble, fb::Rgba{220, 244, 255, 200}, 0.7f, 0.09f, 1.0f);
    m_boosted = false;
    fb::Device::vibrate_pattern(feel::buzz_pattern(feel::Buzz::Death));
}

void Effects::level_complete() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // The bar as it was drawn when the level ended: the HUD goes as the panel comes.
    const fb::SceneObject* frame = gm->ObjectiveFillAmount->object().parent_ptr();
    if (frame)
        if (auto rect = frame->get_component<fb::UiRect>()) {
            // Packed as left, top, right, bottom. If the frame or its rectangle is not found, the
            // stored value stays as it was, and its initial zero width makes draw_interface() skip
            // the bar.
            const fb::FloatRect r = rect->window_rect();
            m_shine_rect = {r.min.x, r.min.y, r.max.x, r.max.y};
        }
    char text[16];
    std::snprintf(text, sizeof text, "%d / %d", GameManager::Eaten_ObjectiveFishCount,
                  GameManager::ObjectiveFishCount);
    copy_text(m_shine_text, text);
    m_shine = 0.0f;
    const fb::SceneObject& fish = gm->player_fish();
    // The start is stored in window pixels, because the coins fly to a point of the interface and
    // should not move with the camera.
    const glm::vec2 from = fb::world_to_drawn_window(fish.position());
    if (!feel::reduce_motion()) {
        for (std::size_t i = 0; i < kCoinCapacity; ++i) {
            Coin& c = m_coins[i];
            c.from = from + glm::vec2(random(-20.0f, 20.0f), random(-20.0f, 20.0f));
            // All coins become live at once but leave one after another, 0.07 s apart. Their life
            // covers the flight alone, with the wait added on top.
            c.delay = kCoinStagger * static_cast<float>(i);
            c.age = 0.0f;
            c.life = kCoinSeconds;
            ++m_total;
        }
    }
    const glm::vec3 p = fish.position();
    ring({p.x, p.y}, 24, kBarGold, 2.0f, 0.6f);
    m_boosted = false;
    fb::Device::vibrate_pattern(feel::buzz_pattern(feel::Buzz::LevelComplete));
}

int Effects::live_particles() const {
    return static_cast<int>(std::count_if(m_particles.begin(), m_particles.end(),
                                          [](const Particle& p) { return p.life > 0.0f; }));
}

int Effects::live_popups() const {
    return static_cast<int>(std::count_if(m_popups.begin(), m_popups.end(),
                                          [](const Popup& p) { return p.life > 0.0f; }));
}

// Coins still waiting for their turn count as live, since their life is set when the level
// completes.
int Effects::live_coins() const {
    return static_cast<int>(
        std::count_if(m_coins.begin(), m_coins.end(), [](const Coin& c) { return c.life > 0.0f; }));
}

glm::vec2 Effects::shake_offset() const {
    if (m_shake < 0.0f || m_shake >= kShakeSeconds) return glm::vec2(0.0f);
    // Two detuned sines, fading out: a short, small jolt.
    const float fade = 1.0f - m_shake / kShakeSeconds;
    // Squaring the fade makes the jolt die quickly: from 0.12 units at the start it is down to
    // 0.03 halfway, at 0.125 s. Neither axis can move further than this amplitude.
    const float a = kShakeAmplitude * fade * fade;
    return a * glm::vec2(std::sin(m_shake * 97.0f), std::cos(m_shake * 71.0f + 1.3f));
}

void Effects::step_player_look(float dt) {
    GameManager* gm = GameManager::Instance.get();
    // The container can be missing or empty, so it has to be tested before the player fish is
    // asked for.
    if (!gm || !gm->PlayerFishContainer || gm->PlayerFishContainer->child_count() == 0) return;
    fb::SceneObject& fish = gm->player_fish();
    fb::SpriteRenderer* body = body_sprite(fish);
    if (body) {
        glm::vec2 stretch(1.0f);
        if (m_squash >= 0.0f && m_squash < kSquashSeconds && !feel::reduce_motion()) {
            // Longer and thinner as it gulps, then a little wobble back.
            const float t = m_squash / kSquashSeconds;
            // One full sine wave that weakens as it goes. For an objective bite, a quarter of the
            // way in gives k = 0.21 and a scale of 0.79 by 1.21; at three quarters k = -0.07 gives
            // 1.07 by 0.93. The y axis is the fish's length.
            const float k = (m_squash_big ? 0.28f : 0.16f) * std::sin(t * 2.0f * kPi) * (1.0f - t);
            stretch = {1.0f - k, 1.0f + k};
        }
        // Set on each pass, not just during a squash: this is what brings the body back to its
        // normal scale once the timer has run out.
        body->set_draw_scale(stretch);
    }
    // The speed trail: bubbles off the tail while the speed-up lasts.
    if (m_boosted) {
        // The trail ends when the controller is gone, the speed is back at its base or the fish is
        // inactive. The small margin absorbs rounding from adding and subtracting the boost.
        if (auto pc = fish.get_component<PlayerController>();
            !pc || pc->Speed <= m_unboosted_speed + 1e-4f || !fish.active_in_hierarchy()) {
            m_boosted = false;
        }
    }
    if (m_boosted) {
        m_trail_wait -= dt;
        // Emits by elapsed time, not by frame, so the trail is equally dense at different frame
        // rates. From a wait of 0, a frame of 0.1 s leaves -0.1 and makes three bubbles, ending at
        // 0.005; the remainder carries over.
        while (m_trail_wait <= 0.0f) {
            m_trail_wait += feel::reduce_motion() ? 2.0f * kTrailEvery : kTrailEvery;
            const glm::vec3 p = fish.position();
            const float length = std::max(fish_length(fish), 0.3f);
            Particle& q = new_particle();
            q.position = glm::vec2(p.x, p.y) - forward_of(fish) * (0.45f * length) +
                         glm::vec2(random(-0.04f, 0.04f), random(-0.04f, 0.04f));
            q.velocity = glm::vec2(random(-0.1f, 0.1f), random(0.05f, 0.25f));
            q.size = 0.08f * random(0.7f, 1.1f);
            q.life = scaled_life(0.45f);
            q.color = kTrailColor;
            q.look = Look::Trail;
        }
    }
}

void Effects::on_frame() {
    const float dt = frame_time();
    m_time += dt;
    for (Particle& p : m_particles) {
        if (p.life <= 0.0f) continue;
        p.age += dt;
        // Expiry is settled here, before drawing. Live entries therefore always have an age below
        // their life, so the drawing code can divide one by the other and get a value under 1.
        if (p.age >= p.life) {
            p.life = 0.0f;
            continue;
        }
        p.position += p.velocity * dt;
        // Water: everything slows; bubbles rise, scales sink.
        const float drag = p.look == Look::Spark ? 3.0f : 4.0f;
        // The clamp matters on a long frame: with a drag of 4 and 0.3 s the factor would be -0.2
        // and throw the particle backwards. A frame of 0.1 s leaves 0.6 of the speed.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        if (p.look == Look::Bubble) p.velocity.y += 1.2f * dt;
        if (p.look == Look::Scale) p.velocity.y -= 0.8f * dt;
    }
    for (Popup& p : m_popups) {
        if (p.life <= 0.0f) continue;
        p.age += dt;
        if (p.age >= p.life) p.life = 0.0f;
    }
    for (Coin& c : m_coins) {
        if (c.life <= 0.0f) continue;
        c.age += dt;
        if (c.age >= c.delay + c.life) c.life = 0.0f;
    }
    // Moves a running timer on and returns it to idle at its end. Idle timers are left alone;
    // otherwise they would creep up from -1 and start an effect by themselves.
    auto advance = [dt](float& t, float end) {
        if (t < 0.0f) return;
        t += dt;
        if (t >= end) t = -1.0f;
    };
    advance(m_squash, kSquashSeconds);
    advance(m_bar_pulse, kBarPulseSeconds);
    advance(m_glow, kGlowSeconds);
    advance(m_shake, kShakeSeconds);
    advance(m_shine, kShineSeconds);
    // The dim lasts while the fish is down; the flash and the shake are over long before.
    if (m_death >= 0.0f) {
        m_death += dt;
        GameManager* gm = GameManager::Instance.get();
        // An active fish means it has been revived or replaced, which lifts the dim at once. With
        // no fish in the container the dim stays.
        if (gm && gm->PlayerFishContainer->child_count() > 0 &&
            gm->player_fish().active_in_hierarchy())
            m_death = -1.0f;
    }
    // Comes after the timers, so the squash uses this frame's time, and after the particle loop,
    // so new trail bubbles are first drawn at age 0.
    step_player_look(dt);
    // The offset is written even when it is zero, which puts the camera back in place after a
    // shake.
    if (auto cam = fb::Camera::main()) cam->set_draw_offset(shake_offset());
}

void Effects::on_draw_overlay() {
    fb::DrawList* list = fb::Overlay::target();
    auto cam = fb::Camera::main();
    if (!list || !cam) return;
    // One view and one window size serve all three passes, so that everything in a frame lines up.
    const fb::CameraView view = cam->drawn_view();
    const glm::vec2 window = fb::Screen::window_size();
    draw_world(*list, view, window);
    draw_popups(*list, view, window);
    draw_interface(*list, view, window);
}

void Effects::draw_world(fb::DrawList& list, const fb::CameraView& view, glm::vec2 window) const {
    const float ppu = pixels_per_unit(view, window);
    GameManager* gm = GameManager::Instance.get();
    const bool has_fish =
        gm && gm->PlayerFishContainer && gm->PlayerFishContainer->child_count() > 0;

    // The growth glow: a warm halo swelling out from the fish.
    if (m_glow >= 0.0f && has_fish) {
        const fb::SceneObject& fish = gm->player_fish();
        const float t = m_glow / kGlowSeconds;
        const float length = std::max(fish_length(fish), 0.3f);
        const glm::vec2 c = fb::world_to_window(fish.position(), view, window);
        for (int i = 0; i < 3; ++i) {
            // Three overlapping discs make a soft edge, brightest where all of them cover. For a
            // length of 1 the radii start at 0.30, 0.38 and 0.46 and grow by up to 0.3 as the glow
            // fades.
            const float r = length * (0.3f + 0.3f * t + 0.08f * static_cast<float>(i));
            dot(list, c, 2.0f * r * ppu, with_alpha(kGlowColor, 0.2f * (1.0f - t)), true,
                kWorldEffectsLayer);
        }
    }

    // Bacteria near the fish flash red.
    if (has_fish && gm->player_fish().active_in_hierarchy()) {
        const glm::vec3 fp = gm->player_fish().position();
        // Swings between 0 and 1 four times a second. It runs on the shared clock, so all the
        // warned bacteria flash in step.
        const float beat = 0.5f + 0.5f * std::sin(m_time * 2.0f * kPi * 4.0f);
        for (const auto& h : gm->Bacteria_List) {
            const fb::SceneObject* b = h.get();
            if (!b || !b->active_in_hierarchy()) continue;
            const glm::vec3 bp = b->position();
            const float d = glm::length(glm::vec2(bp.x - fp.x, bp.y - fp.y));
            if (d > kWarnDistance) continue;
            // Runs from 0 at the warning distance to 1 at the fish's centre. At 1.1 units it is
            // 0.5, which makes the peak alpha 0.2 + 0.175 = 0.375.
            const float near = 1.0f - d / kWarnDistance;
            const float reach = 0.5f * std::abs(b->lossy_scale().x) * 1.6f;
            const glm::vec2 c = fb::world_to_window(bp, view, window);
            dot(list, c, 2.0f * std::max(reach, 0.35f) * ppu,
                with_alpha(kWarnColor, (0.2f + 0.35f * near) * beat), true, kWorldEffectsLayer);
        }
    }

    for (const Particle& p : m_particles) {
        if (p.life <= 0.0f) continue;
        const float t = p.age / p.life;
        const glm::vec2 c = to_window(p.position, view, window);
        switch (p.look) {
            case Look::Scale:
                // Opaque and shrinking.
                dot(list, c, p.size * ppu * (1.0f - t), p.color, true, kWorldEffectsLayer);
                break;
            case Look::Spark:
                // Drawn square, shrinking to 0.4 of its size and turning white. It does not fade,
                // so it disappears at the end of its life.
                dot(list, c, p.size * ppu * (1.0f - 0.6f * t),
                    mix(p.color, {255, 255, 255, 255}, t), false, kWorldEffectsLayer);
                break;
            case Look::Bubble:
                // Swells from 0.8 to 1.2 of its size. The squared fade keeps it clear for longer:
                // halfway through, three quarters of the alpha remain.
                dot(list, c, p.size * ppu * (0.8f + 0.4f * t), with_alpha(p.color, 1.0f - t * t),
                    true, kWorldEffectsLayer);
                break;
            case Look::Trail:
                dot(list, c, p.size * ppu * (1.0f - 0.5f * t),
                    with_alpha(p.color, 0.8f * (1.0f - t)), true, kWorldEffectsLayer);
                break;
        }
    }
}

void Effects::draw_popups(fb::DrawList& list, const fb::CameraView& view, glm::vec2 window) const {
    const float ppu = pixels_per_unit(view, window);
    for (const Popup& p : m_popups) {
        if (p.life <= 0.0f) continue;
        const float t = p.age / p.life;
        // Up quickly, then hang and fade; a little pop in size at the start.
        const float rise = feel::reduce_motion() ? 0.0f : 0.55f * (1.0f - (1.0f - t) * (1.0f - t));
        // Grows from 0.7 to full size over the first 15 percent of its life; the two branches meet
        // at 1, so there is no jump.
        const float pop = t < 0.15f ? 0.7f + 2.0f * t : 1.0f;
        // The rise is in world units and added before the conversion, so it scales with the zoom.
        // Halfway through its life a pop-up has climbed 0.41 of its 0.55 units.
        const glm::vec2 c = to_window(p.position + glm::vec2(0.0f, rise), view, window);
        const float alpha = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
        outlined_text(list, p.text.data(), c, p.size * ppu * pop, with_alpha(p.color, alpha),
                      kPopupLayer);
    }
}

void Effects::draw_interface(fb::DrawList& list, const fb::CameraView& view,
                             glm::vec2 window) const {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;

    // The sea dims as the fish goes down, under the revive and game-over cards.
    if (m_death >= 0.0f) {
        fb::DrawRect r;
        r.min = {0.0f, 0.0f};
        r.max = window;
        // Reaches its full alpha of 120 after 0.35 s and then holds, since smooth() stays at 1 for
        // later times.
        r.color = with_alpha(fb::Rgba{0, 8, 20, 120}, smooth(m_death / kDimSeconds));
        list.add_rect(r, kDimLayer);
    }

    // The fish where it died, flashing red and bright over the sea's dim but under the revive
    // card, which comes up in the same frame: the card's countdown and button stay readable.
    if (m_death >= 0.0f && m_death < kDeathFlashSeconds &&
        gm->PlayerFishContainer->child_count() > 0) {
        // Shown for 0.07 s out of every 0.12 s, which makes the blink. The sprite is drawn by hand
        // here because the timer keeps running only while the fish is inactive.
        if (const fb::SpriteRenderer* body = body_sprite(gm->player_fish());
            body && body->picture() && std::fmod(m_death, 0.12f) < 0.07f) {
            fb::DrawPicture d;
            d.picture = body->picture();
            d.transform = fb::sprite_transform(*body, view, window);
            // The period is twice that of the blink, so successive flashes alternate: red from 0
            // s, white from 0.12 s, red from 0.24 s, white from 0.36 s.
            d.tint = std::fmod(m_death, 0.24f) < 0.12f ? fb::Rgba{255, 110, 110, 255}
                                                       : fb::Rgba{255, 255, 255, 255};
            // Shares the dim's layer and is added after it, so this order has to stay for the fish
            // to show over the dim.
            list.add_picture(std::move(d), kDimLayer);
        }
    }

    // The objective bar pulses at an objective bite.
    if (m_bar_pulse >= 0.0f && gm->Ui->active_in_hierarchy()) {
        const fb::SceneObject* frame = gm->ObjectiveFillAmount->object().parent_ptr();
        if (frame)
            if (auto rect = frame->get_component<fb::UiRect>()) {
                const fb::FloatRect r = rect->window_rect();
                const float t = m_bar_pulse / kBarPulseSeconds;
                // Swells and comes back within one pulse: a bar 40 pixels high gains 10 pixels on
                // each side at the midpoint.
                const float grow = r.height() * 0.25f * std::sin(t * kPi);
                fb::DrawRect glow;
                glow.min = r.min - glm::vec2(grow);
                glow.max = r.max + glm::vec2(grow);
                glow.color = with_alpha(fb::Rgba{255, 240, 170, 255}, 0.45f * (1.0f - t));
                glow.corner_radius = 0.5f * (glow.max.y - glow.min.y);
                list.add_rect(glow, kInterfaceLayer);
            }
    }

    // The level's end: the objective bar full, a shine sweeping along it, and its count.
    if (m_shine >= 0.0f && m_shine_rect.z > m_shine_rect.x) {
        const float t = m_shine / kShineSeconds;
        // Fully opaque for the first 1.28 s, then fades to nothing by 1.6 s. The bar, the shine
        // and the count share this alpha.
        const float alpha = t < 0.8f ? 1.0f : 1.0f - (t - 0.8f) / 0.2f;
        const glm::vec2 lo(m_shine_rect.x, m_shine_rect.y), hi(m_shine_rect.z, m_shine_rect.w);
        const float h = hi.y - lo.y;
        fb::DrawRect back{lo, hi, with_alpha(kBarBack, alpha), 0.5f * h};
        list.add_rect(back, kInterfaceLayer);
        // Leaves a dark border around the gold: a bar 40 pixels high gets a 4 pixel margin and a
        // fill 32 high, with its corner radius reduced to match.
        const float inset = h * 0.1f;
        fb::DrawRect fill{lo + glm::vec2(inset), hi - glm::vec2(inset), with_alpha(kBarGold, alpha),
                          0.5f * (h - 2.0f * inset)};
        list.add_rect(fill, kInterfaceLayer);
        const float band = h * 0.8f;
        // Restarts after 0.8 s, so the shine crosses the bar twice in its 1.6 s.
        const float sweep = std::fmod(m_shine, 0.8f) / 0.8f;
        // Both edges are kept inside the gold fill. For a bar from 0 to 400 and 40 high, the band
        // is 32 wide: it waits at 4, spans 184 to 216 halfway through a sweep, and is cut off at
        // 396. Once its left edge passes that, nothing is drawn.
        const float x0 = std::max(lo.x + inset, lo.x - band + sweep * (hi.x - lo.x + band));
        const float x1 = std::min(hi.x - inset, x0 + band);
        if (x1 > x0) {
            fb::DrawRect shine{{x0, lo.y + inset},
                               {x1, hi.y - inset},
                               with_alpha(fb::Rgba{255, 255, 255, 150}, alpha),
                               0.0f};
            list.add_rect(shine, kInterfaceLayer);
        }
        outlined_text(list, m_shine_text.data(), 0.5f * (lo + hi), h * 0.62f,
                      with_alpha(fb::Rgba{255, 255, 255, 255}, alpha), kInterfaceLayer);
    }

    // Coins from the fish to the level-complete card's coin.
    bool coins = false;
    // Checked first, so that the panel is searched by name only while coins are in flight.
    for (const Coin& c : m_coins) coins = coins || c.life > 0.0f;
    if (coins) {
        PanelsManager* pm = PanelsManager::Instance.get();
        fb::SceneObject* panel = pm && pm->PanelsList.count() > panel_index(Panel::LevelComplete)
                                     ? pm->PanelsList[panel_index(Panel::LevelComplete)].get()
                                     : nullptr;
        fb::SceneObject* target = panel ? find_named(*panel, "Coin") : nullptr;
        auto rect = target ? target->get_component<fb::UiRect>() : fb::Handle<fb::UiRect>();
        const fb::PictureRef coin = art::picture(art::kCoin);
        // The handle is tested before target is used: without a target the handle is empty, and
        // the test stops there. Coins keep ageing while the card is hidden, so those due before it
        // appears are seen partway or not at all.
        if (rect && coin && target->active_in_hierarchy()) {
            const fb::FloatRect r = rect->window_rect();
            // Read again on each draw, so the coins still land on their mark if the card moves
            // during the flight.
            const glm::vec2 to = r.center();
            const float size = std::max(8.0f, std::round(r.width() * 0.6f));
            const glm::vec2 native = coin->native_size();
            for (const Coin& c : m_coins) {
                if (c.life <= 0.0f || c.age < c.delay) continue;
                const float t = smooth((c.age - c.delay) / c.life);
                // An arc up and over: the control point above the straight line's middle.
                const glm::vec2 mid = 0.5f * (c.from + to) - glm::vec2(0.0f, 0.25f * window.y);
                // A quadratic curve that starts at the fish and ends on the card's coin. Halfway
                // along, it passes above the straight line by an eighth of the window's height:
                // 125 pixels in a window 1000 high.
                const glm::vec2 at =
                    (1.0f - t) * (1.0f - t) * c.from + 2.0f * (1.0f - t) * t * mid + t * t * to;
                fb::DrawPicture d;
                d.picture = coin;
                // Given column by column: x scale, y scale, position. The y scale is negative
                // because the window's y axis runs downwards, and the whole-pixel position keeps
                // the coin sharp.
                d.transform = glm::mat3(glm::vec3(size / native.x, 0.0f, 0.0f),
                                        glm::vec3(0.0f, -size / native.y, 0.0f),
                                        glm::vec3(std::round(at.x), std::round(at.y), 1.0f));
                list.add_picture(std::move(d), kInterfaceLayer);
            }
        }
    }
}

namespace feel {

// Exactly one of the two branches vibrates, since the component's own bite() starts the same
// pattern. A scene without the component keeps its haptics and loses just the visuals.
void bite(const fb::SceneObject& eaten, bool objective) {
    if (Effects* e = Effects::Instance.get()) {
        e->bite(eaten, objective);
    } else {
        fb::Device::vibrate_pattern(buzz_pattern(objective ? Buzz::ObjectiveBite : Buzz::Bite));
    }
}

void grow() {
    // Growth has no vibration of its own, so without the component nothing happens.
    if (Effects* e = Effects::Instance.get()) e->grow();
}

void pickup(const fb::SceneObject& power_up, bool speed) {
    if (Effects* e = Effects::Instance.get()) {
        e->pickup(power_up, speed);
    } else {
        fb::Device::vibrate_pattern(buzz_pattern(Buzz::Pickup));
    }
}

void death() {
    if (Effects* e = Effects::Instance.get()) {
        e->death();
    } else {
        fb::Device::vibrate_pattern(buzz_pattern(Buzz::Death));
    }
}

void level_complete() {
    if (Effects* e = Effects::Instance.get()) {
        e->level_complete();
    } else {
        fb::Device::vibrate_pattern(buzz_pattern(Buzz::LevelComplete));
    }
}

}  // namespace feel
}  // namespace game
