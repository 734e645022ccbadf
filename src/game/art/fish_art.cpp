// The fish: every colour kind, the bosses and the playable fish, drawn from above with the
// head up and the tail down, so that a fish turned to its heading never looks upside down.
// Each fish is described by a FishLook (fish_look.h: body profile, tail, fins, pattern; the
// looks themselves are the tables of fish_kinds.h and fish_looks.h) and drawn in fish units
// (nose near y = 0.42, tail tip at y = -0.5); a warp bends the tail for the second frame and
// places the fish in the picture (upright in the world, sideways in the shop).

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "game/art/art.h"
#include "game/art/art_parts.h"
#include "game/art/fish_kinds.h"
#include "game/art/fish_look.h"
#include "game/art/fish_looks.h"
#include "game/art/sketch.h"

namespace game::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
using fb::Paint;
using fb::rgb;
using fb::Rgba;

// Half the body's width at height y. u runs from 0 at the root to 1 at the nose: the width grows
// from the peduncle to its full value at u = widest and falls to 0 at the nose, so the two
// branches meet at `width`. Outside the body the result is 0. `widest` must lie strictly between 0
// and 1, since both it and 1 - widest are divisors.
float half_width(const FishLook& f, float y) {
    const float u = (y - f.root) / (f.nose - f.root);
    if (u < 0.0f || u > 1.0f) return 0.0f;
    const float m = f.widest;
    if (f.angular) {
        if (u <= m) return f.peduncle + (f.width - f.peduncle) * std::pow(u / m, 0.8f);
        return f.width * std::pow(1.0f - (u - m) / (1.0f - m), 0.75f);
    }
    if (u <= m)
        return f.peduncle + (f.width - f.peduncle) * std::pow(std::sin(0.5f * kPi * u / m), f.rise);
    // In float the cosine at the nose comes out slightly below 0 (about -4e-8), and pow of a
    // negative base with a fractional exponent is NaN; the max keeps the tip at 0.
    return f.width *
           std::pow(std::max(0.0f, std::cos(0.5f * kPi * (u - m) / (1.0f - m))), f.nose_round);
}

// The inverse of u in half_width: with a root at -0.2 and a nose at 0.4, u = 0.5 is y = 0.1.
float y_at(const FishLook& f, float u) {
    return f.root + (f.nose - f.root) * u;
}

// Outline from the right root corner up to the nose and down the left side. Only the right side is
// computed and then mirrored, so the two halves match. With `grow` above 0 the outline is pushed
// outwards, which draw_fish uses for the dark rim.
Points body_outline(const FishLook& f, float grow = 0.0f) {
    Points right;
    constexpr int kSteps = 30;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = static_cast<float>(i) / kSteps;
        // Half of the steps (s = 0.5) already reach u = 0.71, leaving the other half for the last
        // 29 % of the length, where the outline closes.
        const float u = std::sin(0.5f * kPi * s);  // denser towards the nose
        const float y = y_at(f, u);
        right.push_back({half_width(f, y), y});
    }
    // The tip must lie exactly on the axis, or the mirrored side would start at a different point;
    // it is then dropped from one side so that it does not appear twice.
    right.back().x = 0.0f;
    Points out = right;
    out.pop_back();
    Points left = mirrored(right);
    extend(out, left);
    out.pop_back();  // the root point of the left side closes onto the first one
    out.push_back({-f.peduncle, f.root});
    return grow > 0.0f ? grown(out, grow) : out;
}

