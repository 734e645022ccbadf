/*
 * Turns outlines and paints into coloured triangles and gathers them in one mesh for a picture.
 * The drawing methods build a small local mesh in drawing coordinates, where the paint is sampled,
 * and hand it to append, which warps the positions and renumbers the indices into m_mesh. The mesh
 * then leaves through build, or through take_mesh when a picture is drawn on demand. The free
 * functions below produce and reshape the point lists that serve as outlines, and adjust colours.
 * A warp applies only to shapes added after it is set.
 */
#include "game/art/sketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::art {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

Sketch::Sketch(glm::vec2 native_size_px, float pixels_per_unit)
    : m_native_size(native_size_px), m_pixels_per_unit(pixels_per_unit) {}

// Local indices count from zero, so they are shifted by the number of vertices already present:
// with 10 in the mesh, local index 2 becomes 12. The base must be read before the new vertices go
// in. Only vertices pass through the warp, so an edge between two of them stays straight however
// strongly the warp bends.
void Sketch::append(const fb::PictureMesh& local) {
    const auto base = static_cast<std::uint32_t>(m_mesh.vertices.size());
    for (const fb::PictureVertex& v : local.vertices)
        m_mesh.vertices.push_back(fb::PictureVertex{warped(v.position), v.color});
    for (std::uint32_t i : local.indices) m_mesh.indices.push_back(base + i);
}

void Sketch::fill(std::span<const glm::vec2> outline, const fb::Paint& paint) {
    fb::PictureMesh local;
    fb::append_polygon(local, outline, paint);
    append(local);
}

void Sketch::fill_fan(glm::vec2 center, std::span<const glm::vec2> outline, const fb::Paint& paint,
                      int rings) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    rings = std::max(1, rings);
    // Counter-clockwise around the centre, so that every triangle has the same winding.
    float twice_area = 0.0f;
    // Sums the cross products of neighbouring spokes, which gives twice the signed area: positive
    // for a counter-clockwise outline, negative for a clockwise one.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i] - center, b = outline[(i + 1) % n] - center;
        twice_area += a.x * b.y - a.y * b.x;
    }
    fb::PictureMesh local;
    auto vertex = [&](glm::vec2 p) {
        local.vertices.push_back(fb::PictureVertex{p, paint.at(p)});
        return static_cast<std::uint32_t>(local.vertices.size() - 1);
    };
    // Reads a clockwise outline backwards, so the index code below can assume one direction. With
    // n = 4 the order becomes 3, 2, 1, 0.
    auto at = [&](std::size_t i) { return outline[twice_area >= 0.0f ? i : n - 1 - i]; };
    const std::uint32_t c = vertex(center);
    std::vector<std::uint32_t> prev(n, c), ring_ids(n);
    // Ring r is the outline scaled towards the centre by r / rings, so the last ring lies on the
    // outline itself. The first ring closes onto the single centre vertex with one triangle per
    // side; later ones join the previous ring with two. 32 points and 3 rings give 1 + 96 vertices
    // and 32 + 2 * 64 = 160 triangles.
    for (int r = 1; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        for (std::size_t i = 0; i < n; ++i) ring_ids[i] = vertex(center + (at(i) - center) * t);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            if (r == 1) {
                local.indices.insert(local.indices.end(), {c, ring_ids[i], ring_ids[j]});
            } else {
                local.indices.insert(local.indices.end(), {prev[i], ring_ids[i], ring_ids[j]});
                local.indices.insert(local.indices.end(), {prev[i], ring_ids[j], prev[j]});
            }
        }
        prev = ring_ids;
    }
    append(local);
}

void Sketch::ellipse(glm::vec2 center, glm::vec2 radii, const fb::Paint& paint, int segments) {
    const Points outline = ellipse_points(center, radii, std::max(3, segments));
    // Colours are sampled only at vertices, so a radial paint needs rings between centre and edge;
    // other paints make do with the outline and the centre.
    fill_fan(center, outline, paint, paint.kind == fb::Paint::Kind::Radial ? 3 : 1);
}

