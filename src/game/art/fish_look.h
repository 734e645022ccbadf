#pragma once
// How a fish looks: body profile, tail, fins, pattern and colours, from which fish_art.cpp
// draws it (nose near y = 0.42, tail tip at y = -0.5, in fish units). The looks themselves
// are data: the fish kinds' in fish_kinds.h, the bosses' and the playable fish's in
// fish_looks.h.

#include <cstdint>

#include "platform/render/picture.h"
#include "platform/render/vector_art.h"

namespace game::art {

enum class Tail { Forked, Fan, Lunate, Veil, Round, Butterfly };
enum class Fins { Small, Round, Long, Swept, Lion, Frilly };
enum class Pattern { None, Bands, BackStripe, Spots, Freckles, EyeBand, ThinBands, Bubbles };

// Every field has a default, so a look names only what sets it apart (designated
// initializers, in the order of the fields).
struct FishLook {
    fb::Rgba body = fb::rgb(0x888888);
    fb::Rgba light = fb::rgb(0xcccccc);  // the lit middle of the body
    fb::Rgba fin = fb::rgb(0x666666);
    fb::Rgba fin_tip = fb::rgb(0xaaaaaa);
    fb::Rgba mark = fb::rgb(0x222222);   // pattern colour
    fb::Rgba mark_edge = fb::rgb(0, 0);  // an edge around the pattern (alpha 0: none)
    // Body profile: half width `width` at `widest` (0 tail root .. 1 nose).
    float nose = 0.42f;
    float root = -0.2f;
    float width = 0.2f;
    float widest = 0.55f;
    float nose_round = 0.5f;  // 0.5 rounded snout, 1 pointed
    float rise = 1.0f;        // how quickly the body widens behind the widest point
    float peduncle = 0.045f;
    bool angular = false;  // straight flanks (a diamond)
    Tail tail = Tail::Forked;
    float tail_len = 0.3f;
    float tail_span = 0.2f;
    Fins fins = Fins::Small;
    float fin_size = 1.0f;
    Pattern pattern = Pattern::None;
    int marks = 3;
    std::uint32_t seed = 1;
    float eye = 0.055f;
    bool spikes = false;
    bool angry = false;
    bool jaws = false;    // an open mouth full of teeth
    bool lure = false;    // the angler's glowing lure
    bool crest = false;   // a crown of spikes along the back
    bool dorsal = false;  // a shark's blade fin on the back
    bool smile = true;
};

}  // namespace game::art
