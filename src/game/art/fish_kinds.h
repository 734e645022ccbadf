#pragma once
// The fish kinds: one row each, from which the fish templates (name and tag), their pictures
// (fish_<name> and fish_<name>_b), their flight from the player and the objective picture all
// read. A new kind is one more row here. A kind's index is its place in the object pooler's
// SmallFish_List; entry 5, Yellow, is the tutorial kind. Each kind differs in pattern or shape
// as well as hue, so colour-blind players can tell the objective kind apart.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "game/art/fish_look.h"

namespace game::art {

// What a fish of the kind does when something stays in its trigger: swim off from the player
// (the colour-tagged fish), or, like any fish without such a tag, only once the objective is met.
enum class Flee { FromPlayer, OnceObjectiveMet };

struct FishKind {
    std::string_view name;  // the template's, so every copy's: the objective names its kind by it
    std::string_view tag;   // the colour tag
    Flee flee;
    FishLook look;
};

inline constexpr FishKind kFishKinds[] = {
    // Green: an oval fish with three dark bands and a forked tail.
    {"Green",
     "Green",
     Flee::FromPlayer,
     {.body = fb::rgb(0x3fb34a),
      .light = fb::rgb(0xa8ec7a),
      .fin = fb::rgb(0x2f8f3c),
      .fin_tip = fb::rgb(0x9be08a),
      .mark = fb::rgb(0x1c5a26),
      .tail = Tail::Forked,
      .pattern = Pattern::Bands,
      .marks = 3}},
    // Blue: a slim, pointed swimmer with a stripe down its back and a crescent tail.
    {"Blue",
     "Blue",
     Flee::FromPlayer,
     {.body = fb::rgb(0x2f8fe0),
      .light = fb::rgb(0x9ad6ff),
      .fin = fb::rgb(0x2a6fc0),
      .fin_tip = fb::rgb(0xb4e2ff),
      .mark = fb::rgb(0x123e7a),
      .nose = 0.45f,
      .root = -0.24f,
      .width = 0.13f,
      .widest = 0.6f,
      .nose_round = 1.0f,
      .tail = Tail::Lunate,
      .tail_len = 0.26f,
      .tail_span = 0.2f,
      .fin_size = 0.8f,
      .pattern = Pattern::BackStripe,
      .eye = 0.045f}},
    // Navy: round, covered in pale spots, with a fan tail.
    {"Navy",
     "DarkBlue",
     Flee::FromPlayer,
     {.body = fb::rgb(0x283d8c),
      .light = fb::rgb(0x5a78c8),
      .fin = fb::rgb(0x1f2f6e),
      .fin_tip = fb::rgb(0x7890e0),
      .mark = fb::rgb(0xcfe0ff),
      .root = -0.16f,
      .width = 0.26f,
      .widest = 0.5f,
      .tail = Tail::Fan,
      .tail_len = 0.3f,
      .tail_span = 0.16f,
      .fins = Fins::Round,
      .pattern = Pattern::Spots,
      .marks = 9,
      .seed = 12}},
    // Pink: small body, long trailing fins and a wide veil tail.
    {"Pink",
     "Pink",
     Flee::FromPlayer,
     {.body = fb::rgb(0xf070b0),
      .light = fb::rgb(0xffc6e4),
      .fin = fb::rgb(0xe0559e),
      .fin_tip = fb::rgb(0xffd6ee),
      .mark = fb::rgb(0xb03070),
      .nose = 0.38f,
      .root = -0.12f,
      .width = 0.15f,
      .tail = Tail::Veil,
      .tail_len = 0.37f,
      .tail_span = 0.24f,
      .fins = Fins::Long,
      .fin_size = 1.05f,
      .pattern = Pattern::Freckles,
      .marks = 6,
      .seed = 11}},
    // White: a round puffer with spikes all round and a little paddle tail.
    {"White",
     "White",
     Flee::FromPlayer,
     {.body = fb::rgb(0xe8eef2),
      .light = fb::rgb(0xffffff),
      .fin = fb::rgb(0xb8c8d4),
      .fin_tip = fb::rgb(0xf4f8fb),
      .mark = fb::rgb(0x8aa0b0),
      .nose = 0.4f,
      .root = -0.22f,
      .width = 0.27f,
      .widest = 0.45f,
      .rise = 0.6f,
      .peduncle = 0.06f,
      .tail = Tail::Round,
      .tail_len = 0.2f,
      .tail_span = 0.1f,
      .fins = Fins::Round,
      .fin_size = 0.75f,
      .pattern = Pattern::Freckles,
      .marks = 10,
      .seed = 5,
      .eye = 0.062f,
      .spikes = true}},
    // Yellow: a diamond with a dark mask over the eyes and a bar before the tail.
    {"Yellow",
     "Yellow",
     Flee::FromPlayer,
     {.body = fb::rgb(0xffd21f),
      .light = fb::rgb(0xfff3a0),
      .fin = fb::rgb(0xf0a818),
      .fin_tip = fb::rgb(0xffeb9a),
      .mark = fb::rgb(0x2a2420),
      .nose = 0.46f,
      .root = -0.2f,
      .width = 0.25f,
      .widest = 0.42f,
      .angular = true,
      .tail = Tail::Forked,
      .tail_len = 0.26f,
      .tail_span = 0.15f,
      .pattern = Pattern::EyeBand,
      .eye = 0.05f}},
    // Purple: a lionfish with thin stripes and wide spiny fans.
    {"Purple",
     "Purple",
     Flee::FromPlayer,
     {.body = fb::rgb(0x9a4fd0),
      .light = fb::rgb(0xdcb4ff),
      .fin = fb::rgb(0x8a3ec4),
      .fin_tip = fb::rgb(0xe8ccff),
      .mark = fb::rgb(0x4a1a70),
      .root = -0.2f,
      .width = 0.15f,
      .tail = Tail::Fan,
      .tail_len = 0.28f,
      .tail_span = 0.13f,
      .fins = Fins::Lion,
      .fin_size = 0.95f,
      .pattern = Pattern::ThinBands,
      .marks = 6}},
};

inline constexpr int kFishKindCount = static_cast<int>(std::size(kFishKinds));
inline constexpr int kTutorialKind = 5;

namespace detail {
// No two kinds share a name (the objective tells kinds apart by it) or a tag.
constexpr bool kinds_distinct() {
    for (std::size_t i = 0; i < std::size(kFishKinds); ++i) {
        if (kFishKinds[i].name.empty() || kFishKinds[i].tag.empty()) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kFishKinds[i].name == kFishKinds[j].name || kFishKinds[i].tag == kFishKinds[j].tag)
                return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::kinds_distinct(), "every fish kind needs a name and a tag of its own");
static_assert(kFishKinds[kTutorialKind].name == "Yellow", "kind 5 is the tutorial kind");

}  // namespace game::art
