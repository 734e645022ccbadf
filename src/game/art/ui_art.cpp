// The interface pieces: round icon buttons (sound, settings, shop), the selection frame, the
// lock, the coin, the advertisement badge, the joystick, the boss pointer, the star, the
// tutorial hand and the logo. Sizes are in canvas units (one per pixel at 1920 x 1080); the
// boss pointer is drawn in the world, 0.6 x 0.8 units.

#include <cmath>
#include <numbers>

#include "game/art/art.h"
#include "game/art/art_parts.h"
#include "game/art/sketch.h"

namespace game::art::detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Pixels per unit for the pictures here except the boss pointer, which passes 160. At 100, a
// 144-pixel button picture spans 1.44 units.
constexpr float kUiPpu = 100.0f;
using fb::Paint;
using fb::rgb;
using fb::Rgba;

// Dark outline colour of the lock and the logo. The joystick's outer ring repeats the same value
// with its own alpha, so change both together.
const Rgba kInk = rgb(0x0b2d55);

// ---- letters drawn as strokes, in em units (cap height 1, baseline 0)

struct Glyph {
    // Each entry is one pen line, with x to the right and y up from the baseline. word() scales
    // the points by the em size and strokes them one by one.
    std::vector<Points> strokes;
    // Centres only: word() derives a dot's radius from the stroke width, so dots grow with the
    // weight of the lettering.
    std::vector<glm::vec2> dots;
    // Distance in em from this letter's origin to the next one's, before the caller's spacing is
    // added.
    float advance;
};

// Builds the shape afresh on each call. Only the letters of "Finbite" and "AD" are covered, and
// case matters; another character has no strokes and takes 0.5 em, so it leaves a gap instead of
// failing. A new word needs its letters added here first.
Glyph glyph(char c) {
    switch (c) {
        case 'F':
            return {{{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.56f, 1.0f}}, {{0.0f, 0.53f}, {0.44f, 0.53f}}},
                    {},
                    0.64f};
        case 'i':
            return {{{{0.0f, 0.0f}, {0.0f, 0.6f}}}, {{0.0f, 0.92f}}, 0.26f};
        case 'n': {
            // The arch climbs the stem to 0.36, follows a half circle of radius 0.24 from the left
            // side over the top at 0.6, the height of the i's stem, and comes down at x = 0.48 to
            // the baseline.
            Points arch{{0.0f, 0.0f}, {0.0f, 0.36f}};
            extend(arch, arc_points({0.24f, 0.36f}, {0.24f, 0.24f}, kPi, 0.0f, 10));
            arch.push_back({0.48f, 0.0f});
            return {{{{0.0f, 0.0f}, {0.0f, 0.6f}}, arch}, {}, 0.66f};
        }
        // The bowl is the one stroke that word() joins end to end. It is recognised by having more
        // than 20 points, so keep the 24 here above that limit.
        case 'b':
            return {
                {{{0.0f, 0.0f}, {0.0f, 1.0f}}, ellipse_points({0.27f, 0.3f}, {0.27f, 0.3f}, 24)},
                {},
                0.72f};
        case 't': {
            // The hook continues from the stem's foot at (0.1, 0.18), passes the lowest point at
            // (0.28, 0) and stops a little beyond it, at about (0.34, 0.01).
            Points stem{{0.1f, 0.9f}, {0.1f, 0.18f}};
            extend(stem, arc_points({0.28f, 0.18f}, {0.18f, 0.18f}, kPi, 1.6f * kPi, 6));
            return {{stem, {{-0.04f, 0.6f}, {0.36f, 0.6f}}}, {}, 0.5f};
        }
        case 'e': {
            // One line draws the whole letter: the bar from left to right, then anticlockwise from
            // the bar's right end over the top and round the bottom. Stopping at 1.78 pi instead
            // of 2 pi leaves the mouth open. This stroke also has more than 20 points, which is
            // why word() checks the letter as well as the count.
            Points bowl{{0.02f, 0.3f}, {0.58f, 0.3f}};
            extend(bowl, arc_points({0.3f, 0.3f}, {0.28f, 0.3f}, 0.0f, 1.78f * kPi, 22));
            return {{bowl}, {}, 0.74f};
        }
        case 'A':
            return {
                {{{0.0f, 0.0f}, {0.34f, 1.0f}, {0.68f, 0.0f}}, {{0.15f, 0.38f}, {0.53f, 0.38f}}},
                {},
                0.82f};
        case 'D': {
            // The arc runs clockwise from the top at (0.22, 1) through (0.64, 0.5) to the
            // baseline. The first point is added again at the end, since word() treats this stroke
            // as open.
            Points d{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.22f, 1.0f}};
            extend(d, arc_points({0.22f, 0.5f}, {0.42f, 0.5f}, 0.5f * kPi, -0.5f * kPi, 14));
            d.push_back({0.0f, 0.0f});
            return {{d}, {}, 0.8f};
        }
        default:
            return {{}, {}, 0.5f};
    }
}

