// The things in the sea besides the fish: the two power-up orbs, the bacteria, a bubble, and
// the sea itself as parallax layers (all of the same size, centred on the sea's centre) and
// the strip that marks its edge.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/art/art.h"
#include "game/art/art_parts.h"
#include "game/art/sketch.h"

namespace game::art::detail {
namespace {

// Builds eleven pictures from code and hands them to the caller's list through make_world_pictures
// at the end. A builder gives drawn_picture a name, a size in pixels, a scale and a function that
// paints on a Sketch, with the origin in the middle and y pointing up. Painting runs from back to
// front, so dark outlines and shadows come before the shapes they surround. Variation comes from
// Scatter generators with fixed seeds, and the draws are taken in sequence, so adding or moving
// one changes what the later shapes receive.
constexpr float kPi = std::numbers::pi_v<float>;
using fb::Paint;
using fb::rgb;
using fb::Rgba;

// ---- pickups: 128 x 128 px at 160 px per unit (0.8 world units)

void orb(Sketch& s, Rgba light, Rgba deep, Rgba glow) {
    // The glow reaches radius 63 in a picture whose half-width is 64 and fades to zero alpha
    // there, so it ends without a visible rim or a cut at the border.
    s.circle({0.0f, 0.0f}, 63.0f,
             Paint::radial({0.0f, 0.0f}, 63.0f, with_alpha(glow, 150), with_alpha(glow, 0)), 40);
    // This disc is one pixel larger than the body and sits three lower. It therefore shows as a
    // crescent up to 4 px thick at the bottom (-50 against -46) and is hidden at the top (44
    // against 46).
    s.circle({0.0f, -3.0f}, 47.0f, with_alpha(shade(deep, -0.5f), 255), 40);
    // The gradient centre is moved up and left to suggest a light from there. The far side of the
    // body is about 46 + 21 = 67 px from that centre, so a radius of 66 spends the whole blend on
    // the disc.
    s.circle({0.0f, 0.0f}, 46.0f, Paint::radial({-14.0f, 16.0f}, 66.0f, light, deep), 40);
    s.ring({0.0f, 0.0f}, 42.0f, 46.0f, with_alpha(shade(light, 0.5f), 150), 40);
    const Points shine =
        rotated(ellipse_points({-17.0f, 22.0f}, {17.0f, 8.0f}, 20), {-17.0f, 22.0f}, 0.6f);
    s.fill_fan({-17.0f, 22.0f}, shine, with_alpha(rgb(0xffffff), 140), 1);
}

fb::PictureRef speed_up() {
    return drawn_picture(std::string(kSpeedUp), {128.0f, 128.0f}, 160.0f, [](Sketch& s) {
        orb(s, rgb(0x9af0ff), rgb(0x1060c8), rgb(0x5ae0ff));
        // The bolt is concave, so it goes through fill and not the fan used for the round shapes.
        // Its highest and lowest points, 36 and -37, are also the ends of the gradient below; move
        // them together.
        const Points bolt{{8.0f, 36.0f},   {-19.0f, -3.0f}, {-2.0f, -3.0f},
                          {-9.0f, -37.0f}, {19.0f, 6.0f},   {2.0f, 6.0f}};
        s.fill(grown(bolt, 4.5f), rgb(0x7a3a00));
        s.fill(bolt, Paint::vertical(36.0f, rgb(0xfffbd0), -37.0f, rgb(0xffb400)));
    });
}

// Samples a closed heart curve at 40 points, starting at the notch and leaving out the repeat of
// the first point. The curve's lowest value is -17 (at t = pi: -13 - 5 + 2 - 1), so dividing by 17
// makes size the distance from c to the bottom tip. With c.y = 2 and size 28 the tip lies at y =
// -26.
Points heart_points(glm::vec2 c, float size) {
    Points out;
    for (int i = 0; i < 40; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 40.0f;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        out.push_back(c + size / 17.0f * glm::vec2(x, y));
    }
    return out;
}

fb::PictureRef stamina_up() {
    return drawn_picture(std::string(kStaminaUp), {128.0f, 128.0f}, 160.0f, [](Sketch& s) {
        orb(s, rgb(0xb8ff8a), rgb(0x138a3a), rgb(0x8aff6a));
        const Points heart = heart_points({0.0f, 2.0f}, 28.0f);
        s.fill(grown(heart, 5.0f), rgb(0xffffff));
        s.fill(heart, Paint::radial({-8.0f, 12.0f}, 34.0f, rgb(0xff8a9a), rgb(0xd81838)));
        s.ellipse({-10.0f, 12.0f}, {6.0f, 4.0f}, with_alpha(rgb(0xffffff), 160), 12);
    });
}

// The seed drives the spikes and speckles, so the two kinds can differ in shape as well as in
// colour. The lambda captures its values by copy and does not refer to this function's parameters.
fb::PictureRef bacteria(std::string_view name, Rgba light, Rgba deep, std::uint32_t seed) {
    return drawn_picture(
        std::string(name), {128.0f, 128.0f}, 160.0f, [light, deep, seed](Sketch& s) {
            Scatter rng(seed);
            Points blob;
            constexpr int kSpikes = 13;
            for (int i = 0; i < 2 * kSpikes; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / (2.0f * kSpikes) + 0.1f;
                // Even points are spike tips and odd points the valleys between them, 26 in all.
                // The two ranges do not overlap (49 to 54 against 35 to 40), so a tip stands at
                // least 9 px above its neighbours however the draws fall.
                const float r = i % 2 == 0 ? rng.range(49.0f, 54.0f) : rng.range(35.0f, 40.0f);
                blob.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
            }
            const Rgba outline = shade(deep, -0.6f);
            // A fan from the centre works for this jagged outline because the points go round the
            // origin in order of angle, so no edge folds back over another. Both fans need that
            // order.
            s.fill_fan({0.0f, 0.0f}, grown(blob, 3.5f), outline, 1);
            s.fill_fan({0.0f, 0.0f}, blob, Paint::radial({-10.0f, 12.0f}, 60.0f, light, deep), 3);
            // Speckles inside the cell.
            for (int i = 0; i < 7; ++i) {
                const float a = rng.range(0.0f, 2.0f * kPi), r = rng.range(12.0f, 30.0f);
                // The offset pushes the speckles towards the lower half: y runs from 0.4 r down to
                // -r, so r = 30 gives 12 to -30. The face is painted later and covers those it
                // meets.
                const glm::vec2 c = r * glm::vec2(std::cos(a), std::sin(a) * 0.7f - 0.3f);
                s.circle(c, rng.range(3.0f, 6.0f), with_alpha(shade(deep, -0.2f), 200), 10);
            }
            // An angry little face, so it reads as a danger at a glance.
            for (const float side : {-1.0f, 1.0f}) {
                // Multiplying x offsets by side mirrors the whole eye. The pupil's offset of -side
                // * 2 moves it towards the middle of the face on both sides.
                const glm::vec2 c{side * 13.0f, 6.0f};
                s.ellipse(c, {9.0f, 10.0f}, outline, 16);
                s.ellipse(c, {7.0f, 8.0f}, rgb(0xfff6e0), 16);
                s.circle(c + glm::vec2(-side * 2.0f, -2.0f), 4.0f, rgb(0x140a08), 12);
                const Points brow{
                    c + glm::vec2(-side * 11.0f, 14.0f), c + glm::vec2(side * 9.0f, 6.0f),
                    c + glm::vec2(side * 10.0f, 11.0f), c + glm::vec2(-side * 10.0f, 19.0f)};
                s.fill(brow, outline);
            }
            const Points mouth{{-13.0f, -16.0f}, {-7.0f, -11.0f}, {-2.0f, -16.0f},
                               {3.0f, -11.0f},   {8.0f, -16.0f},  {13.0f, -11.0f}};
            s.stroke(mouth, 3.5f, outline);
            s.ellipse({-18.0f, 26.0f}, {10.0f, 5.0f}, with_alpha(rgb(0xffffff), 110), 12);
        });
}

// 64 x 64 px at 200 px per unit (0.32 world units).
fb::PictureRef bubble() {
    return drawn_picture(std::string(kBubble), {64.0f, 64.0f}, 200.0f, [](Sketch& s) {
        // Alpha rises from 25 near the highlight to 90 at the gradient's end, so the bubble is
        // clearest inside and denser towards its rim.
        s.circle({0.0f, 0.0f}, 29.0f,
                 Paint::radial({-6.0f, 6.0f}, 32.0f, rgb(0xdff8ff, 25), rgb(0xbff0ff, 90)), 32);
        s.ring({0.0f, 0.0f}, 27.0f, 30.0f, rgb(0xf0fcff, 200), 32);
        const Points shine =
            rotated(ellipse_points({-11.0f, 12.0f}, {8.0f, 4.0f}, 16), {-11.0f, 12.0f}, 0.8f);
        s.fill_fan({-11.0f, 12.0f}, shine, rgb(0xffffff, 220), 1);
        s.circle({13.0f, -12.0f}, 3.0f, rgb(0xffffff, 160), 10);
    });
}

// ---- the sea: 60 x 60 world units at 32 px per unit; the 30 x 30 sea is the middle
// 960 x 960 px. The sand's top edge runs about 13 units below the centre.

constexpr float kLayerPx = 1920.0f;
// Layer coordinates run from -960 to 960 on both axes, while the sea itself covers only -480 to
// 480. Shapes beyond that lie in the margin around the sea.
constexpr float kHalf = kLayerPx / 2.0f;
constexpr float kSeaPpu = 32.0f;
// -416 px at 32 px per unit is 13 units below the centre, which leaves 64 px, or 2 units, of sand
// above the sea's lower edge at -480.
constexpr float kSandTop = -416.0f;

// The height of the sand's top edge at x. The two waves add up to at most 16 px, so the result
// stays between -432 and -400. The sand body and its lit lip both use it, which keeps them in
// step.
float sand_line(float x) {
    return kSandTop + 10.0f * std::sin(x / 140.0f) + 6.0f * std::sin(x / 53.0f + 1.0f);
}

fb::PictureRef backdrop() {
    return drawn_picture(std::string(kBackdrop), {kLayerPx, kLayerPx}, kSeaPpu, [](Sketch& s) {
        const struct Stop {
            float y;
            Rgba c;
        } stops[] = {{kHalf, rgb(0x8ae8f4)},
                     {480.0f, rgb(0x44bce0)},
                     {0.0f, rgb(0x1f86c2)},
                     {-480.0f, rgb(0x125894)},
                     {-kHalf, rgb(0x0a3466)}};
        // Five stops make four bands. Neighbouring bands share a y and a colour, so the gradient
        // continues across the joint. The stops must stay ordered from top to bottom and begin and
        // end at the layer's edges, or part of the layer is left unpainted.
        for (std::size_t i = 0; i + 1 < std::size(stops); ++i) {
            const Points band{{-kHalf, stops[i + 1].y},
                              {kHalf, stops[i + 1].y},
                              {kHalf, stops[i].y},
                              {-kHalf, stops[i].y}};
            s.fill(band, Paint::vertical(stops[i].y, stops[i].c, stops[i + 1].y, stops[i + 1].c));
        }
        // Faint floating specks.
        Scatter rng(42);
        for (int i = 0; i < 160; ++i) {
            // The margin of 10 px exceeds the largest radius of 4, so no speck is cut by the
            // layer's edge. The braces also fix the order of the draws: x first, then y.
            const glm::vec2 p{rng.range(-kHalf + 10, kHalf - 10),
                              rng.range(-kHalf + 10, kHalf - 10)};
            s.circle(p, rng.range(1.5f, 4.0f),
                     rgb(0xe8fbff, static_cast<std::uint8_t>(rng.range(25, 70))), 8);
        }
    });
}

fb::PictureRef light_rays() {
    return drawn_picture(std::string(kLightRays), {kLayerPx, kLayerPx}, kSeaPpu, [](Sketch& s) {
        Scatter rng(7);
        for (int i = 0; i < 10; ++i) {
            const float top_w = rng.range(30.0f, 90.0f), bottom_w = rng.range(140.0f, 280.0f);
            const float bottom = rng.range(-380.0f, -80.0f);
            // The sideways shift is proportional to the ray's height, so the rays share one slant
            // whatever their length. A bottom of -240 gives 1200 * 0.32 = 384 px.
            const float drift = (kHalf - bottom) * 0.32f;
            // Spread over the layer so that every ray stays inside it.
            const float lo = -kHalf + top_w, hi = kHalf - bottom_w - drift;
            // Ray i falls in the i-th tenth of its own range, and the jitter of 0.1 to 0.9 keeps
            // it off the ends of that tenth. This spreads the rays without an even spacing.
            const float x =
                lo + (hi - lo) * (static_cast<float>(i) + rng.range(0.1f, 0.9f)) / 10.0f;
            const Points ray{{x - top_w, kHalf},
                             {x - bottom_w + drift, bottom},
                             {x + bottom_w + drift, bottom},
                             {x + top_w, kHalf}};
            const auto alpha = static_cast<std::uint8_t>(rng.range(30.0f, 60.0f));
            s.fill(ray, Paint::vertical(kHalf, rgb(0xeefcff, alpha), bottom, rgb(0xeefcff, 0)));
        }
        // Shimmer under the surface.
        for (int row = 0; row < 3; ++row) {
            Points spine;
            // The rows sit at 520, 580 and 640 and swing by 12 px, so their centre lines stay
            // above the sea's upper edge at 480.
            const float y = 520.0f + 60.0f * static_cast<float>(row);
            for (int k = 0; k <= 48; ++k) {
                const float x = -kHalf + 8.0f + (kLayerPx - 16.0f) * static_cast<float>(k) / 48.0f;
                spine.push_back(
                    {x, y + 12.0f * std::sin(x / 70.0f + static_cast<float>(row) * 1.7f)});
            }
            const std::vector<float> widths(spine.size(), 4.0f);
            s.fill(ribbon(spine, widths), rgb(0xffffff, 40));
        }
    });
}

// The middle control point leans one way and the tip the other, which bends the stem into a curve;
// a negative sway mirrors it.
void kelp(Sketch& s, glm::vec2 base, float height, float sway, float width, Rgba color, Rgba tip) {
    const Points spine =
        bezier(base, base + glm::vec2(-sway, height * 0.5f), base + glm::vec2(sway, height), 14);
    std::vector<float> widths;
    for (std::size_t i = 0; i < spine.size(); ++i) {
        // t goes from 0 at the base to 1 at the tip, where a quarter of the width is left. The
        // division needs a spine of at least two points.
        const float t = static_cast<float>(i) / static_cast<float>(spine.size() - 1);
        widths.push_back(width * (1.0f - 0.75f * t));
    }
    s.fill(ribbon(spine, widths), Paint::vertical(base.y, color, base.y + height, tip));
    // Leaves on alternate sides.
    for (std::size_t i = 3; i + 1 < spine.size(); i += 3) {
        const float side = (i / 3) % 2 == 0 ? 1.0f : -1.0f;
        const glm::vec2 c = spine[i] + glm::vec2(side * width * 1.4f, width * 0.6f);
        // The leaf's centre is 1.4 widths to the side, equal to its half-length, so its inner end
        // begins at the stem. Turning it about the stem point and not about its own centre keeps
        // it attached.
        const Points leaf =
            rotated(ellipse_points(c, {width * 1.4f, width * 0.55f}, 12), spine[i], side * 0.5f);
        s.fill(leaf, Paint::vertical(c.y - width, color, c.y + width, tip));
    }
}

// Grows a forked tree with a stack in place of recursion. Segments are collected first and painted
// afterwards, so that all outlines lie beneath all the coloured strokes and no dark line crosses a
// joint.
void coral(Sketch& s, glm::vec2 base, float size, Rgba color, Rgba tip, std::uint32_t seed,
           bool outline) {
    Scatter rng(seed);
    struct Branch {
        glm::vec2 from;
        float angle, length, width;
        int depth;
    };
    std::vector<Branch> todo{{base, 0.5f * kPi, size * 0.45f, size * 0.12f, 0}};
    std::vector<std::pair<Points, float>> strokes;
    while (!todo.empty()) {
        // This must be a copy: the entry is popped at once, and the pushes below may move the
        // vector's storage.
        const Branch b = todo.back();
        todo.pop_back();
        const glm::vec2 to = b.from + b.length * glm::vec2(std::cos(b.angle), std::sin(b.angle));
        strokes.push_back({Points{b.from, to}, b.width});
        // Depths 0 to 3 give 1 + 2 + 4 + 8 = 15 segments; one more level would add 16. The random
        // turn of up to 0.15 is smaller than either fork angle, so the two children go to opposite
        // sides of their parent's direction.
        if (b.depth < 3) {
            for (const float turn : {-0.45f, 0.42f})
                todo.push_back({to, b.angle + turn + rng.range(-0.15f, 0.15f),
                                b.length * rng.range(0.62f, 0.78f), b.width * 0.78f, b.depth + 1});
        }
    }
    if (outline)
        for (const auto& [line, w] : strokes) {
            // Six more pixels of width leave a 3 px border on either side, and the circle's radius
            // grows by the same 3. The circles round the ends and fill the corners where branches
            // meet.
            s.stroke(line, w + 6.0f, shade(color, -0.55f));
            s.circle(line.back(), 0.5f * w + 3.0f, shade(color, -0.55f), 12);
        }
    for (const auto& [line, w] : strokes) {
        s.stroke(line, w, Paint::vertical(base.y, color, base.y + size, tip));
        s.circle(line.back(), 0.5f * w, tip, 12);
    }
}

fb::PictureRef far_plants() {
    return drawn_picture(std::string(kFarPlants), {kLayerPx, kLayerPx}, kSeaPpu, [](Sketch& s) {
        const Rgba hill = rgb(0x15506e), plant = rgb(0x1b6685), plant_tip = rgb(0x2a84a0);
        // Rolling hills behind the sand, filling down to the bottom of the layer.
        Points ground{{-kHalf, -kHalf}, {kHalf, -kHalf}};
        // The two bottom corners run left to right, so the top edge has to come back from right to
        // left. Counting up instead would make the polygon cross itself. The sand and the rock
        // band are built in the same way.
        for (int k = 48; k >= 0; --k) {
            const float x = -kHalf + kLayerPx * static_cast<float>(k) / 48.0f;
            ground.push_back(
                {x, -400.0f + 40.0f * std::sin(x / 260.0f) + 22.0f * std::sin(x / 97.0f + 2.0f)});
        }
        s.fill(ground, Paint::vertical(-340.0f, hill, -600.0f, rgb(0x0d3a58)));
        Scatter rng(11);
        for (int i = 0; i < 16; ++i) {
            // The plants are 1800 / 15 = 120 px apart, and a jitter of up to 40 either way leaves
            // at least 40 px between neighbouring bases.
            const float x = -kHalf + 60.0f + (kLayerPx - 120.0f) * static_cast<float>(i) / 15.0f +
                            rng.range(-40.0f, 40.0f);
            if (i % 3 == 1) {
                // Coral gets its own seed from i, so its branching takes no draws from rng and
                // differs from plant to plant. The near corals start at 200 and so share no seed
                // with these.
                coral(s, {x, -420.0f}, rng.range(120.0f, 190.0f), plant, plant_tip,
                      static_cast<std::uint32_t>(100 + i), false);
            } else {
                kelp(s, {x, -430.0f}, rng.range(180.0f, 360.0f), rng.range(-40.0f, 40.0f),
                     rng.range(9.0f, 14.0f), plant, plant_tip);
            }
        }
    });
}

fb::PictureRef sand_floor() {
    return drawn_picture(std::string(kSandFloor), {kLayerPx, kLayerPx}, kSeaPpu, [](Sketch& s) {
        Points sand{{-kHalf, -kHalf}, {kHalf, -kHalf}};
        for (int k = 96; k >= 0; --k) {
            const float x = -kHalf + kLayerPx * static_cast<float>(k) / 96.0f;
            sand.push_back({x, sand_line(x)});
        }
        s.fill(sand, Paint::vertical(kSandTop + 10.0f, rgb(0xf6e0a6), -720.0f, rgb(0xb88e52)));
        // A lit lip along the top edge.
        Points lip;
        for (int k = 0; k <= 96; ++k) {
            // The lip stops 4 px short of each side and runs 3 px below the sand line, so that it
            // lies on the sand and within the layer.
            const float x = -kHalf + 4.0f + (kLayerPx - 8.0f) * static_cast<float>(k) / 96.0f;
            lip.push_back({x, sand_line(x) - 3.0f});
        }
        s.fill(ribbon(lip, std::vector<float>(lip.size(), 3.0f)), rgb(0xfff4cc));
        Scatter rng(5);
        // Ripples.
        for (int i = 0; i < 26; ++i) {
            // A ripple extends 120 px to the right of x, so the right limit is 200 px in: 760 +
            // 120 = 880 leaves the same 80 px margin as on the left.
            const float x = rng.range(-kHalf + 80.0f, kHalf - 200.0f);
            const float y = rng.range(-640.0f, kSandTop - 40.0f);
            const Points spine = bezier({x, y}, {x + 60.0f, y + 10.0f}, {x + 120.0f, y}, 8);
            std::vector<float> widths;
            // Half a sine wave swells the width from 0.5 at one end to 3.5 in the middle and back;
            // the added 0.5 keeps the ends from shrinking to nothing.
            for (std::size_t k = 0; k < spine.size(); ++k)
                widths.push_back(3.0f * std::sin(kPi * static_cast<float>(k) /
                                                 static_cast<float>(spine.size() - 1)) +
                                 0.5f);
            s.fill(ribbon(spine, widths), rgb(0xc9a060, 150));
        }
        // Pebbles, shells and a starfish or two.
        for (int i = 0; i < 40; ++i) {
            const glm::vec2 p{rng.range(-kHalf + 20.0f, kHalf - 20.0f),
                              rng.range(-700.0f, kSandTop - 25.0f)};
            const float r = rng.range(5.0f, 13.0f);
            const Rgba c =
                i % 3 == 0 ? rgb(0x9a8a7a) : (i % 3 == 1 ? rgb(0xc8b496) : rgb(0x7a6a60));
            // The shadow is offset down and to the right, matching the highlight placed up and to
            // the left on the pebble, and must be painted first.
            s.ellipse(p + glm::vec2(2.0f, -3.0f), {r * 1.3f, r * 0.8f}, rgb(0x6a4a20, 70), 12);
            s.ellipse(
                p, {r * 1.3f, r * 0.8f},
                Paint::radial(p + glm::vec2(-r * 0.4f, r * 0.3f), r * 1.5f, shade(c, 0.35f), c),
                14);
        }
        for (int i = 0; i < 8; ++i) {
            const glm::vec2 p{rng.range(-kHalf + 60.0f, kHalf - 60.0f),
                              rng.range(-560.0f, kSandTop - 30.0f)};
            Points shell{p};
            // The hinge p followed by an arc from 27 to 153 degrees makes a closed fan shape.
            extend(shell, arc_points(p, {18.0f, 16.0f}, 0.15f * kPi, 0.85f * kPi, 10));
            s.fill(grown(shell, 2.0f), rgb(0xa05060));
            s.fill(shell, Paint::vertical(p.y, rgb(0xf0a0a8), p.y + 16.0f, rgb(0xffe0e0)));
            // The four ribs divide the shell's arc into five equal parts, leaving out its two
            // sides. At 15 px they end just inside the arc, whose radii are 18 and 16.
            for (int k = 1; k < 5; ++k) {
                const float a = kPi * (0.15f + 0.7f * static_cast<float>(k) / 5.0f);
                const Points line{p, p + 15.0f * glm::vec2(std::cos(a), std::sin(a))};
                s.stroke(line, 1.5f, rgb(0xc06070));
            }
        }
        for (int i = 0; i < 3; ++i) {
            // Centres 560 px apart with a jitter of 80 stay at least 400 px from each other, so
            // the starfish, 22 px in radius, cannot overlap.
            const glm::vec2 p{-600.0f + 560.0f * static_cast<float>(i) + rng.range(-80.0f, 80.0f),
                              rng.range(-520.0f, -450.0f)};
            const Points star = star_points(p, 22.0f, 9.0f, 5, rng.range(0.0f, 1.0f));
            s.fill(grown(star, 2.5f), rgb(0x9a3010));
            s.fill(star, Paint::radial(p, 22.0f, rgb(0xffb070), rgb(0xf06020)));
        }
    });
}

// Takes the caller's generator by reference and advances it, so a change in the number of blades
// or draws here also alters the plants that near_plants makes afterwards.
void seaweed_clump(Sketch& s, glm::vec2 base, float height, Rgba color, Rgba tip, Scatter& rng) {
    const Rgba outline = shade(color, -0.55f);
    for (int blade = 0; blade < 4; ++blade) {
        const float h = height * rng.range(0.6f, 1.0f);
        const float lean = rng.range(-35.0f, 35.0f);
        const glm::vec2 b = base + glm::vec2(rng.range(-20.0f, 20.0f), 0.0f);
        const Points spine =
            bezier(b, b + glm::vec2(-lean, h * 0.5f), b + glm::vec2(lean * 0.8f, h), 12);
        std::vector<float> widths, outer;
        for (std::size_t i = 0; i < spine.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(spine.size() - 1);
            widths.push_back(11.0f * (1.0f - 0.85f * t));
            // A fixed amount is added, not a factor, so the outline stays equally strong at the
            // tip, where the blade has narrowed from 11 to 1.65.
            outer.push_back(widths.back() + 3.0f);
        }
        // Outline and fill are painted blade by blade, so a blade in front keeps its dark edge
        // where it crosses one behind.
        s.fill(ribbon(spine, outer), outline);
        s.fill(ribbon(spine, widths), Paint::vertical(b.y, color, b.y + h, tip));
    }
}

void anemone(Sketch& s, glm::vec2 base, float size, Rgba color, Rgba tip) {
    const Rgba outline = shade(color, -0.55f);
    // The first pass paints the outlines of all nine tentacles and the second their colour, so no
    // outline cuts across a neighbour. The angles run from 36 to 144 degrees, with the fifth
    // pointing straight up.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 9; ++i) {
            const float a = kPi * (0.2f + 0.6f * static_cast<float>(i) / 8.0f);
            const glm::vec2 to = base + glm::vec2(0.0f, size * 0.35f) +
                                 size * glm::vec2(std::cos(a) * 0.7f, std::sin(a) * 0.7f);
            const Points line =
                bezier(base + glm::vec2(0.0f, size * 0.3f),
                       base + glm::vec2(std::cos(a) * size * 0.2f, size * 0.75f), to, 6);
            if (pass == 0) {
                s.stroke(line, 13.0f, outline);
                s.circle(to, 6.5f, outline, 10);
            } else {
                s.stroke(line, 8.0f, Paint::vertical(base.y, color, base.y + size, tip));
                s.circle(to, 5.0f, tip, 10);
            }
        }
    }
    // The body comes last to cover the tentacles' roots: they start at 0.3 of the size, and the
    // body reaches up to 0.38.
    s.ellipse(base + glm::vec2(0.0f, size * 0.18f), {size * 0.3f + 3.0f, size * 0.2f + 3.0f},
              outline, 20);
    s.ellipse(base + glm::vec2(0.0f, size * 0.18f), {size * 0.3f, size * 0.2f},
              Paint::vertical(base.y, shade(color, -0.2f), base.y + size * 0.4f, color), 20);
}