// Left half of a tail, from the top centre (at the root) round to the bottom centre.
Points tail_half(const FishLook& f) {
    // The tail begins 0.06 inside the body and slightly wider than the peduncle, so no gap shows
    // at the joint; the body is drawn over it later.
    const float top = f.root + 0.06f;
    const float r = f.root;
    const float len = f.tail_len, span = f.tail_span;
    const float p = f.peduncle * 1.1f;
    Points h{{0.0f, top}, {-p, top}};
    switch (f.tail) {
        case Tail::Forked:
            // The tips reach the full length and the middle only 0.55 of it, so the fork is 0.45
            // of the tail deep.
            extend(h, bezier({-p, r}, {-span * 0.7f, r - len * 0.35f}, {-span, r - len}, 8));
            extend(h, bezier({-span, r - len}, {-span * 0.45f, r - len * 0.75f},
                             {0.0f, r - len * 0.55f}, 8));
            break;
        case Tail::Lunate:
            extend(h,
                   bezier({-p, r}, {-span * 0.9f, r - len * 0.25f}, {-span * 1.15f, r - len}, 8));
            // The notch ends at 0.38 of the length, which leaves a thinner crescent than the
            // forked tail.
            extend(h, bezier({-span * 1.15f, r - len}, {-span * 0.5f, r - len * 0.45f},
                             {0.0f, r - len * 0.38f}, 8));
            break;
        case Tail::Fan: {
            // Here the middle reaches further back than the corners (at 0.8 of the length), so the
            // edge bulges outwards instead of forking.
            extend(h, bezier({-p, r}, {-span * 0.8f, r - len * 0.3f}, {-span, r - len * 0.8f}, 6));
            // A scalloped edge: three lobes from the left corner to the middle.
            const glm::vec2 a{-span, r - len * 0.8f}, b{0.0f, r - len};
            for (int lobe = 0; lobe < 3; ++lobe) {
                const float t0 = static_cast<float>(lobe) / 3.0f,
                            t1 = static_cast<float>(lobe + 1) / 3.0f;
                const glm::vec2 s0 = glm::mix(a, b, t0), s1 = glm::mix(a, b, t1);
                // Only the control point is pushed out; a curve with one control point goes half
                // as far, so a lobe bulges backwards by about 0.018.
                const glm::vec2 mid = 0.5f * (s0 + s1) + glm::vec2(-0.012f, -0.035f);
                extend(h, bezier(s0, mid, s1, 4));
            }
            break;
        }
        case Tail::Veil: {
            extend(h, bezier({-p, r}, {-span * 0.9f, r - len * 0.15f},
                             {-span * 1.1f, r - len * 0.7f}, 8));
            const glm::vec2 a{-span * 1.1f, r - len * 0.7f}, b{0.0f, r - len * 0.92f};
            for (int wave = 0; wave < 4; ++wave) {
                const float t0 = static_cast<float>(wave) / 4.0f,
                            t1 = static_cast<float>(wave + 1) / 4.0f;
                const glm::vec2 s0 = glm::mix(a, b, t0), s1 = glm::mix(a, b, t1);
                // Alternate waves bow backwards and slightly forwards, which makes the trailing
                // edge ripple.
                const float dip = wave % 2 == 0 ? -0.07f : 0.015f;
                extend(h, bezier(s0, 0.5f * (s0 + s1) + glm::vec2(0.0f, dip), s1, 4));
            }
            break;
        }
        case Tail::Round:
            extend(h, bezier({-p, r}, {-span * 1.2f, r - len * 0.2f},
                             {-span * 0.9f, r - len * 0.75f}, 6));
            extend(h, bezier({-span * 0.9f, r - len * 0.75f}, {-span * 0.6f, r - len * 1.05f},
                             {0.0f, r - len}, 6));
            break;
        case Tail::Butterfly:
            // Two wide round lobes, a goldfish's double tail.
            extend(h,
                   bezier({-p, r}, {-span * 1.3f, r + 0.02f}, {-span * 1.05f, r - len * 0.7f}, 8));
            // The lobes are deepest away from the middle; the notch between them ends at 0.62 of
            // the length.
            extend(h, bezier({-span * 1.05f, r - len * 0.7f}, {-span * 0.9f, r - len * 1.05f},
                             {-span * 0.25f, r - len * 0.9f}, 6));
            extend(h, bezier({-span * 0.25f, r - len * 0.9f}, {-span * 0.05f, r - len * 0.75f},
                             {0.0f, r - len * 0.62f}, 4));
            break;
    }
    // The half ends on the axis; writing 0 removes any rounding left by the curve, because whole()
    // joins the mirrored half there.
    h.back().x = 0.0f;
    return h;
}

// Closes a half into a full outline. The half must start and end on the axis: both axis points
// would occur twice after mirroring, so one copy of each is dropped.
Points whole(const Points& half) {
    Points out = half;
    out.pop_back();
    Points right = mirrored(half);
    extend(out, right);
    out.pop_back();
    return out;
}

// Draws the grown shape in the outline colour first and the real one over it, which leaves a rim
// 0.016 wide. Fins, spikes and body get their rims in the same way.
void draw_tail(Sketch& s, const FishLook& f, const Rgba outline) {
    const Points half = tail_half(f);
    const Points shape = whole(half);
    s.fill(grown(shape, 0.016f), outline);
    const float bottom = f.root - f.tail_len;
    s.fill(shape, Paint::vertical(f.root, f.fin, bottom, f.fin_tip));
    // Rays from the root to the edge.
    const Rgba ray = with_alpha(shade(f.fin, -0.25f), 255);
    // Takes every third edge point, leaving out those next to the root and the last two near the
    // middle, where a ray and its mirror image would run together.
    for (std::size_t i = 3; i + 2 < half.size(); i += 3) {
        // A ray stops at 85 % of the way: for a root at y = -0.2 and an edge point (-0.2, -0.4) it
        // ends at (-0.17, -0.37) and starts at about (-0.026, -0.2).
        const glm::vec2 to = glm::mix(glm::vec2(0.0f, f.root), half[i], 0.85f);
        const glm::vec2 from{to.x * 0.15f, f.root};
        const Points line{from, to};
        s.stroke(line, 0.009f, ray);
        const Points other{{-from.x, from.y}, {-to.x, to.y}};
        s.stroke(other, 0.009f, ray);
    }
}