// Width of a word in em.
float word_width(std::string_view text, float spacing) {
    float w = 0.0f;
    for (char c : text) w += glyph(c).advance + spacing;
    // The loop adds spacing after the last letter too, so one is taken off. "Finbite" at 0.16
    // gives 3.78 of advances plus 7 x 0.16, less 0.16, which is 4.74 em. An empty text would give
    // minus one spacing.
    return w - spacing;
}

// Draws a word with its baseline's left end at `origin`; `layer` 0 draws the outline pass,
// 1 the fill. Each letter bobs by `bounce` em and leans a little, for a playful title.
void word(Sketch& s, std::string_view text, glm::vec2 origin, float em, float width,
          const Paint& paint, float spacing, float bounce, int layer, float extra) {
    // The pen position is kept in em and scaled only when a letter's base is worked out, so it
    // adds up exactly as in word_width().
    float x = 0.0f;
    int index = 0;
    for (char c : text) {
        const Glyph g = glyph(c);
        // Lift and lean depend on the letter's index and not on the layer. Passes that must lie on
        // top of each other therefore need the same em, spacing and bounce. With a bounce of 0.06
        // the second letter rises 0.06 x sin(1.3), about 0.058 em, or 10 units at em 170.
        const float lift = bounce * std::sin(1.3f * static_cast<float>(index));
        // Without bounce the lean is zero as well, so plain text such as the badge's stands
        // straight.
        const float lean =
            bounce > 0.0f ? 0.06f * std::sin(2.1f * static_cast<float>(index) + 0.5f) : 0.0f;
        const glm::vec2 base = origin + em * glm::vec2(x, lift);
        auto place = [&](glm::vec2 p) { return base + em * p; };
        const float w = width + extra;
        for (const Points& st : g.strokes) {
            // Letters turn about a point on their baseline 0.3 em to the right of their origin,
            // near the middle of a typical letter, so leaning hardly shifts them sideways.
            Points pts = rotated(transformed(st, place), base + glm::vec2(em * 0.3f, 0.0f), lean);
            // Both tests are needed: the b's stem is short and must stay open, while the e has
            // enough points to pass the count alone.
            const bool closed = st.size() > 20 && c == 'b';
            s.stroke(pts, w, paint, closed);
            if (!closed) {
                // Discs of half the stroke width round off the two ends; a closed stroke has no
                // ends to round.
                s.circle(pts.front(), 0.5f * w, paint, 16);
                s.circle(pts.back(), 0.5f * w, paint, 16);
            }
        }
        for (glm::vec2 d : g.dots) {
            const Points one = rotated(Points{place(d)}, base + glm::vec2(em * 0.3f, 0.0f), lean);
            // The layer changes only the dots. The outline dot grows by half of `extra`, just as a
            // stroke's half width does: with width 42 and extra 22 it is 37 against a fill of 26,
            // leaving the same 11-unit rim as on the strokes.
            if (layer == 0) {
                s.circle(one[0], 0.62f * width + 0.5f * extra, paint, 24);
            } else {
                // The dot of an i is a bubble.
                s.circle(one[0], 0.62f * width,
                         Paint::radial(one[0] + glm::vec2(-0.2f * width, 0.2f * width),
                                       0.8f * width, rgb(0xffffff), rgb(0x7fdcff)),
                         24);
                // A small highlight up and to the left of the centre, on the side where the
                // bubble's gradient is also lightest.
                s.circle(one[0] + glm::vec2(-0.22f * width, 0.22f * width), 0.16f * width,
                         rgb(0xffffff), 12);
            }
        }
        x += g.advance + spacing;
        ++index;
    }
}

