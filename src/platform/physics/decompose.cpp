#include "platform/physics/decompose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

// The outline is cleaned (repeated and straight-line points dropped, checked for crossings),
// turned counter-clockwise, cut into triangles by ear clipping, and the triangles are then
// merged back across their shared diagonals while the result stays convex and small enough
// (Hertel-Mehlhorn). All arithmetic is in double; the input points are floats.

namespace fb {
namespace {

using P = glm::dvec2;

// Relative tolerances: points closer than this fraction of the polygon's size are one point;
// a turn whose sine is below kFlatSine counts as straight.
constexpr double kSameRelative = 1e-6;
constexpr double kFlatSine = 1e-6;

double cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}

// > 0 when a -> b -> c turns left (counter-clockwise).
double orient(P a, P b, P c) {
    return cross(b - a, c - b);
}

// The turn at b is straight (within tolerance), either way, including a fold back.
bool is_flat(P a, P b, P c) {
    const P e1 = b - a;
    const P e2 = c - b;
    return std::abs(cross(e1, e2)) <= kFlatSine * glm::length(e1) * glm::length(e2);
}

// A left turn that is not straight.
bool is_convex_turn(P a, P b, P c) {
    return orient(a, b, c) > 0.0 && !is_flat(a, b, c);
}

double signed_area(const std::vector<P>& pts) {
    double twice = 0.0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) twice += cross(pts[i], pts[(i + 1) % n]);
    return 0.5 * twice;
}