fb::PictureRef near_plants() {
    return drawn_picture(std::string(kNearPlants), {kLayerPx, kLayerPx}, kSeaPpu, [](Sketch& s) {
        Scatter rng(23);
        for (int i = 0; i < 14; ++i) {
            const float x = -kHalf + 80.0f + (kLayerPx - 160.0f) * static_cast<float>(i) / 13.0f +
                            rng.range(-50.0f, 50.0f);
            // The bases lie between -510 and -490, just below the sea's lower edge at -480, so
            // only the parts above that are inside the sea.
            const glm::vec2 base{x, -500.0f + rng.range(-10.0f, 10.0f)};
            // The remainder repeats seaweed, coral, seaweed, anemone. Coral comes at i = 1, 5, 9
            // and 13, and the test with 8 alternates its two colours.
            switch (i % 4) {
                case 0:
                case 2:
                    seaweed_clump(s, base, rng.range(80.0f, 130.0f), rgb(0x2a9a3a), rgb(0x8ae860),
                                  rng);
                    break;
                case 1:
                    coral(s, base, rng.range(70.0f, 100.0f),
                          i % 8 == 1 ? rgb(0xff6a5a) : rgb(0xff9a3a), rgb(0xffd0a0),
                          static_cast<std::uint32_t>(200 + i), true);
                    break;
                default:
                    anemone(s, base, rng.range(55.0f, 75.0f), rgb(0xb050d0), rgb(0xffb0f0));
                    break;
            }
        }
    });
}