// ---- shared pieces

// A ring along a rounded rectangle: translucent colours stay even.
void frame_ring(Sketch& s, glm::vec2 min, glm::vec2 max, float radius, float thickness,
                const Paint& paint) {
    // Both outlines use the same number of corner steps, so point i of one faces point i of the
    // other and the two can be joined into a strip.
    const Points outer = fb::rounded_rect_outline(min, max, radius, 8);
    // The inner radius shrinks by the thickness to keep the band even round the corners, but is
    // held at 1 or more, so a band thicker than the radius doesn't ask for a negative one.
    const Points inner = fb::rounded_rect_outline(min + thickness, max - thickness,
                                                  std::max(1.0f, radius - thickness), 8);
    fb::PictureMesh mesh;
    const std::size_t n = std::min(outer.size(), inner.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Vertices go in pairs: 2i is on the outer edge and 2i + 1 on the inner. The index loop
        // below relies on this order.
        mesh.vertices.push_back({outer[i], paint.at(outer[i])});
        mesh.vertices.push_back({inner[i], paint.at(inner[i])});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // The last pair joins back to the first. With no points the loop body doesn't run, so
        // there is no remainder by zero.
        const std::uint32_t j = static_cast<std::uint32_t>((i + 1) % n);
        // Two triangles make the piece between pairs i and j: outer i, outer j, inner j, then
        // outer i, inner j, inner i. They share an edge but don't overlap, so a translucent paint
        // isn't laid twice.
        mesh.indices.insert(mesh.indices.end(),
                            {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1});
    }
    s.append(mesh);
}

// A 120-pixel button in a 144-pixel picture: where a button takes its picture's size (the
// sound button), the margin makes a thumb-sized target.
constexpr glm::vec2 kButtonPx{144.0f, 144.0f};

// A round button face of radius 60, drawn into a kButtonPx picture.
void round_button(Sketch& s, Rgba face) {
    // Drawn from back to front: shadow, pale rim, coloured face, gloss. The shadow reaches 63.5
    // below the centre, inside the picture's 72, and the face's radius of 52 leaves 8 units of rim
    // showing.
    s.circle({0.0f, -4.0f}, 59.5f, rgb(0x000000, 70), 48);
    s.circle({0.0f, 0.0f}, 60.0f, Paint::vertical(60.0f, rgb(0xffffff), -60.0f, rgb(0xc8dcea)), 48);
    s.circle({0.0f, 0.0f}, 52.0f,
             Paint::radial({-10.0f, 18.0f}, 72.0f, shade(face, 0.35f), shade(face, -0.25f)), 48);
    // The gloss spans y = 8 to 44, the same range as its gradient, so it has faded to nothing at
    // its lower edge and shows no line there.
    const Points gloss = ellipse_points({0.0f, 26.0f}, {38.0f, 18.0f}, 28);
    s.fill_fan({0.0f, 26.0f}, gloss,
               Paint::vertical(44.0f, rgb(0xffffff, 90), 8.0f, rgb(0xffffff, 0)), 1);
}

// A shape in white with a soft drop shadow.
void icon_shape(Sketch& s, const Points& shape) {
    // The shadow is the same shape moved 3 units down. It has to come before the white one, which
    // covers all but its lower edge.
    s.fill(transformed(shape, [](glm::vec2 p) { return p + glm::vec2(0.0f, -3.0f); }),
           rgb(0x000000, 60));
    s.fill(shape, rgb(0xffffff));
}

// As icon_shape(), but for open lines. The shadow is an opaque dark blue, whatever the colour of
// the button's face.
void icon_line(Sketch& s, const Points& line, float width) {
    s.stroke(transformed(line, [](glm::vec2 p) { return p + glm::vec2(0.0f, -3.0f); }), width,
             shade(rgb(0x1a5a90), -0.2f));
    s.stroke(line, width, rgb(0xffffff));
}

Points speaker() {
    // Anticlockwise from the lower left: a box from x = -30 to -16 that flares into a cone
    // reaching x = 2. Both sound buttons use it, so the speaker stays put when one picture
    // replaces the other.
    return {{-30.0f, -12.0f}, {-16.0f, -12.0f}, {2.0f, -28.0f},
            {2.0f, 28.0f},    {-16.0f, 12.0f},  {-30.0f, 12.0f}};
}