// One pectoral fin on the left side (mirrored for the right).
Points fin_left(const FishLook& f) {
    // The fin hangs at 62 % of the body length and 80 % of the half width, inside the body, so the
    // body drawn later hides its base. fin_size scales the fin but does not move this point.
    const float ya = y_at(f, 0.62f);
    const float xa = -half_width(f, ya) * 0.8f;
    const float k = f.fin_size;
    switch (f.fins) {
        case Fins::Small:
            return rotated(
                ellipse_points({xa - 0.06f * k, ya - 0.03f * k}, {0.075f * k, 0.035f * k}, 16),
                {xa, ya}, 0.55f);
        case Fins::Round:
            return rotated(
                ellipse_points({xa - 0.065f * k, ya - 0.02f * k}, {0.07f * k, 0.05f * k}, 18),
                {xa, ya}, 0.4f);
        case Fins::Frilly: {
            Points out;
            const glm::vec2 c{xa - 0.06f * k, ya - 0.03f * k};
            // Twenty points with radii alternating between 1 and 0.82 give ten frills round the
            // ellipse.
            for (int i = 0; i < 20; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / 20.0f;
                const float r = (i % 2 == 0 ? 1.0f : 0.82f);
                out.push_back(
                    c + glm::vec2(0.085f * k * r * std::cos(a), 0.055f * k * r * std::sin(a)));
            }
            return rotated(out, {xa, ya}, 0.5f);
        }
        case Fins::Long: {
            const Points spine = bezier({xa + 0.02f, ya}, {xa - 0.2f * k, ya - 0.02f},
                                        {xa - 0.17f * k, ya - 0.3f * k}, 14);
            std::vector<float> widths;
            for (std::size_t i = 0; i < spine.size(); ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(spine.size() - 1);
                // Tapers from 0.027 * fin_size + 0.006 at the base to 0.006 at the tip; the
                // constant keeps the end from shrinking to nothing. The ribbon needs one width for
                // each spine point.
                widths.push_back(0.045f * k * (1.0f - t) * (0.6f + 0.4f * std::sin(kPi * t)) +
                                 0.006f);
            }
            return ribbon(spine, widths);
        }
        case Fins::Swept:
            // The first and last corners have fixed offsets, so a larger fin_size lengthens the
            // blade while its base keeps its place and width.
            return {{xa + 0.03f, ya + 0.04f},         {xa - 0.07f * k, ya - 0.01f * k},
                    {xa - 0.19f * k, ya - 0.12f * k}, {xa - 0.16f * k, ya - 0.15f * k},
                    {xa - 0.05f * k, ya - 0.12f * k}, {xa + 0.02f, ya - 0.08f}};
        case Fins::Lion: {
            Points out{{xa + 0.03f, ya + 0.02f}};
            const int tips = 7;
            // Fifteen points from about 112 to 223 degrees: the even ones are eight tips at 0.27,
            // the odd ones seven notches at 0.2, both times fin_size.
            for (int i = 0; i <= 2 * tips; ++i) {
                const float a = kPi * (0.62f + 0.62f * static_cast<float>(i) / (2.0f * tips));
                const float r = (i % 2 == 0 ? 0.27f : 0.2f) * k;
                out.push_back(glm::vec2(xa, ya) + r * glm::vec2(std::cos(a), std::sin(a)));
            }
            out.push_back({xa + 0.03f, ya - 0.1f});
            return out;
        }
    }
    // Reached only by a value without a case above; the fin then has no points.
    return {};
}

void draw_fins(Sketch& s, const FishLook& f, const Rgba outline) {
    // Only the left fin is built; the right one is its mirror image, so a new fin shape needs no
    // code for the other side.
    const Points left = fin_left(f);
    const Points right = mirrored(left);
    const float ya = y_at(f, 0.62f);
    const float xa = half_width(f, ya);
    for (const Points* fin : {&left, &right}) {
        s.fill(grown(*fin, 0.013f), outline);
        const float side = fin == &left ? -1.0f : 1.0f;
        // The gradient is centred on the flank of this fin's own side, so both fins shade from the
        // base colour to the tip colour outwards. At fin_size 1 its radius is 0.25.
        s.fill(*fin, Paint::radial({side * xa, ya}, 0.2f * f.fin_size + 0.05f, f.fin, f.fin_tip));
    }
    if (f.fins == Fins::Lion) {
        // Striped spines across the fan.
        for (const float side : {-1.0f, 1.0f}) {
            for (int i = 0; i <= 7; ++i) {
                const float a = kPi * (0.62f + 0.62f * static_cast<float>(i) / 7.0f);
                const glm::vec2 d(side * std::cos(a), std::sin(a));
                const glm::vec2 base(side * xa * 0.8f, ya);
                for (int seg = 0; seg < 3; ++seg) {
                    const Points line{
                        base + d * (0.05f + 0.075f * static_cast<float>(seg)) * f.fin_size,
                        base + d * (0.09f + 0.075f * static_cast<float>(seg)) * f.fin_size};
                    s.stroke(line, 0.012f, seg % 2 == 0 ? f.mark : shade(f.fin_tip, 0.5f));
                }
            }
        }
    }
}

