/*
 * Turns shapes into coloured triangles at the end of a PictureMesh, and wraps finished meshes as
 * pictures. Arbitrary outlines go through triangulate(), convex ones (ellipses, rounded
 * rectangles) through append_fan(), and strokes become one quad per segment with small ellipses at
 * the joints. The Paint is sampled once per vertex as that vertex is added, so a mesh keeps
 * colours and no link to the paint. Appending never touches what is already there: new indices are
 * offset by the vertex count so far, which keeps earlier shapes intact. VectorArt gathers one such
 * mesh for build(), compose_pictures() merges the meshes of several pictures, and PictureLibrary
 * keeps pictures by name.
 */
#include "platform/render/vector_art.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace fb {
namespace {

// Twice the signed area of the triangle spanned by a and b: positive when b lies counter-clockwise
// of a with y up, as for (1, 0) and (0, 1), which give 1. The winding, convexity and inside tests
// below all rest on this sign.
float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Rounds and clamps before the cast, which alone would truncate 254.6 to 254 and could not
// represent values outside 0..255.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool in_triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Slightly below zero, so that rounding does not put a point lying on an edge outside.
    constexpr float eps = -1e-6f;
    return cross(b - a, p - a) >= eps && cross(c - b, p - b) >= eps && cross(a - c, p - c) >= eps;
}

// About one segment per 4 units of circumference, held to 12..128: radius 5 needs only 8 and is
// raised to 12, radius 20 gives 125.7 / 4, so 32.
int auto_segments(float radius) {
    const float circumference = 2.0f * std::numbers::pi_v<float> * radius;
    return std::clamp(static_cast<int>(std::ceil(circumference / 4.0f)), 12, 128);
}

std::uint32_t add_vertex(PictureMesh& mesh, glm::vec2 p, const Paint& paint) {
    mesh.vertices.push_back(PictureVertex{p, paint.at(p)});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A fan around `center` over a convex outline (counter-clockwise), with `rings` rings of
// vertices between centre and outline so that radial gradients off the centre stay round.
void append_fan(PictureMesh& mesh, glm::vec2 center, const std::vector<glm::vec2>& outline,
                const Paint& paint, int rings) {
    const std::uint32_t c = add_vertex(mesh, center, paint);
    const std::size_t n = outline.size();
    std::vector<std::uint32_t> prev(n, c);
    // With n outline points this adds 1 + n * rings vertices and n * (2 * rings - 1) triangles: 12
    // points and 4 rings make 49 vertices and 84 triangles.
    for (int r = 1; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        std::vector<std::uint32_t> ring(n);
        for (std::size_t i = 0; i < n; ++i)
            ring[i] = add_vertex(mesh, center + (outline[i] - center) * t, paint);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            // The innermost band has its inner edge shrunk to the centre, so one triangle per side
            // fills it; further out each side is a quad, split in two. All keep the outline's
            // winding.
            if (r == 1) {
                mesh.indices.insert(mesh.indices.end(), {c, ring[i], ring[j]});
            } else {
                mesh.indices.insert(mesh.indices.end(), {prev[i], ring[i], ring[j]});
                mesh.indices.insert(mesh.indices.end(), {prev[i], ring[j], prev[j]});
            }
        }
        prev = std::move(ring);
    }
}

}  // namespace

// Alpha is blended like the colours. A t outside 0..1 gives an end colour, which is what holds
// gradients constant beyond their range.
Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return channel(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba modulate(Rgba color, Rgba tint) {
    auto m = [](std::uint8_t x, std::uint8_t y) {
        // Adding 127 rounds the division to the nearest value, and a tint of 255 returns x
        // exactly. The product is taken in unsigned, since 255 * 255 does not fit a byte.
        return static_cast<std::uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
    };
    return Rgba{m(color.r, tint.r), m(color.g, tint.g), m(color.b, tint.b), m(color.a, tint.a)};
}

Paint Paint::vertical(float y_from, Rgba from_color, float y_to, Rgba to_color) {
    Paint p;
    p.kind = Kind::Vertical;
    p.from = from_color;
    p.to = to_color;
    p.y0 = y_from;
    p.y1 = y_to;
    return p;
}

Paint Paint::radial(glm::vec2 center, float radius, Rgba inner, Rgba outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.from = inner;
    p.to = outer;
    p.center = center;
    p.radius = radius;
    return p;
}

Rgba Paint::at(glm::vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Vertical:
            // y0 may lie above y1, since both differences then change sign: y0 = 10, y1 = 0 and
            // p.y = 7.5 give t = 0.25. Equal ends would divide by zero, so they give `to`
            // everywhere.
            return y1 == y0 ? to : mix(from, to, (p.y - y0) / (y1 - y0));
        case Kind::Radial:
            return radius <= 0.0f ? to : mix(from, to, glm::length(p - center) / radius);
    }
    return from;
}