fb::PictureRef sound_on() {
    return drawn_picture(std::string(kSoundOn), kButtonPx, kUiPpu, [](Sketch& s) {
        round_button(s, rgb(0x2aa0e8));
        icon_shape(s, speaker());
        for (int k = 0; k < 2; ++k) {
            // Two waves of radius 16 and 29 around (4, 0), each open 54 degrees up and down. The
            // outer one ends near x = 36 with its line width, well inside the face.
            const float r = 16.0f + 13.0f * static_cast<float>(k);
            icon_line(s, arc_points({4.0f, 0.0f}, {r, r}, -0.3f * kPi, 0.3f * kPi, 8), 7.0f);
        }
    });
}

fb::PictureRef sound_off() {
    return drawn_picture(std::string(kSoundOff), kButtonPx, kUiPpu, [](Sketch& s) {
        round_button(s, rgb(0x8a98a8));
        icon_shape(s, speaker());
        // The two lines cross at (23, 0), in the space where sound_on() has its waves.
        icon_line(s, {{12.0f, -14.0f}, {34.0f, 14.0f}}, 8.0f);
        icon_line(s, {{12.0f, 14.0f}, {34.0f, -14.0f}}, 8.0f);
    });
}

fb::PictureRef pause_icon() {
    return drawn_picture(std::string(kPauseIcon), kButtonPx, kUiPpu, [](Sketch& s) {
        // The bars are 11 wide and centred at -11 and 11, so the gap between them is 11 too.
        round_button(s, rgb(0x2aa0e8));
        // Two upright bars.
        for (float x : {-11.0f, 11.0f}) icon_line(s, {{x, -17.0f}, {x, 17.0f}}, 11.0f);
    });
}

fb::PictureRef settings_icon() {
    return drawn_picture(std::string(kSettingsIcon), kButtonPx, kUiPpu, [](Sketch& s) {
        round_button(s, rgb(0x7a5ae0));
        Points gear;
        constexpr int kTeeth = 8;
        // Four points make one tooth: two on the outer radius, then two on the inner. The
        // half-step offset centres a tooth on angle 0: points 0 and 1 lie at -5.6 and 5.6 degrees,
        // and the pattern repeats every 45 degrees.
        for (int i = 0; i < kTeeth * 4; ++i) {
            const float a = 2.0f * kPi * (static_cast<float>(i) - 0.5f) / (kTeeth * 4.0f);
            const float r = (i % 4 == 0 || i % 4 == 1) ? 34.0f : 25.0f;
            gear.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
        }
        s.fill_fan({0.0f, -3.0f},
                   transformed(gear, [](glm::vec2 p) { return p + glm::vec2(0.0f, -3.0f); }),
                   rgb(0x000000, 60), 1);
        s.fill_fan({0.0f, 0.0f}, gear, rgb(0xffffff), 1);
        // The hub is painted over the gear in shades of the button's purple, so it looks like a
        // hole through to the face.
        s.circle({0.0f, 0.0f}, 11.0f,
                 Paint::radial({0.0f, 0.0f}, 11.0f, shade(rgb(0x7a5ae0), -0.3f), rgb(0x7a5ae0)),
                 24);
    });
}

fb::PictureRef shop_icon() {
    return drawn_picture(std::string(kShopIcon), kButtonPx, kUiPpu, [](Sketch& s) {
        round_button(s, rgb(0x2fb85a));
        const Points bag{{-28.0f, -30.0f}, {28.0f, -30.0f}, {23.0f, 16.0f}, {-23.0f, 16.0f}};
        // The handle comes before the bag: its ends sit on the bag's top edge at y = 16, and the
        // bag then hides the part of the line and shadow that falls below.
        icon_line(s, arc_points({0.0f, 16.0f}, {14.0f, 16.0f}, 0.0f, kPi, 12), 6.0f);
        icon_shape(s, bag);
        // A coin on the bag.
        s.circle({0.0f, -8.0f}, 12.0f, rgb(0xf0a000), 20);
        s.circle({0.0f, -8.0f}, 9.0f, rgb(0xffd84a), 20);
        s.stroke(Points{{0.0f, -13.0f}, {0.0f, -3.0f}}, 3.0f, rgb(0xd08000));
    });
}

