#include "platform/render/tile_maker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/render/vector_art.h"

namespace fb {
namespace {

std::size_t to_size(int n) {
    return static_cast<std::size_t>(std::max(n, 0));
}

// Whether the triangle at index `i` of the mesh's indices refers to vertices that exist.
bool valid_triangle(const PictureMesh& mesh, std::size_t vertices, std::size_t i) {
    return mesh.indices[i] < vertices && mesh.indices[i + 1] < vertices &&
           mesh.indices[i + 2] < vertices;
}

// The corners of the triangle at index `i` of the mesh's indices in texels less `origin`
// (a tile's first texel), and their colours.
void corners_of(const TileLayout& layout, std::size_t i, glm::vec2 origin, glm::vec2 (&at)[3],
                Rgba (&color)[3]) {
    const PictureMesh& mesh = layout.picture->mesh();
    for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t n = mesh.indices[i + k];
        at[k] = layout.texels[n] - origin;
        color[k] = layout.colors[n];
    }
}

// Whether all three points lie beyond `lo` or `hi` on one axis.
bool outside(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 lo, glm::vec2 hi) {
    return std::max({a.x, b.x, c.x}) < lo.x || std::max({a.y, b.y, c.y}) < lo.y ||
           std::min({a.x, b.x, c.x}) > hi.x || std::min({a.y, b.y, c.y}) > hi.y;
}

// Texels of margin around a picture's mesh, so that no edge pixel is cut off (one of them
// takes the shift that lines the texels up with the window's pixels).
constexpr int kPad = 2;

// The box of a mesh's vertices mapped to x_axis * x + y_axis * y.
struct Box {
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    bool empty() const { return !(lo.x <= hi.x && lo.y <= hi.y); }
};
Box mapped_box(const PictureMesh& mesh, glm::vec2 x_axis, glm::vec2 y_axis) {
    Box b;
    for (const PictureVertex& v : mesh.vertices) {
        const glm::vec2 at = x_axis * v.position.x + y_axis * v.position.y;
        b.lo = glm::min(b.lo, at);
        b.hi = glm::max(b.hi, at);
    }
    return b;
}

}  // namespace

std::optional<TileLayout> TileLayout::upright(const PictureRef& picture, Rgba tint, bool mirrored,
                                              glm::vec2 scale,
                                              const std::optional<LineUp>& line_up) {
    const Box box = mapped_box(picture->mesh(), {mirrored ? -1.0f : 1.0f, 0.0f}, {0.0f, 1.0f});
    if (box.empty()) return std::nullopt;
    const glm::vec2 extent = (box.hi - box.lo) * scale;
    if (!(extent.x < kMaxSize && extent.y < kMaxSize)) return std::nullopt;
    TileLayout l;
    l.picture = picture;
    l.tint = tint;
    l.mirrored = mirrored;
    l.scale = scale;
    l.origin = {box.lo.x - kPad / scale.x, box.hi.y + kPad / scale.y};
    if (line_up) {
        const glm::vec2 p0 = line_up->t + line_up->c0 * l.origin.x + line_up->c1 * l.origin.y;
        l.origin.x -= (p0.x - std::floor(p0.x)) / line_up->c0.x;
        l.origin.y -= (p0.y - std::floor(p0.y)) / line_up->c1.y;
    }
    const float fx = mirrored ? -1.0f : 1.0f;
    l.to_texel_x = {fx * l.scale.x, 0.0f};
    l.to_texel_y = {0.0f, -l.scale.y};
    l.texel_offset = {-l.origin.x * l.scale.x, l.origin.y * l.scale.y};
    l.size = glm::ivec2(glm::ceil(extent)) + glm::ivec2(2 * kPad + 1);
    const bool whole = l.size.x <= kWholeLimit && l.size.y <= kWholeLimit;
    l.tile_size = whole ? std::max(l.size.x, l.size.y) : kTileSize;
    l.tiles = (l.size + glm::ivec2(l.tile_size - 1)) / l.tile_size;
    return l;
}