// A band across the body between y0 and y1, bowed forward by `bow` in the middle.
Points body_band(const FishLook& f, float y0, float y1, float bow, float inset = 0.985f) {
    // Goes round the band in one direction: along y0 from left to right, up the right flank, back
    // along y1 and down the left flank, 28 points in all. The three points on each flank let the
    // ends follow the body's curve. `inset` keeps the band just inside the outline; a negative
    // `bow` bends it backwards.
    Points out;
    constexpr int kN = 10;
    auto edge = [&](float yb, float t) {
        // t runs from -1 to 1 across the body: the flanks stay at yb and the middle moves by the
        // full bow. The width is taken at the shifted height so that the point fits the body
        // there.
        const float y = yb + bow * (1.0f - t * t);
        return glm::vec2(t * half_width(f, y) * inset, y);
    };
    for (int i = 0; i <= kN; ++i)
        out.push_back(edge(y0, -1.0f + 2.0f * static_cast<float>(i) / kN));
    for (int i = 1; i < 4; ++i) {
        const float y = y0 + (y1 - y0) * static_cast<float>(i) / 4.0f;
        out.push_back({half_width(f, y) * inset, y});
    }
    for (int i = kN; i >= 0; --i)
        out.push_back(edge(y1, -1.0f + 2.0f * static_cast<float>(i) / kN));
    for (int i = 3; i > 0; --i) {
        const float y = y0 + (y1 - y0) * static_cast<float>(i) / 4.0f;
        out.push_back({-half_width(f, y) * inset, y});
    }
    return out;
}

void draw_band(Sketch& s, const FishLook& f, float y0, float y1, float bow, Rgba color) {
    // An edge colour with alpha 0 means no edge. Otherwise a band that extends 0.014 further to
    // the front and the back goes underneath and shows as a rim.
    if (f.mark_edge.a > 0) {
        s.fill(body_band(f, y0 - 0.014f, y1 + 0.014f, bow, 0.99f), f.mark_edge);
    }
    s.fill(body_band(f, y0, y1, bow), color);
}

void draw_pattern(Sketch& s, const FishLook& f) {
    const float len = f.nose - f.root;
    switch (f.pattern) {
        case Pattern::None:
            break;
        case Pattern::Bands:
            for (int i = 0; i < f.marks; ++i) {
                // Spreads the marks evenly from u = 0.18 to 0.76; three of them sit at 0.18, 0.47
                // and 0.76. The max avoids a division by zero for a single mark, which lands at
                // 0.18.
                const float u = 0.18f + 0.58f * static_cast<float>(i) /
                                            static_cast<float>(std::max(1, f.marks - 1));
                const float y = y_at(f, u);
                draw_band(s, f, y - 0.035f, y + 0.035f, 0.035f, f.mark);
            }
            break;
        case Pattern::ThinBands:
            for (int i = 0; i < f.marks; ++i) {
                // Same spacing rule with finer bands over more of the body: five marks give 0.08,
                // 0.265, 0.45, 0.635 and 0.82.
                const float u = 0.08f + 0.74f * static_cast<float>(i) /
                                            static_cast<float>(std::max(1, f.marks - 1));
                const float y = y_at(f, u);
                draw_band(s, f, y - 0.014f, y + 0.014f, 0.03f, f.mark);
            }
            break;
        case Pattern::EyeBand: {
            // Measured from the nose and not by u, to stay close to draw_eyes, which puts the eyes
            // at nose - 0.12 - 0.4 * eye (0.14 behind the nose for an eye of 0.05).
            const float ye = f.nose - 0.13f;
            draw_band(s, f, ye - 0.03f, ye + 0.03f, 0.02f, f.mark);
            const float yt = y_at(f, 0.12f);
            // The band near the tail bows backwards, opposite to the one at the eyes.
            draw_band(s, f, yt - 0.03f, yt + 0.03f, -0.015f, f.mark);
            // A few chevrons between them.
            for (int i = 0; i < 2; ++i) {
                const float y = y_at(f, 0.38f + 0.17f * static_cast<float>(i));
                // The bow of 0.06 is over three times the band's thickness of 0.018, which turns
                // it into a chevron.
                draw_band(s, f, y - 0.009f, y + 0.009f, 0.06f, shade(f.body, -0.3f));
            }
            break;
        }
        case Pattern::BackStripe: {
            Points spine;
            std::vector<float> widths;
            for (int i = 0; i <= 16; ++i) {
                const float y = y_at(f, 0.02f + 0.86f * static_cast<float>(i) / 16.0f);
                spine.push_back({0.0f, y});
                // A share of the body's half width, so the stripe narrows with the body; the 0.004
                // keeps it from vanishing at thin places.
                widths.push_back(half_width(f, y) * 0.3f + 0.004f);
            }
            s.fill(ribbon(spine, widths), f.mark);
            // Thin side lines.
            for (const float side : {-1.0f, 1.0f}) {
                Points line;
                for (int i = 0; i <= 12; ++i) {
                    const float y = y_at(f, 0.08f + 0.7f * static_cast<float>(i) / 12.0f);
                    line.push_back({side * half_width(f, y) * 0.68f, y});
                }
                s.stroke(line, 0.012f, shade(f.mark, 0.35f));
            }
            break;
        }
        case Pattern::Spots:
        case Pattern::Freckles:
        case Pattern::Bubbles: {
            // Seeded from the look, so a fish gets the same marks in both tail frames, the icon
            // and the preview, which are drawn separately. The number and order of the random
            // draws below shape the pattern: changing them moves the marks.
            Scatter rng(f.seed);
            const bool big = f.pattern != Pattern::Freckles;
            int placed = 0;
            // The cap on tries ends the loop on a body too narrow for its marks; fewer than
            // `marks` are then drawn. Marks are not tested against one another, so they may
            // overlap.
            for (int tries = 0; tries < 400 && placed < f.marks; ++tries) {
                const float r = big ? rng.range(0.022f, 0.04f) : rng.range(0.009f, 0.015f);
                const float y = y_at(f, rng.range(0.05f, 0.78f));
                const float w = half_width(f, y);
                const float x = rng.range(-w, w);
                // The whole circle must fit within 86 % of the half width: at a half width of 0.2
                // and r = 0.03, x may reach 0.142.
                if (std::abs(x) + r > w * 0.86f) continue;
                if (std::abs(y - (f.nose - 0.13f)) < 0.06f) continue;  // keep the eyes clear
                if (f.pattern == Pattern::Bubbles) {
                    // A white disc with the mark colour over 72 % of its radius leaves a white
                    // ring; the small dot on top is the highlight.
                    s.circle({x, y}, r, with_alpha(rgb(0xffffff), 255), 16);
                    s.circle({x, y}, r * 0.72f, f.mark, 16);
                    s.circle({x - r * 0.3f, y + r * 0.3f}, r * 0.25f, rgb(0xffffff), 8);
                } else {
                    s.circle({x, y}, r, f.mark, big ? 16 : 10);
                }
                ++placed;
            }
            break;
        }
    }
    (void)len;
}