// 220 x 220: a glowing golden frame that sits around a 200 x 200 icon.
fb::PictureRef selected_frame() {
    return drawn_picture(std::string(kSelectedFrame), {220.0f, 220.0f}, kUiPpu, [](Sketch& s) {
        // A faint glow lies outermost, from 110 in to 102. The gold band covers 104 to 94, so it
        // overlaps the outer 6 units of a 200-unit icon, and a thin dark line drawn last marks the
        // gold's outer edge.
        frame_ring(s, {-110.0f, -110.0f}, {110.0f, 110.0f}, 40.0f, 8.0f, rgb(0xfff2a0, 110));
        frame_ring(s, {-104.0f, -104.0f}, {104.0f, 104.0f}, 36.0f, 10.0f,
                   Paint::vertical(104.0f, rgb(0xfff07a), -104.0f, rgb(0xf09a10)));
        frame_ring(s, {-105.0f, -105.0f}, {105.0f, 105.0f}, 37.0f, 2.0f, rgb(0x8a4a00));
        // Sparkles at two corners.
        for (const glm::vec2 c : {glm::vec2(82.0f, 82.0f), glm::vec2(-82.0f, -82.0f)}) {
            const Points star = star_points(c, 14.0f, 4.0f, 4, 0.0f);
            s.fill(star, rgb(0xffffff));
        }
    });
}

// The same size as the selection frame and fully transparent: a frame that is not chosen.
fb::PictureRef null_frame() {
    return drawn_picture(std::string(kNullFrame), {220.0f, 220.0f}, kUiPpu, [](Sketch& s) {
        // The same band as the gold one, but with alpha 0, so the picture has geometry while
        // showing nothing.
        frame_ring(s, {-104.0f, -104.0f}, {104.0f, 104.0f}, 36.0f, 10.0f, rgb(0xffffff, 0));
    });
}

// 100 x 120.
fb::PictureRef lock() {
    return drawn_picture(std::string(kLock), {100.0f, 120.0f}, kUiPpu, [](Sketch& s) {
        // The shackle rises from y = 2, turns in a half ellipse that peaks at 48 and comes down
        // again. Its ends need no finish, because the body drawn later reaches up to 12 and covers
        // them.
        Points shackle{{-24.0f, 2.0f}};
        extend(shackle, arc_points({0.0f, 22.0f}, {24.0f, 26.0f}, kPi, 0.0f, 14));
        shackle.push_back({24.0f, 2.0f});
        s.stroke(shackle, 20.0f, kInk);
        s.stroke(shackle, 12.0f, Paint::vertical(52.0f, rgb(0xf0f4f8), 0.0f, rgb(0x8a9aaa)));
        s.rounded_rect({-44.0f, -57.0f}, {44.0f, 12.0f}, 15.0f, kInk);
        s.rounded_rect({-39.0f, -52.0f}, {39.0f, 7.0f}, 11.0f,
                       Paint::vertical(7.0f, rgb(0xffe070), -52.0f, rgb(0xe08a00)));
        s.rounded_rect({-33.0f, -4.0f}, {33.0f, 3.0f}, 3.0f, rgb(0xfff4b0, 160));
        s.circle({0.0f, -18.0f}, 8.0f, rgb(0x4a2a00), 16);
        s.fill(Points{{-4.0f, -20.0f}, {4.0f, -20.0f}, {6.0f, -38.0f}, {-6.0f, -38.0f}},
               rgb(0x4a2a00));
    });
}

// 96 x 96.
fb::PictureRef coin() {
    return drawn_picture(std::string(kCoin), {96.0f, 96.0f}, kUiPpu, [](Sketch& s) {
        s.circle({0.0f, 0.0f}, 47.0f, rgb(0x8a5400), 40);
        s.circle({0.0f, 0.0f}, 44.0f,
                 Paint::radial({-12.0f, 14.0f}, 60.0f, rgb(0xfff0a0), rgb(0xf0a000)), 40);
        s.ring({0.0f, 0.0f}, 31.0f, 35.0f, rgb(0xd08800), 40);
        // A little fish stamped in the middle.
        Points fish = ellipse_points({4.0f, 0.0f}, {17.0f, 11.0f}, 20);
        s.fill_fan({4.0f, 0.0f}, fish, rgb(0xd88a00), 1);
        // The tail's point at x = -10 lies inside the body, whose left end is at -13, so the two
        // join without a gap.
        s.fill(Points{{-10.0f, 0.0f}, {-24.0f, 11.0f}, {-24.0f, -11.0f}}, rgb(0xd88a00));
        s.circle({12.0f, 3.0f}, 3.0f, rgb(0xfff0a0), 10);
        s.fill(star_points({-20.0f, 24.0f}, 11.0f, 3.0f, 4, 0.0f), rgb(0xffffff));
    });
}