std::optional<TileLayout> TileLayout::turned(const PictureRef& picture, Rgba tint, bool mirrored,
                                             glm::vec2 c0, glm::vec2 c1) {
    // texel = c0 * x + c1 * y + offset, the offset putting the mesh's box inside the texels.
    const Box box = mapped_box(picture->mesh(), c0, c1);
    if (box.empty()) return std::nullopt;
    const glm::vec2 extent = box.hi - box.lo;
    if (!(extent.x < kWholeLimit && extent.y < kWholeLimit)) return std::nullopt;
    TileLayout l;
    l.picture = picture;
    l.tint = tint;
    l.mirrored = mirrored;
    l.to_texel_x = c0;
    l.to_texel_y = c1;
    l.texel_offset = glm::floor(-box.lo) + glm::vec2(kPad);
    l.size = glm::ivec2(glm::ceil(extent)) + glm::ivec2(2 * kPad + 1);
    l.tile_size = std::max(l.size.x, l.size.y);
    l.tiles = {1, 1};
    return l;
}

TileBox TileLayout::tile_box(int index, int u_lo, int u_hi) const {
    const int u = (index % tiles.x) * tile_size, v = (index / tiles.x) * tile_size;
    const int u0 = std::max(u, u_lo), u1 = std::min({u + tile_size, size.x, u_hi});
    return {u0, v, u1 - u0, std::min(tile_size, size.y - v)};
}

void TileMaker::reserve(std::size_t pixels) {
    // Written once, so that the memory is there and not only promised.
    m_scratch.assign(pixels, 0);
}

void TileMaker::prepare(TileLayout& layout) {
    const PictureMesh& mesh = layout.picture->mesh();
    if (layout.texels.size() != mesh.vertices.size()) {
        layout.texels.resize(mesh.vertices.size());
        layout.colors.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const PictureVertex& pv = mesh.vertices[i];
            layout.texels[i] = layout.to_texel_x * pv.position.x +
                               layout.to_texel_y * pv.position.y + layout.texel_offset;
            layout.colors[i] = modulate(pv.color, layout.tint);
        }
    }
    if (layout.tile_count() <= 1 || !layout.tile_triangles.empty()) return;
    layout.tile_triangles.resize(to_size(layout.tile_count()));
    const float size = static_cast<float>(layout.tile_size);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (!valid_triangle(mesh, layout.texels.size(), i)) continue;
        const glm::vec2 pa = layout.texels[mesh.indices[i]];
        const glm::vec2 pb = layout.texels[mesh.indices[i + 1]];
        const glm::vec2 pc = layout.texels[mesh.indices[i + 2]];
        const glm::vec2 lo = glm::min(pa, glm::min(pb, pc)) - 1.0f;
        const glm::vec2 hi = glm::max(pa, glm::max(pb, pc)) + 1.0f;
        const int c0 = std::max(0, static_cast<int>(std::floor(lo.x / size)));
        const int r0 = std::max(0, static_cast<int>(std::floor(lo.y / size)));
        const int c1 = std::min(layout.tiles.x - 1, static_cast<int>(std::floor(hi.x / size)));
        const int r1 = std::min(layout.tiles.y - 1, static_cast<int>(std::floor(hi.y / size)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                layout.tile_triangles[to_size(r) * to_size(layout.tiles.x) + to_size(c)].push_back(
                    static_cast<std::uint32_t>(i));
    }
}

void TileMaker::release(TileLayout& layout) {
    // Moved-from empty vectors: assigning {} would keep their memory.
    layout.texels = std::vector<glm::vec2>();
    layout.colors = std::vector<Rgba>();
    layout.tile_triangles = std::vector<std::vector<std::uint32_t>>();
}

bool TileMaker::reaches_nothing(const TileLayout& layout, int index) {
    return !layout.tile_triangles.empty() && layout.tile_triangles[to_size(index)].empty();
}