void draw_eyes(Sketch& s, const FishLook& f, Rgba outline) {
    // Larger eyes sit further back, which keeps them clear of the snout.
    const float ye = f.nose - 0.12f - f.eye * 0.4f;
    const float xe = half_width(f, ye) * 0.8f;
    const float e = f.eye;
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec2 c{side * xe, ye};
        s.circle(c, e * 1.22f, outline, 20);
        s.circle(c, e,
                 Paint::radial(c + glm::vec2(-0.2f * e, 0.3f * e), e * 1.2f, rgb(0xffffff),
                               rgb(0xd8e4ec)),
                 20);
        // Shifted outwards and forwards by 0.23 e in all; with the larger radius of 0.62 e the
        // pupil reaches 0.85 e and stays inside the white.
        const glm::vec2 pupil = c + glm::vec2(side * 0.12f * e, 0.2f * e);
        s.circle(pupil, e * (f.angry ? 0.45f : 0.62f), rgb(0x141822), 16);
        // The glint has the same offset in both eyes instead of a mirrored one, as if the light
        // came from one side.
        s.circle(pupil + glm::vec2(-0.25f * e, 0.25f * e), e * 0.22f, rgb(0xffffff), 10);
        if (f.angry) {
            // A heavy brow slanting down towards the snout.
            const Points brow{c + glm::vec2(-side * 1.3f * e, 0.95f * e),
                              c + glm::vec2(side * 1.2f * e, 0.35f * e),
                              c + glm::vec2(side * 1.25f * e, 0.95f * e),
                              c + glm::vec2(-side * 1.1f * e, 1.55f * e)};
            s.fill(brow, outline);
        }
    }
}

void draw_jaws(Sketch& s, const FishLook& f, Rgba outline) {
    // A fish with a lure gets a wider mouth nearer the nose, with more and longer teeth; the
    // second value of each choice is for the other jaws.
    const float ym = f.nose - (f.lure ? 0.07f : 0.1f);
    const float w = half_width(f, ym) * (f.lure ? 0.95f : 0.85f);
    const float h = f.lure ? 0.06f : 0.05f;
    const Points mouth = ellipse_points({0.0f, ym}, {w, h}, 28);
    s.fill(grown(mouth, 0.01f), outline);
    s.fill(mouth, Paint::radial({0.0f, ym}, w, rgb(0x3a0010), rgb(0x8a1530)));
    // Teeth along both lips, pointing into the mouth.
    const int teeth = f.lure ? 9 : 7;
    for (int i = 0; i < teeth; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(teeth);
        // The angle stays between 0.1 and 0.9 pi, which keeps the teeth out of the mouth's
        // corners; a row of seven starts at 0.157 pi.
        const float a = kPi * (0.1f + 0.8f * t);
        // Teeth grow towards the middle of the row: with seven, the outermost is about 0.020 long
        // and the middle one 0.026.
        const float tooth = (f.lure ? 0.03f : 0.026f) * (0.7f + 0.3f * std::sin(kPi * t));
        for (const float lip : {1.0f, -1.0f}) {
            const glm::vec2 base{w * std::cos(a), ym + lip * h * std::sin(a)};
            const float half = 0.4f * tooth;
            // `lip` is 1 for the front lip and -1 for the rear one, and the tip points the
            // opposite way. In the middle the rows end 0.024 from the centre line (0.012 with a
            // lure), so they do not meet.
            const Points tri{{base.x - half, base.y},
                             {base.x + half, base.y},
                             {base.x, base.y - lip * tooth * (f.lure ? 1.6f : 1.0f)}};
            s.fill(tri, rgb(0xfffbea));
        }
    }
}

