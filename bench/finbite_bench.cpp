// finbite-bench N F: the trigger workload of a busy level, run headless on the whole engine.
//
// N fish wander in a 20 x 20 sea at 3 units/s between random targets, resting 0.25 s on
// arrival (within 0.19 units); each is a scene object with a component and a circle trigger
// of radius 0.5. The player, a circle trigger of radius 0.5 with a rigid body, circles the
// centre at radius 6, one radian a second. A fish that the engine reports overlapping the
// player steps 0.05 units straight away from it instead of wandering. Fish have no body, so
// fish-fish pairs never count. Frames are 1/60 s with the fixed step set to 1/60 s, so every
// frame has exactly one fixed step and one contact evaluation.
//
// Modes (third argument, default "player"):
//   player  only the player asks the broadphase for its overlaps (fish have no body)
//   every   every fish has a body of its own and asks for its own overlaps, so fish-fish
//           pairs count as well (the way engines that report each body's overlaps work);
//           fish still react only to the player
//
// Prints: finbite-bench N=<N> frames=<F> ms_per_frame=<x> mode=<m> player_contacts=<c>
//         pairs=<p> checksum=<s>
// ms_per_frame: wall time from the start of frame 1 to the end of frame F, divided by F
// (spawning is left out). player_contacts: stay calls fish got from the player over the run;
// pairs: counting pairs summed over every evaluation; checksum: the fish's final positions
// summed, weighted by index (equal runs print equal numbers). Run it on a release build.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr float kHalfSea = 10.0f;
constexpr float kFishSpeed = 3.0f;
constexpr float kArrival = 0.19f;
constexpr float kRest = 0.25f;
constexpr float kFleeStep = 0.05f;

long g_player_contacts = 0;

class BenchPlayer : public fb::ComponentOf<BenchPlayer> {
  public:
    static constexpr std::string_view kTypeName = "BenchPlayer";

  protected:
    void on_frame() override {
        auto t = static_cast<float>(clock().time());
        object().set_position({6.0f * std::cos(t), 6.0f * std::sin(t), 0.0f});
    }
};

class BenchFish : public fb::ComponentOf<BenchFish> {
  public:
    static constexpr std::string_view kTypeName = "BenchFish";
    fb::SceneObject* player = nullptr;

  protected:
    void on_start() override { pick_target(); }
    void on_contact_stay(fb::Collider& other) override {
        if (&other.object() == player) {
            m_touching = true;
            ++g_player_contacts;
        }
    }
    void on_frame() override {
        fb::SceneObject& me = object();
        glm::vec3 p = me.position();
        if (m_touching) {
            glm::vec3 away = p - player->position();
            away.z = 0.0f;
            float len = glm::length(away);
            if (len > 1e-6f) p += away / len * kFleeStep;
            m_touching = false;
        } else if (glm::distance(glm::vec2(p), m_target) < kArrival) {
            m_rest -= frame_time();
            if (m_rest <= 0.0f) pick_target();
        } else {
            glm::vec2 q = fb::move_towards(glm::vec2(p), m_target, kFishSpeed * frame_time());
            p = {q.x, q.y, 0.0f};
        }
        p.x = std::clamp(p.x, -kHalfSea, kHalfSea);
        p.y = std::clamp(p.y, -kHalfSea, kHalfSea);
        me.set_position(p);
    }

  private:
    void pick_target() {
        m_target = {fb::Random::range_float(-kHalfSea, kHalfSea),
                    fb::Random::range_float(-kHalfSea, kHalfSea)};
        m_rest = kRest;
    }
    glm::vec2 m_target{0.0f};
    float m_rest = kRest;
    bool m_touching = false;
};

bool parse_count(const char* text, long min, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long n = 0, frames = 0;
    const std::string mode = argc == 4 ? argv[3] : "player";
    if (argc < 3 || argc > 4 || !parse_count(argv[1], 0, n) || !parse_count(argv[2], 1, frames) ||
        (mode != "player" && mode != "every")) {
        std::fprintf(stderr,
                     "usage: finbite-bench N F [player|every]\n"
                     "  N  number of fish (a whole number, 0 or more)\n"
                     "  F  number of frames to time (a whole number, 1 or more)\n"
                     "  player: only the player asks for overlaps (default);\n"
                     "  every: every fish has a body and asks for its own\n");
        return 2;
    }
    fb::Log::set_stderr_enabled(true);
    fb::Random::seed(2024);
    fb::Engine engine;
    fb::PhysicsWorld physics(engine);
    engine.clock().set_fixed_step(1.0 / 60.0);
    engine.set_headless_frame_time(1.0 / 60.0);

    auto player = engine.create_object("player");
    player->add_component<fb::CircleCollider>(0.5f)->set_trigger(true);
    player->add_component<fb::RigidBody2D>();
    player->add_component<BenchPlayer>();
    player->set_position({6.0f, 0.0f, 0.0f});
    std::vector<fb::SceneObject*> fishes;
    for (long i = 0; i < n; ++i) {
        auto fish = engine.create_object("fish");
        fish->set_position({fb::Random::range_float(-kHalfSea, kHalfSea),
                            fb::Random::range_float(-kHalfSea, kHalfSea), 0.0f});
        fish->add_component<fb::CircleCollider>(0.5f)->set_trigger(true);
        if (mode == "every") fish->add_component<fb::RigidBody2D>();
        fish->add_component<BenchFish>()->player = player.get();
        fishes.push_back(fish.get());
    }

    long pairs = 0;
    auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        engine.run_frames(1);
        pairs += static_cast<long>(physics.current_pairs().size());
    }
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() /
                static_cast<double>(frames);
    double checksum = 0.0;
    for (std::size_t i = 0; i < fishes.size(); ++i) {
        glm::vec3 p = fishes[i]->position();
        checksum += static_cast<double>(i + 1) * (static_cast<double>(p.x) + 2.0 * p.y);
    }
    std::printf(
        "finbite-bench N=%ld frames=%ld ms_per_frame=%.4f mode=%s player_contacts=%ld pairs=%ld "
        "checksum=%.3f\n",
        n, frames, ms, mode.c_str(), g_player_contacts, pairs, checksum);
    return 0;
}