float polygon_area(std::span<const glm::vec2> points) {
    float twice = 0.0f;
    // The shoelace sum, with the modulo closing the outline from last point to first. The square
    // (0,0), (2,0), (2,2), (0,2) sums to 8, so its area is 4; an empty span never enters the loop
    // and gives 0.
    for (std::size_t i = 0; i < points.size(); ++i)
        twice += cross(points[i], points[(i + 1) % points.size()]);
    return 0.5f * twice;
}

float mesh_area(const PictureMesh& mesh) {
    float area = 0.0f;
    // An incomplete triple at the end is skipped. Overlapping triangles each count in full, so the
    // sum can exceed the area the mesh covers.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += 0.5f * std::abs(cross(b - a, c - a));
    }
    return area;
}

// Ear clipping: a convex corner whose triangle holds no other point is cut off as a triangle,
// until three points remain. The ring stores indices rather than points, so removing or reversing
// entries leaves the output referring to the caller's order. n usable points give at most n - 2
// triangles.
std::vector<std::uint32_t> triangulate(std::span<const glm::vec2> points) {
    std::vector<std::uint32_t> out;
    // Working ring of indices without repeated neighbours.
    std::vector<std::uint32_t> ring;
    // Only exactly equal neighbours are dropped; the loop after this one also drops a last point
    // that repeats the first, so explicitly closed paths work.
    for (std::uint32_t i = 0; i < points.size(); ++i)
        if (ring.empty() || points[ring.back()] != points[i]) ring.push_back(i);
    while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
    if (ring.size() < 3) return out;

    std::vector<glm::vec2> pts;
    pts.reserve(ring.size());
    for (std::uint32_t i : ring) pts.push_back(points[i]);
    const float area = polygon_area(pts);
    if (std::abs(area) < 1e-9f) return out;
    // From here on the ring runs counter-clockwise, so a positive turn means a convex corner
    // whatever winding the caller used.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    // Scale the tolerance for "straight" with the polygon's size.
    const float eps = 1e-7f * std::abs(area);
    // Points on a straight line (or spikes back along it) add no area: drop them first, so
    // that they cost no triangles.
    for (bool removed = true; removed && ring.size() > 3;) {
        // Removing a point can make its neighbours straight in turn, and the scan steps past the
        // point that slides into slot k, so passes repeat until one removes nothing.
        removed = false;
        for (std::size_t k = 0; k < ring.size() && ring.size() > 3; ++k) {
            const std::size_t n = ring.size();
            const glm::vec2 a = points[ring[(k + n - 1) % n]], b = points[ring[k]],
                            c = points[ring[(k + 1) % n]];
            if (std::abs(cross(b - a, c - b)) <= eps) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                removed = true;
            }
        }
    }
    // Corners refused in a row since the ring last shrank; reaching the ring's size means every
    // corner was tried without finding an ear.
    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        // After an increment or an erase at the end, i can equal the ring's size.
        i %= n;
        const std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
        const glm::vec2 a = points[ia], b = points[ib], c = points[ic];
        const float turn = cross(b - a, c - b);
        if (std::abs(turn) <= eps) {
            // A point on a straight line (or a spike back along it) adds no area.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            continue;
        }
        bool ear = turn > 0.0f;
        if (ear) {
            for (std::size_t k = 0; k < n && ear; ++k) {
                const std::uint32_t ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                const glm::vec2 p = points[ik];
                // Different indices may share a position where an outline touches itself; such a
                // point on a corner of the ear must not block it.
                if (p == a || p == b || p == c) continue;
                if (in_triangle(p, a, b, c)) ear = false;
            }
        }
        // When rounding leaves no clean ear (a nearly self-touching outline), take the convex
        // corner anyway rather than loop for ever.
        if (ear || (misses >= n && turn > 0.0f) || misses >= 2 * n) {
            // A corner that is not convex, forced out after two full rounds, is dropped without a
            // triangle. Each pass thus either shrinks the ring or adds a miss, and misses are
            // bounded, so the loop ends.
            if (turn > 0.0f) out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
        } else {
            ++i;
            ++misses;
        }
    }
    const glm::vec2 a = points[ring[0]], b = points[ring[1]], c = points[ring[2]];
    // The last three points skip the ear test but must still turn counter-clockwise by more than
    // the tolerance, or they add nothing.
    if (cross(b - a, c - b) > eps) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

void append_polygon(PictureMesh& mesh, std::span<const glm::vec2> points, const Paint& paint) {
    const std::vector<std::uint32_t> tris = triangulate(points);
    if (tris.empty()) return;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Every point is added, even those triangulate() dropped, because its indices count in
    // `points`; adding `base` is then enough to place them in the mesh.
    for (glm::vec2 p : points) mesh.vertices.push_back(PictureVertex{p, paint.at(p)});
    for (std::uint32_t t : tris) mesh.indices.push_back(base + t);
}

