#pragma once
// Drawing helpers for the game's pictures: a Sketch collects coloured triangles through an
// optional warp (the bend of a swimming fish's tail, the turn of a fish shown sideways on a
// shop icon), and free functions make the outlines the pictures are built from. Colours are
// taken at the unwarped drawing coordinates, so a gradient moves with the shape it paints.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"
#include "platform/render/vector_art.h"

namespace game::art {

using Points = std::vector<glm::vec2>;

class Sketch {
  public:
    using Warp = std::function<glm::vec2(glm::vec2)>;

    Sketch(glm::vec2 native_size_px, float pixels_per_unit);

    // Maps drawing coordinates to picture pixels for everything drawn afterwards (none: the
    // drawing coordinates are pixels).
    void set_warp(Warp warp) { m_warp = std::move(warp); }
    void clear_warp() { m_warp = nullptr; }

    // Any simple polygon (concave allowed).
    void fill(std::span<const glm::vec2> outline, const fb::Paint& paint);
    // A polygon that every ray from `center` crosses once, as a fan with `rings` rings of
    // vertices, so that radial gradients stay round.
    void fill_fan(glm::vec2 center, std::span<const glm::vec2> outline, const fb::Paint& paint,
                  int rings = 4);
    void ellipse(glm::vec2 center, glm::vec2 radii, const fb::Paint& paint, int segments = 32);
    void circle(glm::vec2 center, float radius, const fb::Paint& paint, int segments = 32) {
        ellipse(center, {radius, radius}, paint, segments);
    }
    // The band between two circles (no overlaps, so translucent rings stay even).
    void ring(glm::vec2 center, float inner, float outer, const fb::Paint& paint,
              int segments = 48);
    void rounded_rect(glm::vec2 min, glm::vec2 max, float radius, const fb::Paint& paint);
    // Opaque polylines (the round joins overlap the segments).
    void stroke(std::span<const glm::vec2> points, float width, const fb::Paint& paint,
                bool closed = false);
    // Triangles built in drawing coordinates by the vector_art functions.
    void append(const fb::PictureMesh& local);

    const fb::PictureMesh& mesh() const { return m_mesh; }
    // The triangles drawn so far, leaving the sketch empty.
    fb::PictureMesh take_mesh() { return std::exchange(m_mesh, {}); }
    glm::vec2 native_size() const { return m_native_size; }
    fb::PictureRef build(std::string name) const;

  private:
    glm::vec2 warped(glm::vec2 p) const { return m_warp ? m_warp(p) : p; }

    glm::vec2 m_native_size;
    float m_pixels_per_unit;
    Warp m_warp;
    fb::PictureMesh m_mesh;
};

// A picture whose triangles `draw` puts into a Sketch of that size the first time they are
// needed (see picture.h): the game registers every picture at start-up, and a headless run
// draws none of them.
fb::PictureRef drawn_picture(std::string name, glm::vec2 native_size_px, float pixels_per_unit,
                             std::function<void(Sketch&)> draw);

// ---- outlines (counter-clockwise where it matters, y up)
Points ellipse_points(glm::vec2 center, glm::vec2 radii, int segments, float start_angle = 0.0f);
// From angle a0 to a1 (radians) inclusive.
Points arc_points(glm::vec2 center, glm::vec2 radii, float a0, float a1, int segments);
Points bezier(glm::vec2 a, glm::vec2 control, glm::vec2 b, int segments);
Points bezier(glm::vec2 a, glm::vec2 c1, glm::vec2 c2, glm::vec2 b, int segments);
// Appends `more`, dropping its first point when it repeats the last one.
void extend(Points& to, const Points& more);
// A closed outline around a centre line: half_widths[i] on each side of spine[i].
Points ribbon(const Points& spine, std::span<const float> half_widths);
// The outline grown outwards by d along the averaged edge normals (either winding).
Points grown(const Points& outline, float d);
// Mirror image about x = 0, in reverse order (so the winding stays).
Points mirrored(const Points& points);
Points star_points(glm::vec2 center, float outer, float inner, int tips, float rotation);
Points transformed(const Points& points, const std::function<glm::vec2(glm::vec2)>& f);
Points rotated(const Points& points, glm::vec2 pivot, float radians);

// ---- colours
// t in -1..1: towards black (negative) or white (positive).
fb::Rgba shade(fb::Rgba c, float t);
fb::Rgba with_alpha(fb::Rgba c, std::uint8_t alpha);

// A small repeatable random generator for scattered details (plants, spots, pebbles).
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : m_state(seed) {}
    float unit();  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

  private:
    std::uint32_t m_state;
};

}  // namespace game::art