// 128 x 96: a play triangle with AD written on it, on an orange tag.
fb::PictureRef ad_badge() {
    return drawn_picture(std::string(kAdBadge), {128.0f, 96.0f}, kUiPpu, [](Sketch& s) {
        s.rounded_rect({-63.0f, -47.0f}, {63.0f, 45.0f}, 22.0f, rgb(0x7a2a00));
        // The face is inset 5 units at the bottom but only 2 at the top, so the dark tag beneath
        // shows as a thicker lower lip.
        s.rounded_rect({-59.0f, -42.0f}, {59.0f, 43.0f}, 19.0f,
                       Paint::vertical(43.0f, rgb(0xffc04a), -42.0f, rgb(0xff6a10)));
        const Points play = grown(Points{{-30.0f, -32.0f}, {42.0f, 0.0f}, {-30.0f, 32.0f}}, 4.0f);
        s.fill(transformed(play, [](glm::vec2 p) { return p + glm::vec2(0.0f, -3.0f); }),
               rgb(0x7a2a00, 90));
        s.fill(play, rgb(0xffffff));
        const float em = 26.0f;
        // Letters are 1 em high, so a baseline half an em below zero centres them vertically, from
        // -13 to 13.
        const glm::vec2 origin{-26.0f, -em * 0.5f};
        word(s, "AD", origin, em, 6.0f, rgb(0xd8400a), 0.12f, 0.0f, 1, 0.0f);
    });
}

// 320 x 320: a translucent ring with four direction marks.
fb::PictureRef joystick_background() {
    return drawn_picture(std::string(kJoystickBackground), {320.0f, 320.0f}, kUiPpu, [](Sketch& s) {
        s.circle({0.0f, 0.0f}, 150.0f,
                 Paint::radial({0.0f, 0.0f}, 150.0f, rgb(0xffffff, 20), rgb(0xffffff, 45)), 64);
        // The two rings meet at radius 156 without overlapping, which keeps their translucent
        // colours apart. The outer one ends at 159, just inside the picture's 160.
        s.ring({0.0f, 0.0f}, 138.0f, 156.0f, rgb(0xffffff, 90), 64);
        s.ring({0.0f, 0.0f}, 156.0f, 159.0f, rgb(0x0b2d55, 90), 64);
        for (int k = 0; k < 4; ++k) {
            const float a = 0.5f * kPi * static_cast<float>(k);
            // d points outwards and t is d turned a quarter to the left. The mark has its tip at
            // 128 and a base 26 wide at 108, so it stays clear of the ring that starts at 138.
            const glm::vec2 d(std::cos(a), std::sin(a)), t(-d.y, d.x);
            const Points mark{d * 128.0f, d * 108.0f + t * 13.0f, d * 108.0f - t * 13.0f};
            s.fill(mark, rgb(0xffffff, 140));
        }
    });
}

// 144 x 144.
fb::PictureRef joystick_knob() {
    return drawn_picture(std::string(kJoystickKnob), {144.0f, 144.0f}, kUiPpu, [](Sketch& s) {
        // The shadow's lowest point is 71 below the centre, one unit inside the picture.
        s.circle({0.0f, -5.0f}, 66.0f, rgb(0x000000, 60), 48);
        s.circle({0.0f, 0.0f}, 64.0f, rgb(0x5a8ab0), 48);
        s.circle({0.0f, 0.0f}, 60.0f,
                 Paint::radial({-16.0f, 20.0f}, 84.0f, rgb(0xffffff), rgb(0xa8c8e4)), 48);
        s.ring({0.0f, 0.0f}, 34.0f, 38.0f, rgb(0x8ab0d0, 160), 40);
        const Points gloss = ellipse_points({-8.0f, 28.0f}, {30.0f, 14.0f}, 24);
        s.fill_fan({-8.0f, 28.0f}, gloss, rgb(0xffffff, 130), 1);
    });
}