// 60 x 2 world units (1920 x 64 px at 32 px per unit): a dark rock band along the bottom with
// a shadow fading upwards. Its up side faces into the sea.
fb::PictureRef sea_edge() {
    return drawn_picture(std::string(kSeaEdge), {kLayerPx, 64.0f}, kSeaPpu, [](Sketch& s) {
        const Rgba rock = rgb(0x0b2a44);
        const Points fade{{-kHalf, -8.0f}, {kHalf, -8.0f}, {kHalf, 32.0f}, {-kHalf, 32.0f}};
        // Both ends use the same rock colour and only alpha changes, so the shadow thins out
        // without a shift in hue, reaching zero at the strip's top edge.
        s.fill(fade, Paint::vertical(-8.0f, with_alpha(rock, 130), 32.0f, with_alpha(rock, 0)));
        Points band{{-kHalf, -32.0f}, {kHalf, -32.0f}};
        // The uneven edge is kept apart from the band because the rim follows it alone, without
        // the band's two bottom corners.
        Points edge;
        for (int k = 96; k >= 0; --k) {
            const float x = -kHalf + kLayerPx * static_cast<float>(k) / 96.0f;
            edge.push_back(
                {x, -6.0f + 5.0f * std::sin(x / 37.0f) + 3.0f * std::sin(x / 13.0f + 1.0f)});
        }
        extend(band, edge);
        s.fill(band, Paint::vertical(-32.0f, rgb(0x06182a), 0.0f, rgb(0x1a4a6a)));
        // Giving a sloping line width can push its end points sideways past the strip, so x is
        // clamped back to the picture's sides.
        const Points rim =
            transformed(ribbon(edge, std::vector<float>(edge.size(), 1.6f)),
                        [](glm::vec2 p) { return glm::vec2(std::clamp(p.x, -kHalf, kHalf), p.y); });
        s.fill(rim, rgb(0x5ad0f0, 170));
    });
}

}  // namespace

// Appends to out without clearing it, so a second call with the same list would add the pictures
// again. The two bacteria share one builder and differ in name, colours and seed.
void make_world_pictures(Pictures& out) {
    out.push_back(speed_up());
    out.push_back(stamina_up());
    out.push_back(bacteria(kRedBacteria, rgb(0xff8a7a), rgb(0xc01830), 31));
    out.push_back(bacteria(kGreenBacteria, rgb(0xd8ff70), rgb(0x3a9a18), 57));
    out.push_back(bubble());
    out.push_back(backdrop());
    out.push_back(light_rays());
    out.push_back(far_plants());
    out.push_back(sand_floor());
    out.push_back(near_plants());
    out.push_back(sea_edge());
}

}  // namespace game::art::detail