// Paints from the bottom layer to the top, later steps covering earlier ones: tail, stalk, fins
// and spikes go first so that the body hides their bases, then come pattern, back, mouth, eyes and
// shine, with the lure's bulb last. Moving a step changes what shows.
void draw_fish(Sketch& s, const FishLook& f) {
    const Rgba outline = shade(f.body, -0.62f);
    draw_tail(s, f, outline);
    if (f.lure) {
        // The stalk grows from the forehead forward over the mouth.
        const float yb = f.nose - 0.16f;
        // The stalk ends at the same point as `bulb` further down; the two must be moved together.
        const Points stalk =
            bezier({0.0f, yb}, {0.1f, f.nose + 0.06f}, {-0.03f, f.nose + 0.095f}, 12);
        s.stroke(stalk, 0.03f, outline);
        s.stroke(stalk, 0.016f, shade(f.body, 0.3f));
    }
    draw_fins(s, f, outline);
    if (f.spikes) {
        const Points body = body_outline(f);
        for (std::size_t i = 2; i + 2 < body.size(); i += 3) {
            const glm::vec2 p = body[i];
            // Points roughly outwards: it is the direction from the widest place on the axis, with
            // the lengthwise part cut to 0.6 so that spikes lean more to the sides. It is not the
            // outline's exact normal.
            const glm::vec2 n = glm::normalize(glm::vec2(p.x, (p.y - y_at(f, f.widest)) * 0.6f));
            const glm::vec2 t(-n.y, n.x);
            // The base sits on the outline and the tip 0.065 outside it; the body drawn next
            // covers the inner edge.
            const Points spike{p - t * 0.02f, p + n * 0.065f, p + t * 0.02f};
            s.fill(grown(spike, 0.008f), outline);
            s.fill(spike, Paint::vertical(p.y - 0.05f, f.fin, p.y + 0.05f, f.mark));
        }
    }
    const Points body = body_outline(f);
    s.fill(body_outline(f, 0.018f), outline);
    const glm::vec2 centre{0.0f, y_at(f, f.widest)};
    // The fan spreads from the widest place on the axis, so the outline must be reachable from
    // there in straight lines that stay inside the body. The bright centre of the gradient is
    // moved left and forward, towards the shine added later.
    s.fill_fan(centre, body,
               Paint::radial(centre + glm::vec2(-0.03f, 0.04f), (f.nose - f.root) * 0.62f, f.light,
                             f.body),
               3);
    draw_pattern(s, f);
    // Crest, dorsal fin and plain spine line exclude one another, in this order of preference. A
    // back stripe also suppresses the spine line, since it already covers the middle.
    if (f.crest) {
        // A row of small spikes along the spine, like a crown.
        for (int i = 0; i < 5; ++i) {
            // The five spikes stand at u = 0.22, 0.35, 0.48, 0.61 and 0.74.
            const float y = y_at(f, 0.22f + 0.13f * static_cast<float>(i));
            const Points spike{{-0.022f, y - 0.02f}, {0.0f, y + 0.05f}, {0.022f, y - 0.02f}};
            s.fill(grown(spike, 0.01f), outline);
            s.fill(spike, Paint::vertical(y - 0.02f, rgb(0xffb020), y + 0.05f, rgb(0xfff2a0)));
        }
    } else if (f.dorsal) {
        const float y0 = y_at(f, 0.2f), y1 = y_at(f, 0.62f);
        // The front point lies on the axis and the rear ones mostly to its right, so the blade
        // appears to lean to one side.
        const Points blade{
            {0.0f, y1}, {0.03f, y0 + 0.08f}, {0.008f, y0 - 0.06f}, {-0.012f, y0 + 0.02f}};
        s.fill(grown(blade, 0.01f), outline);
        s.fill(blade, Paint::vertical(y0, shade(f.body, -0.3f), y1, shade(f.body, 0.1f)));
    } else if (f.pattern != Pattern::BackStripe) {
        // The spine seen from above.
        Points spine;
        for (int i = 0; i <= 8; ++i)
            spine.push_back({0.0f, y_at(f, 0.05f + 0.62f * static_cast<float>(i) / 8.0f)});
        s.stroke(spine, 0.01f, with_alpha(shade(f.body, -0.22f), 255));
    }
    // Jaws take precedence over a smile, and a fish with a lure gets no gill slits.
    if (f.jaws) {
        draw_jaws(s, f, outline);
        if (!f.lure) {
            // Gill slits behind the eyes.
            for (const float side : {-1.0f, 1.0f}) {
                for (int g = 0; g < 3; ++g) {
                    const float y = f.nose - 0.22f - 0.035f * static_cast<float>(g);
                    const float w = half_width(f, y);
                    // A slit runs from 55 to 90 % of the half width and slants back towards the
                    // flank.
                    const Points slit{{side * w * 0.55f, y + 0.012f}, {side * w * 0.9f, y - 0.01f}};
                    s.stroke(slit, 0.009f, outline);
                }
            }
        }
    } else if (f.smile) {
        const float ym = f.nose - 0.035f;
        const float w = half_width(f, ym) * 0.55f;
        // The control point lies 0.034 behind the ends, so the middle of the curve sags by half of
        // that, 0.017.
        const Points smile = bezier({-w, ym + 0.004f}, {0.0f, ym - 0.03f}, {w, ym + 0.004f}, 8);
        s.stroke(smile, 0.011f, outline);
    }
    draw_eyes(s, f, outline);
    // A soft shine on the shoulder.
    const float yh = y_at(f, f.widest + 0.12f);
    // Drawn only on the left, a little in front of the widest part, and translucent (70 of 255),
    // so the pattern shows through.
    s.ellipse({-half_width(f, yh) * 0.45f, yh}, {f.width * 0.2f, (f.nose - f.root) * 0.1f},
              with_alpha(rgb(0xffffff), 70), 16);
    if (f.lure) {
        const glm::vec2 bulb{-0.03f, f.nose + 0.095f};
        // The glow fades to alpha 0 at its own radius, so the disc shows no edge.
        s.circle(bulb, 0.085f, Paint::radial(bulb, 0.085f, rgb(0xfff7a0, 190), rgb(0xfff7a0, 0)),
                 28);
        s.circle(bulb, 0.045f, outline, 18);
        s.circle(
            bulb, 0.037f,
            Paint::radial(bulb + glm::vec2(-0.01f, 0.01f), 0.04f, rgb(0xffffff), rgb(0xd8f050)),
            18);
    }
}