bool TileMaker::opaquely_covered(const TileLayout& layout, int index) {
    const TileBox box = layout.tile_box(index);
    const glm::vec2 origin(static_cast<float>(box.u), static_cast<float>(box.v));
    // The opaque rectangles at the start of the tile's triangles (a backdrop's bands), each
    // spanning the tile's width: whether their rows make up the whole tile.
    const PictureMesh& mesh = layout.picture->mesh();
    const std::vector<std::uint32_t>* list =
        layout.tile_triangles.empty() ? nullptr : &layout.tile_triangles[to_size(index)];
    const std::size_t count = list ? list->size() : mesh.indices.size() / 3;
    auto triangle = [&](std::size_t k) {
        return list ? static_cast<std::size_t>((*list)[k]) : 3 * k;
    };
    m_rows_covered.assign(to_size(box.h), 0);
    int rows = 0;
    for (std::size_t k = 0; k + 1 < count && rows < box.h; k += 2) {
        const std::size_t i = triangle(k), j = triangle(k + 1);
        if (i + 2 >= mesh.indices.size() || j + 2 >= mesh.indices.size()) break;
        if (!valid_triangle(mesh, layout.texels.size(), i) ||
            !valid_triangle(mesh, layout.texels.size(), j))
            break;
        glm::vec2 a[3], b[3];
        Rgba ca[3], cb[3];
        corners_of(layout, i, origin, a, ca);
        corners_of(layout, j, origin, b, cb);
        const std::optional<CoveredRect> r = opaque_rectangle(a, ca, b, cb);
        if (!r || r->x0 > 0 || r->x1 < box.w) break;
        for (std::int64_t y = std::max<std::int64_t>(r->y0, 0);
             y < std::min<std::int64_t>(r->y1, box.h); ++y)
            if (!m_rows_covered[static_cast<std::size_t>(y)]) {
                m_rows_covered[static_cast<std::size_t>(y)] = 1;
                ++rows;
            }
    }
    return rows == box.h;
}

TileMaker::Made TileMaker::make(const TileLayout& layout, int index, std::uint32_t* memory,
                                bool covered, bool straight) {
    const TileBox box = layout.tile_box(index);
    if (memory)
        m_canvas.reset(memory, box.w, box.h, !covered);
    else
        m_canvas.reset(box.w, box.h);
    // The triangles in mesh order, those that reach the tile.
    const glm::vec2 origin(static_cast<float>(box.u), static_cast<float>(box.v));
    const glm::vec2 lo = origin - 1.0f;
    const glm::vec2 hi =
        origin + glm::vec2(static_cast<float>(box.w), static_cast<float>(box.h)) + 1.0f;
    const PictureMesh& mesh = layout.picture->mesh();
    Made made;
    auto fill = [&](std::size_t i) {
        const glm::vec2 pa = layout.texels[mesh.indices[i]];
        const glm::vec2 pb = layout.texels[mesh.indices[i + 1]];
        const glm::vec2 pc = layout.texels[mesh.indices[i + 2]];
        if (outside(pa, pb, pc, lo, hi)) return;
        glm::vec2 at[3];
        Rgba color[3];
        corners_of(layout, i, origin, at, color);
        m_canvas.fill_triangle(at, color);
        made.any = true;
    };
    if (!layout.tile_triangles.empty()) {
        for (const std::uint32_t i : layout.tile_triangles[to_size(index)]) fill(i);
    } else {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            if (valid_triangle(mesh, layout.texels.size(), i)) fill(i);
    }
    // Covered opaquely, every pixel is opaque: nothing to look through. Made straight, the
    // pixels are summed up in the same pass.
    made.summary = covered    ? RasterCanvas::Summary{true, false}
                   : straight ? m_canvas.make_straight()
                              : m_canvas.summary();
    return made;
}

std::uint32_t* TileMaker::scratch(int width, int height) {
    m_scratch.resize(to_size(width) * to_size(height));
    return m_scratch.data();
}

std::span<const std::uint32_t> TileMaker::straight() {
    m_canvas.straight(m_pixels);
    return m_pixels;
}

void TileMaker::draw_into(const PixelView& frame, const TileLayout& layout, glm::vec2 p0,
                          glm::vec2 du, glm::vec2 dv) {
    // Opaque all over where it is, the picture replaces what its first triangles fall on,
    // and the rest blends over those just as it would in its tiles.
    m_direct.reset(frame.pixels, frame.width, frame.height, false);
    const PictureMesh& mesh = layout.picture->mesh();
    const glm::vec2 lo(-1.0f);
    const glm::vec2 far(static_cast<float>(frame.width) + 1.0f,
                        static_cast<float>(frame.height) + 1.0f);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (!valid_triangle(mesh, layout.texels.size(), i)) continue;
        glm::vec2 at[3];
        Rgba color[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t n = mesh.indices[i + k];
            at[k] = p0 + layout.texels[n].x * du + layout.texels[n].y * dv;
            color[k] = layout.colors[n];
        }
        if (outside(at[0], at[1], at[2], lo, far)) continue;
        m_direct.fill_triangle(at, color);
    }
}

}  // namespace fb