void Sketch::ring(glm::vec2 center, float inner, float outer, const fb::Paint& paint,
                  int segments) {
    fb::PictureMesh local;
    for (int s = 0; s < segments; ++s) {
        const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        for (float r : {inner, outer}) {
            const glm::vec2 p = center + d * r;
            local.vertices.push_back(fb::PictureVertex{p, paint.at(p)});
        }
    }
    const auto n = static_cast<std::uint32_t>(segments);
    // Vertices were pushed in inner, outer pairs, so inner ones have even indices and outer ones
    // odd. The modulo joins the last pair to the first: with 48 segments, s = 47 uses 94 and 95
    // with 0 and 1.
    for (std::uint32_t s = 0; s < n; ++s) {
        const std::uint32_t i0 = 2 * s, o0 = 2 * s + 1, i1 = 2 * ((s + 1) % n), o1 = i1 + 1;
        local.indices.insert(local.indices.end(), {i0, o0, o1, i0, o1, i1});
    }
    append(local);
}

void Sketch::rounded_rect(glm::vec2 min, glm::vec2 max, float radius, const fb::Paint& paint) {
    const Points outline = fb::rounded_rect_outline(min, max, radius, 6);
    fill_fan(0.5f * (min + max), outline, paint, paint.kind == fb::Paint::Kind::Radial ? 4 : 1);
}

void Sketch::stroke(std::span<const glm::vec2> points, float width, const fb::Paint& paint,
                    bool closed) {
    fb::PictureMesh local;
    fb::append_stroke(local, points, width, paint, closed);
    append(local);
}

fb::PictureRef Sketch::build(std::string name) const {
    return std::make_shared<const fb::Picture>(std::move(name), m_native_size, m_pixels_per_unit,
                                               m_mesh);
}

fb::PictureRef drawn_picture(std::string name, glm::vec2 native_size_px, float pixels_per_unit,
                             std::function<void(Sketch&)> draw) {
    // The lambda may run long after this function has returned, so it holds its own copies of the
    // size and scale and owns draw. Each run starts from a fresh Sketch with no warp.
    return std::make_shared<const fb::Picture>(
        std::move(name), native_size_px, pixels_per_unit,
        [native_size_px, pixels_per_unit, draw = std::move(draw)] {
            Sketch s(native_size_px, pixels_per_unit);
            draw(s);
            return s.take_mesh();
        });
}