// ---- placing a fish in a picture

// The tail swings to one side: points behind the pivot move sideways, more so the further back.
glm::vec2 bend(glm::vec2 p, float amount) {
    // Points from y = 0.12 forward stay put, so the head is the same in both frames. q grows from
    // 0 there to 1 at the tail tip (y = -0.5), and squaring it lets the bend begin smoothly: with
    // an amount of 0.13, y = -0.19 gives q = 0.5 and a shift of 0.0325.
    constexpr float kPivot = 0.12f;
    if (p.y >= kPivot) return p;
    const float q = (kPivot - p.y) / (kPivot + 0.5f);
    return {p.x + amount * q * q, p.y + 0.0f};
}

// The callers of warp_for fill this by position, so the order of the fields matters.
struct Placement {
    float px_per_unit;  // picture pixels per fish unit
    float turn = 0.0f;  // radians, counter-clockwise (-pi/2: head to the right)
    // In picture pixels from the picture's centre, added after turning and scaling.
    glm::vec2 offset{0.0f};
    // Sideways shift of the tail tip in fish units; the sign picks the side.
    float bend = 0.0f;
};

Sketch::Warp warp_for(const Placement& p) {
    const float c = std::cos(p.turn), s = std::sin(p.turn);
    // Bends in the fish's own frame first, then turns, scales and moves; bending after the turn
    // would shift a sideways fish along its length. For a turn of -pi/2 the nose (0, 0.42) becomes
    // (0.42, 0) before scaling and so points right. `p` is captured by value because callers pass
    // a temporary.
    return [p, c, s](glm::vec2 q) {
        const glm::vec2 b = bend(q, p.bend);
        return p.offset + p.px_per_unit * glm::vec2(c * b.x - s * b.y, s * b.x + c * b.y);
    };
}

// Upright fish centred in its box. At 112 pixels per fish unit the nose (0.42) lies 47 pixels
// above the centre and the tail tip (-0.5) 56 below, inside a box 128 high. The box divided by
// pixels_per_world_unit is the size in the world: 128 / 128 = 1 unit.
fb::PictureRef fish_in_box(const FishLook& look, std::string name, glm::vec2 box_px,
                           float pixels_per_world_unit, float px_per_fish_unit, float bend_amount) {
    // The look is captured by value because the drawing may run after this function has returned.
    return drawn_picture(
        std::move(name), box_px, pixels_per_world_unit,
        [look, px_per_fish_unit, bend_amount](Sketch& s) {
            s.set_warp(warp_for(Placement{px_per_fish_unit, 0.0f, {0.0f, 0.0f}, bend_amount}));
            draw_fish(s, look);
        });
}

