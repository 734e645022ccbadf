/*
 * Cuts a picture's triangles at a vertical line, for partly filled bars. fill_cut_x turns a
 * fraction into the mesh x of that line, and clip_mesh_left_of builds a new mesh from what lies on
 * or left of it. The source mesh is only read, so one shared picture can be drawn with different
 * fills.
 */
#include "platform/render/fill_clip.h"

#include <algorithm>
#include <array>

#include "platform/render/vector_art.h"

namespace fb {

float fill_cut_x(const Picture& picture, float fill) {
    const float w = picture.native_size().x;
    // For a width of 200, a fill of 0.25 gives -100 + 50 = -50; a fill of 1.7 is clamped and gives
    // 100.
    return -0.5f * w + std::clamp(fill, 0.0f, 1.0f) * w;
}

PictureMesh clip_mesh_left_of(const PictureMesh& mesh, float cut_x) {
    PictureMesh out;
    out.vertices.reserve(mesh.vertices.size());
    out.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<PictureVertex, 3> tri = {mesh.vertices[mesh.indices[t]],
                                                  mesh.vertices[mesh.indices[t + 1]],
                                                  mesh.vertices[mesh.indices[t + 2]]};
        int inside = 0;
        for (const PictureVertex& v : tri) inside += v.position.x <= cut_x ? 1 : 0;
        if (inside == 0) continue;
        // One pass of polygon clipping against the half plane x <= cut_x: a triangle becomes
        // a convex polygon of at most four corners, emitted as a fan.
        std::array<PictureVertex, 4> poly{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const PictureVertex& a = tri[i];
            const PictureVertex& b = tri[(i + 1) % 3];
            const bool a_in = a.position.x <= cut_x;
            const bool b_in = b.position.x <= cut_x;
            if (a_in) poly[n++] = a;
            // One end is in and the other out, so their x values differ and the divisor is not
            // zero: from -10 to 30 with the cut at 0, s is 0.25.
            if (a_in != b_in) {
                const float s = (cut_x - a.position.x) / (b.position.x - a.position.x);
                PictureVertex cut;
                cut.position = a.position + (b.position - a.position) * s;
                // Set exactly, as rounding in the interpolation could leave the corner just off
                // the line.
                cut.position.x = cut_x;
                cut.color = mix(a.color, b.color, s);
                poly[n++] = cut;
            }
        }
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (std::size_t i = 0; i < n; ++i) out.vertices.push_back(poly[i]);
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
    return out;
}

}  // namespace fb