// 96 x 128 px at 160 px per unit: 0.6 x 0.8 world units, pointing up.
fb::PictureRef boss_pointer() {
    return drawn_picture(std::string(kBossPointer), {96.0f, 128.0f}, 160.0f, [](Sketch& s) {
        const Points arrow{{0.0f, 52.0f},   {-37.0f, 6.0f}, {-16.0f, 6.0f}, {-16.0f, -54.0f},
                           {16.0f, -54.0f}, {16.0f, 6.0f},  {37.0f, 6.0f}};
        s.fill(grown(arrow, 4.5f), rgb(0xffffff));
        s.fill(arrow, Paint::vertical(52.0f, rgb(0xff6a4a), -54.0f, rgb(0xa01020)));
        // The highlight covers only the left half of the arrow, ending on the centre line, which
        // makes that side look lit.
        s.fill(
            Points{{0.0f, 42.0f}, {-25.0f, 12.0f}, {-8.0f, 12.0f}, {-8.0f, -2.0f}, {0.0f, -2.0f}},
            rgb(0xffffff, 80));
    });
}

// 128 x 128.
fb::PictureRef star() {
    return drawn_picture(std::string(kStar), {128.0f, 128.0f}, kUiPpu, [](Sketch& s) {
        // The first tip is at a quarter turn, straight up. The outline and the body share the
        // centre (0, -2) so that the dark edge stays even.
        const Points shape = star_points({0.0f, -2.0f}, 58.0f, 25.0f, 5, 0.5f * kPi);
        s.fill_fan({0.0f, -2.0f}, grown(shape, 4.0f), rgb(0xa04a00), 1);
        s.fill_fan({0.0f, -2.0f}, shape,
                   Paint::radial({-8.0f, 10.0f}, 58.0f, rgb(0xfff6a0), rgb(0xffa800)), 3);
        const Points shine =
            rotated(ellipse_points({-12.0f, 14.0f}, {10.0f, 5.0f}, 16), {-12.0f, 14.0f}, 0.7f);
        s.fill_fan({-12.0f, 14.0f}, shine, rgb(0xffffff, 170), 1);
    });
}

// 160 x 200: a white glove pointing up, for the tutorial.
fb::PictureRef hand() {
    return drawn_picture(std::string(kHand), {160.0f, 200.0f}, kUiPpu, [](Sketch& s) {
        // Drawn a little larger than the picture, then fitted into it.
        s.set_warp([](glm::vec2 p) { return 0.84f * p + glm::vec2(6.0f, -6.0f); });
        // The warp set just above must come before the drawing. It maps y to 0.84y - 6: the top
        // tap mark ends at 116, beyond the picture's 100, and lands at about 91.
        const Rgba line = rgb(0x22324a);
        const Paint glove = Paint::vertical(90.0f, rgb(0xffffff), -90.0f, rgb(0xd4dde8));
        struct Part {
            glm::vec2 min, max;
            float r;
        };
        // The fills below pick parts by index (1 palm, 0, 2 and 3 fingers, 4 cuff), so a change of
        // order here must be carried over there.
        const Part parts[] = {
            {{-16.0f, -10.0f}, {12.0f, 92.0f}, 14.0f},   // index finger
            {{-46.0f, -66.0f}, {44.0f, 24.0f}, 30.0f},   // palm
            {{10.0f, -4.0f}, {34.0f, 36.0f}, 12.0f},     // middle finger, folded
            {{28.0f, -12.0f}, {52.0f, 24.0f}, 12.0f},    // ring finger, folded
            {{-44.0f, -98.0f}, {42.0f, -66.0f}, 10.0f},  // cuff
        };
        const Points thumb =
            rotated(ellipse_points({-46.0f, -8.0f}, {14.0f, 30.0f}, 24), {-46.0f, -8.0f}, -0.6f);
        // Outlines of all the parts go down before the first fill. The fills then cover the lines
        // where parts overlap, and the hand reads as one shape with a single contour.
        for (const Part& p : parts) s.rounded_rect(p.min - 5.0f, p.max + 5.0f, p.r + 5.0f, line);
        s.fill_fan({-46.0f, -8.0f}, grown(thumb, 5.0f), line, 1);
        s.rounded_rect(parts[1].min, parts[1].max, parts[1].r, glove);
        s.fill_fan({-46.0f, -8.0f}, thumb, glove, 1);
        for (int i : {0, 2, 3}) s.rounded_rect(parts[i].min, parts[i].max, parts[i].r, glove);
        s.rounded_rect(parts[4].min, parts[4].max, parts[4].r,
                       Paint::vertical(-66.0f, rgb(0x6ac8ff), -98.0f, rgb(0x2a88d8)));
        s.stroke(Points{{-6.0f, 40.0f}, {4.0f, 40.0f}}, 3.0f, rgb(0xa8b4c4));
        s.stroke(Points{{-30.0f, -40.0f}, {-12.0f, -30.0f}}, 3.0f, rgb(0xa8b4c4));
        // Tap marks around the fingertip.
        for (int k = 0; k < 3; ++k) {
            // Marks at 45, 90 and 135 degrees, from 22 to 34 units away from a point on the index
            // finger's centre line.
            const float a = kPi * (0.25f + 0.25f * static_cast<float>(k));
            const glm::vec2 d(std::cos(a), std::sin(a));
            s.stroke(Points{glm::vec2(-2.0f, 82.0f) + d * 22.0f,
                            glm::vec2(-2.0f, 82.0f) + d * 12.0f + d * 22.0f},
                     5.0f, rgb(0xffe04a));
        }
    });
}