// A square shop icon: a framed tile with the fish swimming to the right.
fb::PictureRef playable_icon_picture(const FishLook& look, std::string name) {
    constexpr float kSize = 200.0f;
    return drawn_picture(std::move(name), {kSize, kSize}, 100.0f, [look](Sketch& s) {
        const float h = kSize / 2.0f;
        // Until the warp is set, coordinates are picture pixels with the origin in the middle of
        // the tile.
        s.rounded_rect({-h, -h}, {h, h}, 34.0f, rgb(0x0d3a66));
        s.rounded_rect({-h + 6, -h + 6}, {h - 6, h - 6}, 29.0f,
                       Paint::radial({-20.0f, 30.0f}, 150.0f, rgb(0x5fd0f0), rgb(0x1a64a8)));
        // Light from above and a few bubbles.
        s.ellipse({0.0f, 58.0f}, {70.0f, 26.0f}, with_alpha(rgb(0xffffff), 40), 24);
        s.circle({-62.0f, 52.0f}, 8.0f, with_alpha(rgb(0xffffff), 90), 14);
        s.circle({-48.0f, 70.0f}, 5.0f, with_alpha(rgb(0xffffff), 90), 12);
        // A quarter turn plus 0.18 rad (about 10 degrees) points the head right and slightly down.
        // A length of 0.92 fish units at 158 pixels each takes about 145 of the tile's 200 pixels.
        s.set_warp(warp_for(Placement{158.0f, -0.5f * kPi - 0.18f, {4.0f, -4.0f}, 0.05f}));
        draw_fish(s, look);
        // The rim is given in picture pixels, so the warp must go first; otherwise the frame would
        // be scaled and turned like the fish.
        s.clear_warp();
        // The frame's rim.
        const Points rim = fb::rounded_rect_outline({-h + 3, -h + 3}, {h - 3, h - 3}, 31.0f, 6);
        s.stroke(rim, 5.0f, rgb(0xbfe8ff), true);
    });
}

// The large shop preview: the fish sideways over a soft shadow.
fb::PictureRef playable_preview_picture(const FishLook& look, std::string name) {
    return drawn_picture(std::move(name), {640.0f, 480.0f}, 100.0f, [look](Sketch& s) {
        s.ellipse({0.0f, -200.0f}, {220.0f, 26.0f},
                  Paint::radial({0.0f, -200.0f}, 220.0f, rgb(0x002040, 90), rgb(0x002040, 0)), 32);
        // The shadow is drawn before the warp is set, so it stays level below the fish. The fish
        // itself spans about 0.92 * 520 = 478 of the 640 pixels.
        s.set_warp(warp_for(Placement{520.0f, -0.5f * kPi, {-10.0f, 10.0f}, 0.05f}));
        draw_fish(s, look);
    });
}

}  // namespace

namespace detail {

// Appends two frames per fish, equal but for the sign of the bend, under the names the builders in
// art.cpp give, so later look-ups by those builders find them. Playable fish also get an icon and
// a preview.
void make_fish_pictures(Pictures& out) {
    // Ordinary fish: 0.75 x 1 world units at scale 1.
    for (int kind = 0; kind < kFishKindCount; ++kind) {
        const FishLook& look = kFishKinds[kind].look;
        for (const bool second : {false, true})
            out.push_back(fish_in_box(look, fish_picture(kind, second), {96.0f, 128.0f}, 128.0f,
                                      112.0f, second ? -0.13f : 0.13f));
    }
    // Bosses: 14.4 x 17.6 world units at scale 1 (about 3.5 long at their spawn scale 0.2).
    for (int boss = 0; boss < static_cast<int>(std::size(kBossLooks)); ++boss) {
        // The same index selects the look here and the name in boss_picture, so kBossLooks and
        // kBossNames must agree in order and length.
        const FishLook& look = kBossLooks[boss];
        for (const bool second : {false, true})
            out.push_back(fish_in_box(look, boss_picture(boss, second), {144.0f, 176.0f}, 10.0f,
                                      150.0f, second ? -0.11f : 0.11f));
    }
    // Playable fish: 6.75 x 9 world units at scale 1 (0.9 long at the spawn scale 0.1).
    for (int index = 0; index < static_cast<int>(std::size(kPlayableLooks)); ++index) {
        // Paired by index with kPlayableNames in the same way. At 128 / 9 pixels per world unit
        // the 96 x 128 box is 6.75 x 9 units.
        const FishLook& look = kPlayableLooks[index];
        for (const bool second : {false, true})
            out.push_back(fish_in_box(look, playable_picture(index, second), {96.0f, 128.0f},
                                      128.0f / 9.0f, 112.0f, second ? -0.13f : 0.13f));
        out.push_back(playable_icon_picture(look, playable_icon(index)));
        out.push_back(playable_preview_picture(look, playable_preview(index)));
    }
}

}  // namespace detail

// Takes the colours from the looks the pictures are drawn with, so a changed look changes both.
// Names are compared exactly, case included, and fish kinds are searched before bosses.
FishColors fish_colors(std::string_view fish_name) {
    for (const FishKind& kind : kFishKinds)
        if (fish_name == kind.name) return {kind.look.body, kind.look.light};
    for (std::size_t boss = 0; boss < std::size(kBossLooks); ++boss)
        if (fish_name == kBossNames[boss]) return {kBossLooks[boss].body, kBossLooks[boss].light};
    return {rgb(0x8898a8), rgb(0xd0dce8)};
}

}  // namespace game::art