void append_ellipse(PictureMesh& mesh, glm::vec2 center, glm::vec2 radii, const Paint& paint,
                    int segments) {
    radii = glm::abs(radii);
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    // The larger radius decides, so a long thin ellipse is still smooth along its length.
    if (segments < 3) segments = auto_segments(std::max(radii.x, radii.y));
    std::vector<glm::vec2> outline(static_cast<std::size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        // Counter-clockwise with y up, as append_fan() expects; s stops short of `segments`, so
        // the first point is not repeated.
        outline[static_cast<std::size_t>(s)] = center + radii * glm::vec2(std::cos(a), std::sin(a));
    }
    // Four rings cost seven times the triangles of one, so only radial paint gets them.
    append_fan(mesh, center, outline, paint, paint.kind == Paint::Kind::Radial ? 4 : 1);
}

std::vector<glm::vec2> rounded_rect_outline(glm::vec2 min, glm::vec2 max, float radius,
                                            int corner_segments) {
    const glm::vec2 lo = glm::min(min, max), hi = glm::max(min, max);
    // Half the shorter side at most, or opposite arcs would cross: a 40 x 20 rectangle asked for
    // radius 15 gets 10.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    if (radius <= 0.0f) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    if (corner_segments < 1) corner_segments = std::max(2, auto_segments(radius) / 4);
    std::vector<glm::vec2> out;
    const glm::vec2 centers[4] = {{lo.x + radius, lo.y + radius},
                                  {hi.x - radius, lo.y + radius},
                                  {hi.x - radius, hi.y - radius},
                                  {lo.x + radius, hi.y - radius}};
    const float half_pi = 0.5f * std::numbers::pi_v<float>;
    for (int corner = 0; corner < 4; ++corner) {
        // The first arc starts pointing left and turns towards down; each next corner starts a
        // quarter turn further, which gives the order bottom left, bottom right, top right, top
        // left.
        const float start = std::numbers::pi_v<float> + half_pi * static_cast<float>(corner);
        // Both ends of each arc are included, so 4 segments per corner make 20 points; the
        // straight sides are the steps from one arc's end to the next one's start.
        for (int s = 0; s <= corner_segments; ++s) {
            const float a =
                start + half_pi * static_cast<float>(s) / static_cast<float>(corner_segments);
            out.push_back(centers[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

void append_rounded_rect(PictureMesh& mesh, glm::vec2 min, glm::vec2 max, float radius,
                         const Paint& paint, int corner_segments) {
    if (min.x == max.x || min.y == max.y) return;
    const std::vector<glm::vec2> outline = rounded_rect_outline(min, max, radius, corner_segments);
    append_fan(mesh, 0.5f * (min + max), outline, paint, 1);
}

void append_stroke(PictureMesh& mesh, std::span<const glm::vec2> points, float width,
                   const Paint& paint, bool closed) {
    if (points.size() < 2 || width <= 0.0f) return;
    const float half = 0.5f * width;
    // A closed stroke has one more segment, from the last point back to the first: three points
    // give 3 segments closed and 2 open.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const glm::vec2 a = points[s], b = points[(s + 1) % points.size()];
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // Repeated points have no direction, and dividing by their length would be a division by
        // zero.
        if (len <= 0.0f) continue;
        // The left-hand normal, half the width long: from (0,0) to (10,0) at width 4 it is (0,2),
        // so the quad's corners are (0,-2), (10,-2), (10,2), (0,2).
        const glm::vec2 n = glm::vec2(-d.y, d.x) / len * half;
        const std::uint32_t i0 = add_vertex(mesh, a - n, paint);
        const std::uint32_t i1 = add_vertex(mesh, b - n, paint);
        const std::uint32_t i2 = add_vertex(mesh, b + n, paint);
        const std::uint32_t i3 = add_vertex(mesh, a + n, paint);
        mesh.indices.insert(mesh.indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Round joins fill the wedges between neighbouring segments.
    const std::size_t first = closed ? 0 : 1;
    // An open stroke gets joins at its inner points only, which leaves its two ends square.
    const std::size_t last = closed ? points.size() : points.size() - 1;
    const int join_segments = std::max(8, auto_segments(half) / 2);
    for (std::size_t k = first; k < last; ++k)
        append_ellipse(mesh, points[k], {half, half}, paint, join_segments);
}

VectorArt::VectorArt(glm::vec2 native_size_px, float pixels_per_unit)
    : m_native_size(native_size_px), m_pixels_per_unit(pixels_per_unit) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(native_size_px.x > 0.0f && native_size_px.y > 0.0f))
        throw std::invalid_argument("a picture needs a positive native size");
    if (!(pixels_per_unit > 0.0f))
        throw std::invalid_argument("a picture needs a positive number of pixels per unit");
}

VectorArt& VectorArt::fill_path(std::span<const glm::vec2> points, const Paint& paint) {
    append_polygon(m_mesh, points, paint);
    return *this;
}

VectorArt& VectorArt::fill_circle(glm::vec2 center, float radius, const Paint& paint,
                                  int segments) {
    append_ellipse(m_mesh, center, {radius, radius}, paint, segments);
    return *this;
}

VectorArt& VectorArt::fill_ellipse(glm::vec2 center, glm::vec2 radii, const Paint& paint,
                                   int segments) {
    append_ellipse(m_mesh, center, radii, paint, segments);
    return *this;
}

VectorArt& VectorArt::fill_rounded_rect(glm::vec2 min, glm::vec2 max, float radius,
                                        const Paint& paint) {
    append_rounded_rect(m_mesh, min, max, radius, paint);
    return *this;
}

VectorArt& VectorArt::stroke(std::span<const glm::vec2> points, float width, const Paint& paint,
                             bool closed) {
    append_stroke(m_mesh, points, width, paint, closed);
    return *this;
}

PictureRef VectorArt::build(std::string name) const {
    // The mesh is passed on without being moved from, so the same art can be drawn on further and
    // built again.
    return std::make_shared<const Picture>(std::move(name), m_native_size, m_pixels_per_unit,
                                           m_mesh);
}

ComposedPicture compose_pictures(std::string name, float pixels_per_unit,
                                 std::span<const PictureLayer> layers) {
    if (!(pixels_per_unit > 0.0f))
        throw std::invalid_argument("compose_pictures: pixels per unit must be positive");
    // Inverted bounds, so that the first layer sets both ends.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const PictureLayer& layer : layers) {
        if (!layer.picture) throw std::invalid_argument("compose_pictures: a layer has no picture");
        // A negative size keeps its sign in the scale further down, which mirrors the layer, while
        // the bounds need its absolute extent.
        lo = glm::min(lo, layer.centre - 0.5f * glm::abs(layer.size));
        hi = glm::max(hi, layer.centre + 0.5f * glm::abs(layer.size));
    }
    // Without layers the inverted bounds would remain; zero gives an empty picture of no size at
    // the origin.
    if (layers.empty()) lo = hi = glm::vec2(0.0f);
    const glm::vec2 centre = 0.5f * (lo + hi);
    PictureMesh mesh;
    for (const PictureLayer& layer : layers) {
        // A layer's mesh pixel is size / native size world units; the result's is
        // 1 / pixels_per_unit.
        const glm::vec2 native = glm::max(layer.picture->native_size(), glm::vec2(1e-3f));
        // A layer 4 world units wide from a picture 200 pixels wide, at 100 pixels per unit, is
        // scaled by 4 / 200 * 100 = 2.
        const glm::vec2 scale = layer.size / native * pixels_per_unit;
        // Positions become relative to the middle of the bounds, since mesh coordinates start at a
        // picture's centre; the caller gets that middle back to place the result.
        const glm::vec2 offset = (layer.centre - centre) * pixels_per_unit;
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        const PictureMesh& m = layer.picture->mesh();
        for (const PictureVertex& v : m.vertices)
            mesh.vertices.push_back({offset + v.position * scale, v.color});
        for (const std::uint32_t i : m.indices) mesh.indices.push_back(first + i);
    }
    auto picture = std::make_shared<const Picture>(std::move(name), (hi - lo) * pixels_per_unit,
                                                   pixels_per_unit, std::move(mesh));
    return {std::move(picture), centre};
}

void PictureLibrary::add(PictureRef picture) {
    if (!picture) throw std::invalid_argument("PictureLibrary::add: no picture");
    // std::move is only a cast, so name() is still read from the full pointer before the
    // assignment empties it. A replaced picture lives on while other references hold it.
    m_pictures[picture->name()] = std::move(picture);
}

PictureRef PictureLibrary::find(std::string_view name) const {
    // The map's std::less<> compares with a string_view directly, so a lookup builds no temporary
    // string.
    auto it = m_pictures.find(name);
    return it == m_pictures.end() ? nullptr : it->second;
}

PictureRef PictureLibrary::get(std::string_view name) const {
    if (PictureRef p = find(name)) return p;
    throw std::out_of_range("no picture named \"" + std::string(name) +
                            "\" in the picture library");
}

// In the map's order, so sorted by name and not by when they were added.
std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, picture] : m_pictures) out.push_back(name);
    return out;
}

PictureLibrary& PictureLibrary::shared() {
    // Constructed on the first call, so code running during static initialisation can already use
    // it.
    static PictureLibrary library;
    return library;
}

}  // namespace fb