// 960 x 320: "Finbite" in bubbly letters with a bubble for each i's dot.
fb::PictureRef logo() {
    return drawn_picture(std::string(kLogo), {960.0f, 320.0f}, kUiPpu, [](Sketch& s) {
        const float em = 170.0f, width = 42.0f, spacing = 0.16f;
        // 4.74 em x 170 is about 806 units. Half of that and 30 more puts the left end near -433,
        // which leaves room on the right for the bubbles.
        const float w = word_width("Finbite", spacing) * em;
        const glm::vec2 origin{-0.5f * w - 30.0f, -80.0f};
        // Shadow, outline, fill, then a thin highlight.
        word(s, "Finbite", origin + glm::vec2(0.0f, -10.0f), em, width, rgb(0x03162e, 110), spacing,
             0.06f, 0, 22.0f);
        // The outline strokes are 64 wide against 42 for the fill, so 11 units show on either
        // side. The whole word is outlined before it is filled, or one letter's outline would cut
        // into its neighbour.
        word(s, "Finbite", origin, em, width, kInk, spacing, 0.06f, 0, 22.0f);
        word(s, "Finbite", origin, em, width,
             Paint::vertical(origin.y + em, rgb(0xfff48a), origin.y, rgb(0xff8a10)), spacing, 0.06f,
             1, 0.0f);
        // Bubbles rising off the last letter.
        for (int k = 0; k < 3; ++k) {
            // The bubbles step up and to the right as they grow. The last is at about (426, 118)
            // with radius 24 including its rim, still inside the 480 x 160 half size.
            const glm::vec2 c{origin.x + w + 25.0f + 14.0f * static_cast<float>(k),
                              30.0f + 44.0f * static_cast<float>(k)};
            const float r = 10.0f + 5.0f * static_cast<float>(k);
            s.circle(c, r + 4.0f, kInk, 20);
            s.circle(c, r,
                     Paint::radial(c + glm::vec2(-0.3f * r, 0.3f * r), r * 1.3f, rgb(0xffffff),
                                   rgb(0x7fdcff)),
                     20);
        }
    });
}

}  // namespace

// Appends to `out` and leaves what it already holds. The functions above are local to this file,
// so a new picture reaches the caller only through a line here.
void make_ui_pictures(Pictures& out) {
    out.push_back(selected_frame());
    out.push_back(null_frame());
    out.push_back(sound_on());
    out.push_back(sound_off());
    out.push_back(lock());
    out.push_back(coin());
    out.push_back(ad_badge());
    out.push_back(settings_icon());
    out.push_back(pause_icon());
    out.push_back(shop_icon());
    out.push_back(joystick_background());
    out.push_back(joystick_knob());
    out.push_back(boss_pointer());
    out.push_back(star());
    out.push_back(hand());
    out.push_back(logo());
}

}  // namespace game::art::detail