// Point p on the closed segment ab, given that a, b, p are collinear.
bool on_segment(P a, P b, P p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int sign(double v) {
    return (v > 0.0) - (v < 0.0);
}

// Closed segments ab and cd share at least one point.
bool segments_meet(P a, P b, P c, P d) {
    const int o1 = sign(orient(a, b, c));
    const int o2 = sign(orient(a, b, d));
    const int o3 = sign(orient(c, d, a));
    const int o4 = sign(orient(c, d, b));
    if (o1 != o2 && o3 != o4) return true;
    // Collinear cases: an end point of one segment lies on the other.
    return (o1 == 0 && on_segment(a, b, c)) || (o2 == 0 && on_segment(a, b, d)) ||
           (o3 == 0 && on_segment(c, d, a)) || (o4 == 0 && on_segment(c, d, b));
}

bool self_intersects(const std::vector<P>& pts) {
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P a = pts[i];
        const P b = pts[(i + 1) % n];
        // Edges i and j share a corner when j == i + 1 or (i == 0 and j == n - 1).
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (segments_meet(a, b, pts[j], pts[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Drops points whose turn is straight (collinear with both neighbours, or a zero-width
// spike), until none is left.
void drop_flat_points(std::vector<P>& pts) {
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3;) {
            const std::size_t n = pts.size();
            const P a = pts[(i + n - 1) % n];
            const P c = pts[(i + 1) % n];
            if (is_flat(a, pts[i], c)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

// The outline as a clean, counter-clockwise simple polygon, or GeometryError.
std::vector<P> clean_outline(std::span<const glm::vec2> polygon) {
    std::vector<P> raw;
    raw.reserve(polygon.size());
    P lo{0.0, 0.0};
    P hi{0.0, 0.0};
    for (const glm::vec2 v : polygon) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            throw GeometryError("polygon collider: a point is not a finite number");
        const P p{v.x, v.y};
        if (raw.empty()) {
            lo = hi = p;
        } else {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        raw.push_back(p);
    }
    const double size = std::max(hi.x - lo.x, hi.y - lo.y);
    const double same2 = (kSameRelative * size) * (kSameRelative * size);

    std::vector<P> pts;
    pts.reserve(raw.size());
    for (const P p : raw) {
        const P d = pts.empty() ? P{1.0, 1.0} : p - pts.back();
        if (pts.empty() || glm::dot(d, d) > same2) pts.push_back(p);
    }
    while (pts.size() > 1) {
        const P d = pts.front() - pts.back();
        if (glm::dot(d, d) > same2) break;
        pts.pop_back();
    }
    if (size == 0.0 || pts.size() < 3) {
        const std::size_t distinct =
            size == 0.0 ? std::min<std::size_t>(pts.size(), 1) : pts.size();
        throw GeometryError("polygon collider needs at least 3 distinct points, got " +
                            std::to_string(distinct));
    }

    drop_flat_points(pts);
    if (pts.size() < 3) throw GeometryError("polygon collider has zero area (points on a line)");
    if (self_intersects(pts))
        throw GeometryError("polygon collider outline crosses or touches itself");
    const double area = signed_area(pts);
    if (std::abs(area) <= 1e-12 * size * size)
        throw GeometryError("polygon collider has zero area");
    if (area < 0.0) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Three corners, as indices into the outline.
using Triangle = std::array<std::size_t, 3>;

// Ear clipping on a counter-clockwise simple polygon. Among the ears it always cuts the
// best-shaped one (closest to equilateral), which avoids long slivers.
std::vector<Triangle> triangulate(const std::vector<P>& pts) {
    const std::size_t n = pts.size();
    std::vector<std::size_t> prev(n);
    std::vector<std::size_t> next(n);
    for (std::size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    std::vector<char> convex(n);
    std::vector<char> ear(n);
    auto update_convex = [&](std::size_t i) {
        convex[i] = is_convex_turn(pts[prev[i]], pts[i], pts[next[i]]) ? 1 : 0;
    };
    // An ear: a convex corner whose triangle holds no other remaining point that is not
    // itself convex (only such points can lie inside it), borders included.
    auto update_ear = [&](std::size_t i) {
        ear[i] = 0;
        if (!convex[i]) return;
        const P a = pts[prev[i]];
        const P b = pts[i];
        const P c = pts[next[i]];
        for (std::size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
            if (convex[j]) continue;
            const P p = pts[j];
            if (orient(a, b, p) >= 0.0 && orient(b, c, p) >= 0.0 && orient(c, a, p) >= 0.0) return;
        }
        ear[i] = 1;
    };
    auto quality = [&](std::size_t i) {
        const P a = pts[prev[i]];
        const P b = pts[i];
        const P c = pts[next[i]];
        const double edges =
            glm::dot(b - a, b - a) + glm::dot(c - b, c - b) + glm::dot(a - c, a - c);
        return edges > 0.0 ? orient(a, b, c) / edges : 0.0;
    };

    for (std::size_t i = 0; i < n; ++i) update_convex(i);
    for (std::size_t i = 0; i < n; ++i) update_ear(i);

    std::vector<Triangle> tris;
    tris.reserve(n);
    std::size_t start = 0;
    std::size_t remaining = n;
    while (remaining > 3) {
        std::optional<std::size_t> best;  // the corner to cut
        double best_quality = -1.0;
        bool any_flat = false;
        for (int pass = 0; pass < 2 && !best; ++pass) {
            if (pass == 1) {
                // Every ear was missed by the neighbour-only updates: look again everywhere.
                std::size_t i = start;
                do {
                    update_ear(i);
                    i = next[i];
                } while (i != start);
            }
            std::size_t i = start;
            do {
                if (ear[i]) {
                    const double q = quality(i);
                    if (q > best_quality) {
                        best_quality = q;
                        best = i;
                    }
                }
                if (is_flat(pts[prev[i]], pts[i], pts[next[i]])) any_flat = true;
                i = next[i];
            } while (i != start);
        }

        bool emit = true;
        if (!best) {
            // Only rounding can get here. A straight corner is cut without a triangle; failing
            // that, the most convex corner is cut so that the loop always ends.
            double most = -std::numeric_limits<double>::infinity();  // some corner is chosen
            std::size_t i = start;
            do {
                if (any_flat && is_flat(pts[prev[i]], pts[i], pts[next[i]])) {
                    best = i;
                    emit = false;
                    break;
                }
                const double o = orient(pts[prev[i]], pts[i], pts[next[i]]);
                if (o > most) {
                    most = o;
                    best = i;
                }
                i = next[i];
            } while (i != start);
            if (emit && most <= 0.0) emit = false;
        }

        const std::size_t a = prev[*best];
        const std::size_t c = next[*best];
        if (emit) tris.push_back({a, *best, c});
        next[a] = c;
        prev[c] = a;
        --remaining;
        start = a;
        update_convex(a);
        update_convex(c);
        update_ear(a);
        update_ear(c);
    }
    const std::size_t a = start;
    const std::size_t b = next[a];
    const std::size_t c = next[b];
    if (orient(pts[a], pts[b], pts[c]) > 0.0) tris.push_back({a, b, c});
    return tris;
}

// Drops straight-turn corners of a convex piece (as indices into pts).
void drop_flat_corners(std::vector<std::size_t>& piece, const std::vector<P>& pts) {
    bool changed = true;
    while (changed && piece.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < piece.size() && piece.size() >= 3;) {
            const std::size_t n = piece.size();
            if (is_flat(pts[piece[(i + n - 1) % n]], pts[piece[i]], pts[piece[(i + 1) % n]])) {
                piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

// The directed edge a -> b as one number. An outline has far fewer than 2^32 points, so the
// two halves never mix.
std::uint64_t edge_key(std::size_t a, std::size_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

// Merges neighbouring pieces across their shared diagonal while the union stays convex and
// has at most kMaxPieceVertices corners. Longer diagonals go first: removing them tends to
// leave fewer, rounder pieces.
std::vector<std::vector<std::size_t>> merge_convex(const std::vector<Triangle>& tris,
                                                   const std::vector<P>& pts) {
    std::vector<std::vector<std::size_t>> pieces;
    pieces.reserve(tris.size());
    std::unordered_map<std::uint64_t, std::size_t> owner;  // directed edge -> piece
    for (const Triangle& t : tris) {
        const std::size_t id = pieces.size();
        pieces.push_back({t[0], t[1], t[2]});
        for (std::size_t k = 0; k < 3; ++k) owner[edge_key(t[k], t[(k + 1) % 3])] = id;
    }

    std::vector<std::pair<std::size_t, std::size_t>> diagonals;
    for (const Triangle& t : tris) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t a = t[k];
            const std::size_t b = t[(k + 1) % 3];
            if (a < b && owner.count(edge_key(b, a))) diagonals.emplace_back(a, b);
        }
    }
    std::sort(diagonals.begin(), diagonals.end(), [&](auto x, auto y) {
        const P dx = pts[x.second] - pts[x.first];
        const P dy = pts[y.second] - pts[y.first];
        return glm::dot(dx, dx) > glm::dot(dy, dy);
    });

    std::vector<char> alive(pieces.size(), 1);
    auto corner_ok = [&](std::size_t p, std::size_t v, std::size_t q) {
        return orient(pts[p], pts[v], pts[q]) >= 0.0 || is_flat(pts[p], pts[v], pts[q]);
    };
    for (const auto& [a, b] : diagonals) {
        const auto fa = owner.find(edge_key(a, b));
        const auto fb = owner.find(edge_key(b, a));
        if (fa == owner.end() || fb == owner.end()) continue;
        const std::size_t pa = fa->second;
        const std::size_t pb = fb->second;
        if (pa == pb || !alive[pa] || !alive[pb]) continue;
        const std::vector<std::size_t>& A = pieces[pa];
        const std::vector<std::size_t>& B = pieces[pb];
        const std::size_t na = A.size();
        const std::size_t nb = B.size();
        const std::size_t ia =
            static_cast<std::size_t>(std::find(A.begin(), A.end(), a) - A.begin());
        const std::size_t ib =
            static_cast<std::size_t>(std::find(B.begin(), B.end(), b) - B.begin());
        // A runs ... a, b ...; B runs ... b, a ... . The union runs from b around A to a, then
        // through B's corners strictly between a and b.
        std::vector<std::size_t> merged;
        merged.reserve(na + nb - 2);
        for (std::size_t k = 1; k <= na; ++k) merged.push_back(A[(ia + k) % na]);
        for (std::size_t k = 2; k < nb; ++k) merged.push_back(B[(ib + k) % nb]);
        const std::size_t n = merged.size();
        // a sits at index na - 1, b at index 0.
        const bool ok_a = corner_ok(merged[na - 2], merged[na - 1], merged[na % n]);
        const bool ok_b = corner_ok(merged[n - 1], merged[0], merged[1]);
        if (!ok_a || !ok_b) continue;
        std::vector<std::size_t> trimmed = merged;
        drop_flat_corners(trimmed, pts);
        if (trimmed.size() > kMaxPieceVertices) continue;

        owner.erase(edge_key(a, b));
        owner.erase(edge_key(b, a));
        for (std::size_t k = 0; k < n; ++k) owner[edge_key(merged[k], merged[(k + 1) % n])] = pa;
        pieces[pa] = std::move(merged);
        alive[pb] = 0;
    }

    std::vector<std::vector<std::size_t>> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!alive[i]) continue;
        drop_flat_corners(pieces[i], pts);
        if (pieces[i].size() >= 3) out.push_back(std::move(pieces[i]));
    }
    return out;
}

}  // namespace

std::vector<std::vector<glm::vec2>> decompose_convex(std::span<const glm::vec2> polygon) {
    const std::vector<P> pts = clean_outline(polygon);
    const std::size_t n = pts.size();

    auto to_floats = [&](const std::vector<std::size_t>& idx) {
        std::vector<glm::vec2> piece;
        piece.reserve(idx.size());
        for (const std::size_t i : idx)
            piece.emplace_back(static_cast<float>(pts[i].x), static_cast<float>(pts[i].y));
        return piece;
    };

    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        convex = is_convex_turn(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]);
    std::vector<std::vector<glm::vec2>> out;
    if (convex && n <= kMaxPieceVertices) {
        std::vector<std::size_t> all(n);
        for (std::size_t i = 0; i < n; ++i) all[i] = i;
        out.push_back(to_floats(all));
        return out;
    }
    for (const std::vector<std::size_t>& piece : merge_convex(triangulate(pts), pts))
        out.push_back(to_floats(piece));
    return out;
}

}  // namespace fb