Points ellipse_points(glm::vec2 center, glm::vec2 radii, int segments, float start_angle) {
    Points out;
    out.reserve(static_cast<std::size_t>(segments));
    // Stops one step short of the full turn, because the outline is closed implicitly and a
    // repeated first point would add an edge of no length. Four segments with radii (2, 1) give
    // (2, 0), (0, 1), (-2, 0), (0, -1).
    for (int s = 0; s < segments; ++s) {
        const float a = start_angle + kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        out.push_back(center + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Points arc_points(glm::vec2 center, glm::vec2 radii, float a0, float a1, int segments) {
    Points out;
    // Both ends are included, so there are segments + 1 points, and segments must be at least 1
    // because it divides. The curves below follow the same rule, which lets extend chain pieces
    // that share an end point.
    for (int s = 0; s <= segments; ++s) {
        const float a = a0 + (a1 - a0) * static_cast<float>(s) / static_cast<float>(segments);
        out.push_back(center + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Points bezier(glm::vec2 a, glm::vec2 control, glm::vec2 b, int segments) {
    Points out;
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float u = 1.0f - t;
        out.push_back(u * u * a + 2.0f * u * t * control + t * t * b);
    }
    return out;
}

Points bezier(glm::vec2 a, glm::vec2 c1, glm::vec2 c2, glm::vec2 b, int segments) {
    Points out;
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float u = 1.0f - t;
        out.push_back(u * u * u * a + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 +
                      t * t * t * b);
    }
    return out;
}

void extend(Points& to, const Points& more) {
    for (std::size_t i = 0; i < more.size(); ++i) {
        if (i == 0 && !to.empty() && glm::length(to.back() - more[0]) < 1e-6f) continue;
        to.push_back(more[i]);
    }
}

// Returns the right side from start to end, then the left side back, which is counter-clockwise. A
// spine (0, 0), (10, 0) with half width 1 gives (0, -1), (10, -1), (10, 1), (0, 1).
Points ribbon(const Points& spine, std::span<const float> half_widths) {
    const std::size_t n = spine.size();
    Points left, right;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour; at the ends the
        // point stands in for the missing one. Coinciding neighbours fall back to straight up,
        // since normalising a zero vector gives no usable direction.
        const glm::vec2 prev = spine[i == 0 ? 0 : i - 1];
        const glm::vec2 next = spine[i + 1 < n ? i + 1 : n - 1];
        glm::vec2 d = next - prev;
        if (glm::length(d) < 1e-9f) d = {0.0f, 1.0f};
        d = glm::normalize(d);
        const glm::vec2 normal(-d.y, d.x);
        // A list shorter than the spine repeats its last width; it must hold at least one.
        const float w = half_widths[std::min(i, half_widths.size() - 1)];
        left.push_back(spine[i] + normal * w);
        right.push_back(spine[i] - normal * w);
    }
    Points out = right;
    for (std::size_t i = n; i-- > 0;) out.push_back(left[i]);
    return out;
}

Points grown(const Points& outline, float d) {
    const std::size_t n = outline.size();
    // The edge normal (e.y, -e.x) points to the right of the edge, which is outside for a
    // counter-clockwise outline. The sign turns it round for a clockwise one.
    const float sign = fb::polygon_area(outline) >= 0.0f ? 1.0f : -1.0f;
    Points out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
        auto normal = [sign](glm::vec2 from, glm::vec2 to) {
            const glm::vec2 e = to - from;
            const float len = glm::length(e);
            return len > 1e-9f ? sign * glm::vec2(e.y, -e.x) / len : glm::vec2(0.0f);
        };
        glm::vec2 nrm = normal(a, b) + normal(b, c);
        const float len = glm::length(nrm);
        nrm = len > 1e-9f ? nrm / len : glm::vec2(0.0f);
        // Keep the offset even at corners (limited, so that spikes do not shoot out).
        const float cos_half = std::max(0.5f, glm::dot(nrm, normal(b, c)));
        // Moving a corner by d / cos_half along the bisector shifts both adjoining edges by d. At
        // a square corner cos_half is about 0.707, so the corner moves 1.41 d; the lower limit of
        // 0.5 caps the move at 2 d.
        out[i] = b + nrm * (d / cos_half);
    }
    return out;
}

Points mirrored(const Points& points) {
    Points out;
    for (std::size_t i = points.size(); i-- > 0;) out.push_back({-points[i].x, points[i].y});
    return out;
}

Points star_points(glm::vec2 center, float outer, float inner, int tips, float rotation) {
    Points out;
    // Even k are tips and odd k the notches between them, pi / tips apart: five tips make ten
    // points at 36 degree steps.
    for (int k = 0; k < 2 * tips; ++k) {
        const float a =
            rotation + std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(tips);
        const float r = k % 2 == 0 ? outer : inner;
        out.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Points transformed(const Points& points, const std::function<glm::vec2(glm::vec2)>& f) {
    Points out;
    out.reserve(points.size());
    for (glm::vec2 p : points) out.push_back(f(p));
    return out;
}

Points rotated(const Points& points, glm::vec2 pivot, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return transformed(points, [&](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    });
}

fb::Rgba shade(fb::Rgba c, float t) {
    // The target keeps the alpha of c, so blending towards it changes the colour but not the
    // opacity.
    const fb::Rgba target = t < 0.0f ? fb::Rgba{0, 0, 0, c.a} : fb::Rgba{255, 255, 255, c.a};
    return fb::mix(c, target, std::abs(t));
}

fb::Rgba with_alpha(fb::Rgba c, std::uint8_t alpha) {
    c.a = alpha;
    return c;
}

float Scatter::unit() {
    // The unsigned product wraps modulo 2^32, which is part of the generator. The top 24 bits are
    // used, as the low bits of such a generator repeat soonest, and a float holds 24 bits exactly,
    // so the largest result is 16777215 / 16777216 and never rounds up to 1.
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<float>(m_state >> 8) / 16777216.0f;
}

}  // namespace game::art
