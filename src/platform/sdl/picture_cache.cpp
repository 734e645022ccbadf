#include "platform/sdl/picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/fill_clip.h"
#include "platform/render/pixel_blend.h"
#include "platform/render/vector_art.h"

namespace fb {
namespace {

// Texels of margin around a picture's mesh, so that no edge pixel is cut off (one of them
// takes the shift that lines the texels up with the window's pixels).
constexpr int kPad = 2;

std::uint32_t pack(Rgba c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

std::int32_t scale_step(float scale) {
    return static_cast<std::int32_t>(
        std::lround(std::log2(scale) * static_cast<float>(PictureCache::kScaleSteps)));
}

float step_scale(std::int32_t step) {
    return std::exp2(static_cast<float>(step) / static_cast<float>(PictureCache::kScaleSteps));
}

float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

int round_px(float v) {
    return static_cast<int>(std::lround(v));
}

// The box of a mesh's vertices mapped to x_axis * x + y_axis * y (empty: lo above hi).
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

std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.picture);
    auto mix_in = [&h](std::uint64_t v) {
        h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    mix_in(k.tint);
    mix_in((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.scale_x)) << 32) |
           static_cast<std::uint32_t>(k.scale_y));
    mix_in(k.mirrored ? 1 : 0);
    mix_in(static_cast<std::uint32_t>(k.turn));
    return h;
}

PictureCache::PictureCache(SDL_Renderer* target) : m_target(target) {
    SDL_RendererInfo info{};
    m_software = target && SDL_GetRendererInfo(target, &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void PictureCache::set_frame_surface(SDL_Surface* surface) {
    const bool usable = surface && surface->format->BytesPerPixel == 4 &&
                        (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                         surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    m_frame_surface = m_software && usable ? surface : nullptr;
}

namespace {

// Whether the triangle at index `i` of the mesh's indices refers to vertices that exist.
bool valid_triangle(const PictureMesh& mesh, std::size_t vertices, std::size_t i) {
    return mesh.indices[i] < vertices && mesh.indices[i + 1] < vertices &&
           mesh.indices[i + 2] < vertices;
}

// A cached texture's texels (unless `texture` is null) and the frame surface's pixels, locked
// for as long as it lives (what the renderer has queued is drawn first, so that it lies
// beneath).
struct FramePixels {
    FramePixels(SDL_Renderer* target, SDL_Texture* texture, SDL_Surface* frame)
        : m_texture(texture), m_frame(frame) {
        if (texture && SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return;
        SDL_RenderFlush(target);
        if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) {
            if (texture) SDL_UnlockTexture(texture);
            return;
        }
        ok = true;
    }
    ~FramePixels() {
        if (!ok) return;
        if (SDL_MUSTLOCK(m_frame)) SDL_UnlockSurface(m_frame);
        if (m_texture) SDL_UnlockTexture(m_texture);
    }
    FramePixels(const FramePixels&) = delete;
    FramePixels& operator=(const FramePixels&) = delete;

    bool ok = false;
    void* texels = nullptr;
    int pitch = 0;

  private:
    SDL_Texture* m_texture;
    SDL_Surface* m_frame;
};

// The part of a destination rectangle inside the frame.
struct FrameClip {
    FrameClip(const SDL_Rect& dst, const SDL_Surface& frame)
        : x0(std::max(dst.x, 0)),
          y0(std::max(dst.y, 0)),
          x1(std::min(dst.x + dst.w, frame.w)),
          y1(std::min(dst.y + dst.h, frame.h)) {}
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int x0, y0, x1, y1;
};

// The source row or column nearest to destination row or column `d` (tiles may be drawn a
// pixel wider or narrower than their texels).
int nearest_texel(int d, int dst_start, int dst_size, int src_start, int src_size) {
    return src_start +
           static_cast<int>((static_cast<long long>(d - dst_start) * src_size) / dst_size);
}

void nearest_columns(std::vector<int>& columns, const SDL_Rect& src, const SDL_Rect& dst,
                     const FrameClip& clip) {
    columns.resize(static_cast<std::size_t>(clip.x1 - clip.x0));
    for (int x = clip.x0; x < clip.x1; ++x)
        columns[static_cast<std::size_t>(x - clip.x0)] =
            nearest_texel(x, dst.x, dst.w, src.x, src.w);
}

std::uint32_t* frame_row(const SDL_Surface& frame, int y, int x) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * frame.pitch) +
           x;
}

}  // namespace

bool PictureCache::copy_to_frame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                                 bool blend) {
    if (!m_frame_surface || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    SDL_Surface* frame = m_frame_surface;
    const FrameClip clip(dst, *frame);
    if (clip.empty()) return true;
    const FramePixels access(m_target, texture, frame);
    if (!access.ok) return false;
    void* const locked = access.texels;
    const int pitch = access.pitch;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if (scaled) nearest_columns(m_columns, src, dst, clip);
    const int width = clip.x1 - clip.x0;
    std::vector<std::uint32_t> row;
    for (int y = clip.y0; y < clip.y1; ++y) {
        const int sy = nearest_texel(y, dst.y, dst.h, src.y, src.h);
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked) + static_cast<std::ptrdiff_t>(sy) * pitch);
        std::uint32_t* const to = frame_row(*frame, y, clip.x0);
        const std::uint32_t* texels = from + src.x + (clip.x0 - dst.x);
        if (scaled) {
            row.resize(m_columns.size());
            for (std::size_t i = 0; i < m_columns.size(); ++i) row[i] = from[m_columns[i]];
            texels = row.data();
        }
        if (blend)
            blend_row(to, texels, width);
        else
            std::memcpy(to, texels, static_cast<std::size_t>(width) * 4);
    }
    return true;
}

bool PictureCache::runs_to_frame(const RowRuns& runs, const SDL_Rect& src, const SDL_Rect& dst,
                                 bool blend) {
    if (!m_frame_surface || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    SDL_Surface* frame = m_frame_surface;
    const FrameClip clip(dst, *frame);
    if (clip.empty()) return true;
    const FramePixels access(m_target, nullptr, frame);
    if (!access.ok) return false;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const int width = clip.x1 - clip.x0;
    const int from_x = src.x + (clip.x0 - dst.x);
    if (!scaled && !blend && frame->pitch % 4 == 0) {
        runs.fill(src.y + (clip.y0 - dst.y), clip.y1 - clip.y0, from_x, width,
                  frame_row(*frame, clip.y0, clip.x0), frame->pitch / 4);
        return true;
    }
    if (scaled) {
        // A tile a pixel wider or narrower than its texels: its row, then the nearest texel
        // of each column, as copy_to_frame takes them.
        m_row.resize(static_cast<std::size_t>(runs.width()));
        m_gathered.resize(static_cast<std::size_t>(width));
        nearest_columns(m_columns, src, dst, clip);
    }
    for (int y = clip.y0; y < clip.y1; ++y) {
        const int sy = nearest_texel(y, dst.y, dst.h, src.y, src.h);
        std::uint32_t* const to = frame_row(*frame, y, clip.x0);
        if (!scaled) {
            if (blend)
                runs.blend(sy, from_x, width, to);
            else
                runs.fill(sy, from_x, width, to);
            continue;
        }
        runs.fill(sy, 0, runs.width(), m_row.data());
        std::uint32_t* const out = blend ? m_gathered.data() : to;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            out[i] = m_row[static_cast<std::size_t>(m_columns[i])];
        if (blend) blend_row(to, out, width);
    }
    return true;
}

bool PictureCache::turn_to_frame(SDL_Texture* texture, const SDL_Rect& src, glm::vec2 centre,
                                 glm::vec2 du, glm::vec2 dv) {
    if (!m_frame_surface || src.w <= 0 || src.h <= 0) return false;
    const float det = du.x * dv.y - du.y * dv.x;
    if (!(std::abs(det) > 1e-6f) || !std::isfinite(det) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y))
        return false;
    SDL_Surface* frame = m_frame_surface;
    // Triangles are rasterised with their corners moved down to whole pixels: the texture's
    // content lies half a texel up and left along its own axes, and the same picture drawn
    // directly half a pixel up and left in the window. Moved by the difference, a turned
    // copy lands where the picture's own triangles would.
    centre += 0.5f * (du + dv) - glm::vec2(0.5f);
    // Window offset d from the centre to texel offset: (a, b) = inverse([du dv]) d.
    const double inv = 1.0 / static_cast<double>(det);
    const double ax = dv.y * inv, ay = -dv.x * inv, bx = -du.y * inv, by = du.x * inv;
    const double hw = 0.5 * src.w, hh = 0.5 * src.h;
    // The turned rectangle's bounding box, inside the frame.
    float lo_x = centre.x, hi_x = centre.x, lo_y = centre.y, hi_y = centre.y;
    for (const float sa : {-1.0f, 1.0f})
        for (const float sb : {-1.0f, 1.0f}) {
            const glm::vec2 c =
                centre + sa * static_cast<float>(hw) * du + sb * static_cast<float>(hh) * dv;
            lo_x = std::min(lo_x, c.x);
            hi_x = std::max(hi_x, c.x);
            lo_y = std::min(lo_y, c.y);
            hi_y = std::max(hi_y, c.y);
        }
    const int x_first = std::max(0, static_cast<int>(std::floor(lo_x)));
    const int x_last = std::min(frame->w - 1, static_cast<int>(std::ceil(hi_x)));
    const int y_first = std::max(0, static_cast<int>(std::floor(lo_y)));
    const int y_last = std::min(frame->h - 1, static_cast<int>(std::ceil(hi_y)));
    if (x_first > x_last || y_first > y_last) return true;

    const FramePixels access(m_target, texture, frame);
    if (!access.ok) return false;
    void* const locked = access.texels;
    const int pitch = access.pitch;
    // Along a row, a and b change by (ax, bx) a pixel; each must stay within [-half, half).
    // The columns where both do, from each bound in turn, then the nearest texel of each.
    auto narrow = [](double at, double step, double lo, double hi, double& x0, double& x1) {
        if (step == 0.0) {
            if (at < lo || at >= hi) x1 = x0 - 1.0;
            return;
        }
        double from = (lo - at) / step, to = (hi - at) / step;
        if (step < 0.0) std::swap(from, to);
        x0 = std::max(x0, std::ceil(from));
        x1 = std::min(x1, std::ceil(to) - 1.0);
    };
    for (int y = y_first; y <= y_last; ++y) {
        const double dy = y + 0.5 - centre.y;
        const double dx = x_first + 0.5 - centre.x;
        // a and b at this row's first column.
        const double a0 = ax * dx + ay * dy, b0 = bx * dx + by * dy;
        double c0 = 0.0, c1 = x_last - x_first;
        narrow(a0, ax, -hw, hw, c0, c1);
        narrow(b0, bx, -hh, hh, c0, c1);
        if (c0 > c1) continue;
        const int first = static_cast<int>(c0), count = static_cast<int>(c1) - first + 1;
        m_row.resize(static_cast<std::size_t>(count));
        // Texel coordinates along the span in 16.16 fixed point (off by far less than a texel
        // at its end), clamped so that rounding at a span's ends never reads past `src`.
        auto fixed = [](double t) { return static_cast<std::int32_t>(std::lround(t * 65536.0)); };
        std::int32_t a = fixed(a0 + ax * first + hw), b = fixed(b0 + bx * first + hh);
        const std::int32_t da = fixed(ax), db = fixed(bx);
        const auto* base = reinterpret_cast<const std::uint8_t*>(locked) +
                           static_cast<std::ptrdiff_t>(src.y) * pitch +
                           static_cast<std::ptrdiff_t>(src.x) * 4;
        std::uint32_t* row = m_row.data();
        for (int i = 0; i < count; ++i, a += da, b += db) {
            const int u = std::clamp(a >> 16, 0, src.w - 1);
            const int v = std::clamp(b >> 16, 0, src.h - 1);
            row[i] = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(v) *
                                                                       pitch)[u];
        }
        blend_row(frame_row(*frame, y, x_first + first), m_row.data(), count);
    }
    return true;
}

PictureCache::~PictureCache() {
    clear();
}

void PictureCache::clear() {
    for (auto& [key, v] : m_variants)
        for (Tile& t : v.grid) drop(t);
    m_variants.clear();
    m_ahead.clear();
    m_turns_wanted.clear();
    m_stats.variants = 0;
    for (SDL_Texture* t : m_spare_tiles) SDL_DestroyTexture(t);
    m_spare_tiles.clear();
    m_stats.spare_tiles = 0;
}

void PictureCache::prepare() {
    if (!m_software) return;
    // Written once, so that the memory is there and not only promised.
    m_scratch.assign(static_cast<std::size_t>(kTileSize) * kTileSize, 0);
}

SDL_Texture* PictureCache::take_texture(int w, int h) {
    if (w == kTileSize && h == kTileSize && !m_spare_tiles.empty()) {
        SDL_Texture* t = m_spare_tiles.back();
        m_spare_tiles.pop_back();
        m_stats.spare_tiles = m_spare_tiles.size();
        return t;
    }
    return SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
}

SDL_Texture* PictureCache::take_locked_texture(int w, int h, void*& pixels, int& pitch) {
    SDL_Texture* tex = take_texture(w, h);
    if (!tex) return nullptr;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return tex;
}

void PictureCache::give_back(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (m_software && w == kTileSize && h == kTileSize && m_spare_tiles.size() < kSpareTiles) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_spare_tiles.push_back(texture);
        m_stats.spare_tiles = m_spare_tiles.size();
    } else {
        SDL_DestroyTexture(texture);
    }
}

void PictureCache::drop(Tile& tile) {
    if (!tile.runs.empty()) {
        m_stats.bytes -= tile.runs.bytes();
        m_stats.dropped_bytes += tile.runs.bytes();
        tile.runs.clear();
        --m_stats.run_tiles;
        ++m_stats.evicted;
    }
    if (tile.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(tile.texture, nullptr, nullptr, &w, &h);
        give_back(tile.texture);
        tile.texture = nullptr;
        m_stats.bytes -= static_cast<std::size_t>(w) * h * 4;
        m_stats.dropped_bytes += static_cast<std::size_t>(w) * h * 4;
        --m_stats.textures;
        ++m_stats.evicted;
    }
    tile.state = Tile::State::Pending;
}

PictureCache::Variant* PictureCache::variant_for(const DrawPicture& p, const Key& key,
                                                 glm::vec2 scale, glm::vec2 c0, glm::vec2 c1,
                                                 glm::vec2 t) {
    if (auto it = m_variants.find(key); it != m_variants.end()) return &it->second;

    const Box box =
        mapped_box(p.picture->mesh(), {key.mirrored ? -1.0f : 1.0f, 0.0f}, {0.0f, 1.0f});
    if (box.empty()) return nullptr;
    const glm::vec2 lo = box.lo, hi = box.hi;
    const glm::vec2 extent = (hi - lo) * scale;
    if (!(extent.x < kMaxSize && extent.y < kMaxSize)) return nullptr;

    Variant v;
    v.picture = p.picture;
    v.tint = p.tint;
    v.mirrored = key.mirrored;
    v.scale = scale;
    v.origin = {lo.x - kPad / scale.x, hi.y + kPad / scale.y};
    // Upright, the texel grid is shifted to fall on the window's pixels where the picture is
    // drawn now: then a picture that stays put (the UI) comes out as its triangles would.
    if (c0.y == 0.0f && c1.x == 0.0f && c0.x > 0.0f && c1.y < 0.0f) {
        const glm::vec2 p0 = t + c0 * v.origin.x + c1 * v.origin.y;
        v.origin.x -= (p0.x - std::floor(p0.x)) / c0.x;
        v.origin.y -= (p0.y - std::floor(p0.y)) / c1.y;
    }
    const float fx = v.mirrored ? -1.0f : 1.0f;
    v.to_texel_x = {fx * v.scale.x, 0.0f};
    v.to_texel_y = {0.0f, -v.scale.y};
    v.texel_offset = {-v.origin.x * v.scale.x, v.origin.y * v.scale.y};
    v.size = glm::ivec2(glm::ceil(extent)) + glm::ivec2(2 * kPad + 1);
    const bool whole = v.size.x <= kWholeLimit && v.size.y <= kWholeLimit;
    v.tile_size = whole ? std::max(v.size.x, v.size.y) : kTileSize;
    v.tiles = (v.size + glm::ivec2(v.tile_size - 1)) / v.tile_size;
    v.grid.resize(static_cast<std::size_t>(v.tiles.x) * v.tiles.y);
    ++m_stats.variants;
    return &m_variants.emplace(key, std::move(v)).first->second;
}

PictureCache::Variant* PictureCache::turned_variant_for(const DrawPicture& p, const Key& key) {
    // The picture as the draw's transform turns, scales and mirrors it, without its place:
    // texel = c0 * x + c1 * y + offset, the offset putting the mesh's box inside the texels.
    const glm::mat3& m = p.transform;
    const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]);
    const Box box = mapped_box(p.picture->mesh(), c0, c1);
    if (box.empty()) return nullptr;
    const glm::vec2 lo = box.lo, extent = box.hi - box.lo;
    if (!(extent.x < kWholeLimit && extent.y < kWholeLimit)) return nullptr;
    Variant v;
    v.picture = p.picture;
    v.tint = p.tint;
    v.mirrored = key.mirrored;
    v.to_texel_x = c0;
    v.to_texel_y = c1;
    v.texel_offset = glm::floor(-lo) + glm::vec2(kPad);
    v.size = glm::ivec2(glm::ceil(extent)) + glm::ivec2(2 * kPad + 1);
    v.tile_size = std::max(v.size.x, v.size.y);
    v.tiles = {1, 1};
    v.grid.resize(1);
    ++m_stats.variants;
    return &m_variants.emplace(key, std::move(v)).first->second;
}

PictureCache::Outcome PictureCache::draw_turned(Variant& v, glm::vec2 at, glm::ivec2 output_size) {
    v.last_used = m_frame;
    Tile& tile = v.grid.front();
    tile.last_used = m_frame;
    if (tile.state == Tile::State::Pending && !rasterise(v, 0)) return Outcome::Declined;
    if (tile.state != Tile::State::Ready) return Outcome::Nothing;
    const SDL_Rect dst{round_px(at.x - v.texel_offset.x), round_px(at.y - v.texel_offset.y),
                       v.size.x, v.size.y};
    if (dst.x >= output_size.x || dst.y >= output_size.y || dst.x + dst.w <= 0 ||
        dst.y + dst.h <= 0)
        return Outcome::Nothing;
    if (!copy_to_frame(tile.texture, SDL_Rect{0, 0, v.size.x, v.size.y}, dst, tile.blending))
        SDL_RenderCopy(m_target, tile.texture, nullptr, &dst);
    return Outcome::Drawn;
}

PictureCache::TileBox PictureCache::tile_box(const Variant& v, int index) {
    const int u = (index % v.tiles.x) * v.tile_size, t = (index / v.tiles.x) * v.tile_size;
    return {u, t, std::min(v.tile_size, v.size.x - u), std::min(v.tile_size, v.size.y - t)};
}

void PictureCache::corners_of(const Variant& v, std::size_t i, glm::vec2 origin, glm::vec2 (&at)[3],
                              Rgba (&color)[3]) {
    const PictureMesh& mesh = v.picture->mesh();
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t n = mesh.indices[i + static_cast<std::size_t>(k)];
        at[k] = v.texels[n] - origin;
        color[k] = v.colors[n];
    }
}

bool PictureCache::opaquely_covered(const Variant& v, int index) {
    const TileBox box = tile_box(v, index);
    const int w = box.w, h = box.h;
    const glm::vec2 origin(static_cast<float>(box.u), static_cast<float>(box.v));
    // The opaque rectangles at the start of the tile's triangles (a backdrop's bands), each
    // spanning the tile's width: whether their rows make up the whole tile.
    const PictureMesh& mesh = v.picture->mesh();
    const std::vector<std::uint32_t>* list =
        v.tile_triangles.empty() ? nullptr : &v.tile_triangles[static_cast<std::size_t>(index)];
    const std::size_t count = list ? list->size() : mesh.indices.size() / 3;
    auto triangle = [&](std::size_t k) {
        return list ? static_cast<std::size_t>((*list)[k]) : 3 * k;
    };
    m_rows_covered.assign(static_cast<std::size_t>(h), 0);
    int rows = 0;
    for (std::size_t k = 0; k + 1 < count && rows < h; k += 2) {
        const std::size_t i = triangle(k), j = triangle(k + 1);
        if (i + 2 >= mesh.indices.size() || j + 2 >= mesh.indices.size()) break;
        if (std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2], mesh.indices[j],
                      mesh.indices[j + 1], mesh.indices[j + 2]}) >= v.texels.size())
            break;
        glm::vec2 a[3], b[3];
        Rgba ca[3], cb[3];
        corners_of(v, i, origin, a, ca);
        corners_of(v, j, origin, b, cb);
        const std::optional<CoveredRect> r = opaque_rectangle(a, ca, b, cb);
        if (!r || r->x0 > 0 || r->x1 < w) break;
        for (std::int64_t y = std::max<std::int64_t>(r->y0, 0);
             y < std::min<std::int64_t>(r->y1, h); ++y)
            if (!m_rows_covered[static_cast<std::size_t>(y)]) {
                m_rows_covered[static_cast<std::size_t>(y)] = 1;
                ++rows;
            }
    }
    return rows == h;
}

void PictureCache::prepare_vertices(Variant& v) {
    const PictureMesh& mesh = v.picture->mesh();
    if (v.texels.size() != mesh.vertices.size()) {
        v.texels.resize(mesh.vertices.size());
        v.colors.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const PictureVertex& pv = mesh.vertices[i];
            v.texels[i] =
                v.to_texel_x * pv.position.x + v.to_texel_y * pv.position.y + v.texel_offset;
            v.colors[i] = modulate(pv.color, v.tint);
        }
    }

    auto valid = [&](std::size_t i) { return valid_triangle(mesh, v.texels.size(), i); };
    if (v.grid.size() > 1 && v.tile_triangles.empty()) {
        v.tile_triangles.resize(v.grid.size());
        const float size = static_cast<float>(v.tile_size);
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            if (!valid(i)) continue;
            const glm::vec2 pa = v.texels[mesh.indices[i]], pb = v.texels[mesh.indices[i + 1]],
                            pc = v.texels[mesh.indices[i + 2]];
            const glm::vec2 lo = glm::min(pa, glm::min(pb, pc)) - 1.0f;
            const glm::vec2 hi = glm::max(pa, glm::max(pb, pc)) + 1.0f;
            const int c0 = std::max(0, static_cast<int>(std::floor(lo.x / size)));
            const int r0 = std::max(0, static_cast<int>(std::floor(lo.y / size)));
            const int c1 = std::min(v.tiles.x - 1, static_cast<int>(std::floor(hi.x / size)));
            const int r1 = std::min(v.tiles.y - 1, static_cast<int>(std::floor(hi.y / size)));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    v.tile_triangles[static_cast<std::size_t>(r) *
                                         static_cast<std::size_t>(v.tiles.x) +
                                     static_cast<std::size_t>(c)]
                        .push_back(static_cast<std::uint32_t>(i));
        }
    }
}

bool PictureCache::rasterise(Variant& v, int index) {
    const TileBox box = tile_box(v, index);
    const int tu = box.u, tv = box.v, w = box.w, h = box.h;

    prepare_vertices(v);
    const PictureMesh& mesh = v.picture->mesh();
    auto valid = [&](std::size_t i) { return valid_triangle(mesh, v.texels.size(), i); };

    Tile& tile = v.grid[static_cast<std::size_t>(index)];
    if (!v.tile_triangles.empty() && v.tile_triangles[static_cast<std::size_t>(index)].empty()) {
        ++m_stats.rasterised;
        tile.state = Tile::State::Empty;  // no triangle reaches the tile
        return true;
    }
    // The triangles in mesh order, those that reach the tile.
    const glm::vec2 tile_lo(static_cast<float>(tu) - 1.0f, static_cast<float>(tv) - 1.0f);
    const glm::vec2 tile_hi(static_cast<float>(tu + w) + 1.0f, static_cast<float>(tv + h) + 1.0f);
    const glm::vec2 tile_origin(static_cast<float>(tu), static_cast<float>(tv));
    const bool covered = opaquely_covered(v, index);
    const std::size_t texture_bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;

    // With the software renderer a tile of a tiled picture is drawn in scratch memory, to be
    // kept as runs when it can be (or else copied into a texture), and any other picture
    // straight into its texture's memory. Over the byte limit, older textures make way for
    // what is made: not those of this frame or the one before, which this frame is likely
    // still to draw.
    const bool scratch = m_software && v.grid.size() > 1;
    SDL_Texture* tex = nullptr;
    if (scratch) {
        m_scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        m_canvas.reset(m_scratch.data(), w, h, !covered);
    } else if (m_software) {
        make_room(texture_bytes, m_frame - 1);
        void* pixels = nullptr;
        int pitch = 0;
        tex = take_locked_texture(w, h, pixels, pitch);
        if (!tex) return false;
        if (pitch != w * 4) {
            SDL_UnlockTexture(tex);
            SDL_DestroyTexture(tex);
            return false;
        }
        // Memory that the triangles cover opaquely needs no clearing first.
        m_canvas.reset(static_cast<std::uint32_t*>(pixels), w, h, !covered);
    } else {
        make_room(texture_bytes, m_frame - 1);
        m_canvas.reset(w, h);
    }

    bool any = false;
    auto fill = [&](std::size_t i) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec2 pa = v.texels[a], pb = v.texels[b], pc = v.texels[c];
        if (std::max({pa.x, pb.x, pc.x}) < tile_lo.x || std::max({pa.y, pb.y, pc.y}) < tile_lo.y ||
            std::min({pa.x, pb.x, pc.x}) > tile_hi.x || std::min({pa.y, pb.y, pc.y}) > tile_hi.y)
            return;
        glm::vec2 at[3];
        Rgba color[3];
        corners_of(v, i, tile_origin, at, color);
        m_canvas.fill_triangle(at, color);
        any = true;
    };
    if (!v.tile_triangles.empty()) {
        for (const std::uint32_t i : v.tile_triangles[static_cast<std::size_t>(index)]) fill(i);
    } else {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            if (valid(i)) fill(i);
    }
    ++m_stats.rasterised;
    // Covered opaquely, every pixel is opaque: nothing to look through.
    // A tile in a texture's memory is made straight as it is summed up, in one pass.
    const RasterCanvas::Summary summary = covered          ? RasterCanvas::Summary{true, false}
                                          : tex || scratch ? m_canvas.make_straight()
                                                           : m_canvas.summary();
    if (any) m_frame_texels += static_cast<std::size_t>(w) * h;
    if (!any || summary.all_clear) {
        if (tex) {
            SDL_UnlockTexture(tex);
            give_back(tex);
        }
        tile.state = Tile::State::Empty;
        return true;
    }
    if (scratch) {
        RowRuns runs;
        if (m_tiles_as_runs && runs.encode(m_scratch.data(), w, h, texture_bytes / kRunsShare)) {
            make_room(runs.bytes(), m_frame - 1);
            tile.runs = std::move(runs);
            tile.opaque = summary.all_opaque;
            tile.blending = !summary.all_opaque;
            tile.state = Tile::State::Ready;
            m_stats.bytes += tile.runs.bytes();
            ++m_stats.run_tiles;
            return true;
        }
        make_room(texture_bytes, m_frame - 1);
        void* pixels = nullptr;
        int pitch = 0;
        tex = take_locked_texture(w, h, pixels, pitch);
        if (!tex) return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(
                static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                m_scratch.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                static_cast<std::size_t>(w) * 4);
        SDL_UnlockTexture(tex);
    } else if (tex) {
        SDL_UnlockTexture(tex);
    } else {
        // Opaque tiles of a tiled picture (always drawn upright, so never blended) have no
        // alpha channel: in the windows' own format the renderer copies them as plain memory.
        const bool no_alpha = summary.all_opaque && v.grid.size() > 1;
        tex = SDL_CreateTexture(m_target,
                                no_alpha ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return false;
        // Opaque pixels are the same premultiplied or not.
        if (!summary.all_opaque) m_canvas.straight(m_pixels);
        SDL_UpdateTexture(tex, nullptr,
                          summary.all_opaque ? m_canvas.premultiplied().data() : m_pixels.data(),
                          w * 4);
    }
    tile.opaque = summary.all_opaque;
    tile.blending = !summary.all_opaque;
    SDL_SetTextureBlendMode(tex, tile.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    tile.texture = tex;
    tile.state = Tile::State::Ready;
    m_stats.bytes += texture_bytes;
    ++m_stats.textures;
    return true;
}

bool PictureCache::texture_from_runs(Tile& tile) {
    const RowRuns& runs = tile.runs;
    const int w = runs.width(), h = runs.height();
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* tex = take_locked_texture(w, h, pixels, pitch);
    if (!tex) return false;
    for (int y = 0; y < h; ++y)
        runs.fill(y, 0, w,
                  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch));
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, tile.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    m_stats.bytes -= runs.bytes();
    m_stats.bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    tile.runs.clear();
    --m_stats.run_tiles;
    tile.texture = tex;
    tile.blending = !tile.opaque;
    ++m_stats.textures;
    return true;
}

bool PictureCache::covers(const DrawPicture& p, glm::ivec2 output_size) const {
    // Only an upright, whole, unmirrored picture whose textures are all made already.
    if (!p.picture || p.fill < 1.0f) return false;
    const glm::mat3& m = p.transform;
    const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]), t(m[2][0], m[2][1]);
    if (!(c0.x > 0.0f && c1.y < 0.0f) || c0.y != 0.0f || c1.x != 0.0f) return false;
    const Key key{p.picture.get(), pack(p.tint), scale_step(c0.x), scale_step(-c1.y), false};
    const auto it = m_variants.find(key);
    if (it == m_variants.end()) return false;
    const Variant& v = it->second;
    const glm::vec2 du = c0 / v.scale.x, dv = -c1 / v.scale.y;
    const glm::vec2 p0 = t + c0 * v.origin.x + c1 * v.origin.y;
    // The edges as draw() rounds them: the picture reaches past every side of the window...
    const glm::vec2 far = p0 + glm::vec2(v.size) * glm::vec2(du.x, dv.y);
    if (round_px(p0.x) > 0 || round_px(p0.y) > 0 || round_px(far.x) < output_size.x ||
        round_px(far.y) < output_size.y)
        return false;
    // ...and every tile in the window is opaque and made.
    for (int row = 0; row < v.tiles.y; ++row)
        for (int col = 0; col < v.tiles.x; ++col) {
            const float x0 = p0.x + static_cast<float>(col * v.tile_size) * du.x;
            const float x1 = p0.x + static_cast<float>((col + 1) * v.tile_size) * du.x;
            const float y0 = p0.y + static_cast<float>(row * v.tile_size) * dv.y;
            const float y1 = p0.y + static_cast<float>((row + 1) * v.tile_size) * dv.y;
            if (x1 <= 0.0f || y1 <= 0.0f || x0 >= static_cast<float>(output_size.x) ||
                y0 >= static_cast<float>(output_size.y))
                continue;
            const Tile& tile =
                v.grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(v.tiles.x) +
                       static_cast<std::size_t>(col)];
            if (tile.state != Tile::State::Ready || !tile.opaque) return false;
        }
    return true;
}

std::size_t PictureCache::byte_limit() const {
    if (m_byte_limit > 0) return m_byte_limit;
    const std::size_t area = static_cast<std::size_t>(std::max(m_output.x, 0)) *
                             static_cast<std::size_t>(std::max(m_output.y, 0));
    return std::max(kLimitFloor, kLimitBytesPerPixel * area);
}

bool PictureCache::all_pending_and_opaque(Variant& v) {
    prepare_vertices(v);
    for (const TileRef& ref : m_visible) {
        if (v.grid[static_cast<std::size_t>(ref.index)].state != Tile::State::Pending) return false;
        if (!opaquely_covered(v, ref.index)) return false;
    }
    return true;
}

bool PictureCache::draw_direct(Variant& v, glm::vec2 p0, glm::vec2 du, glm::vec2 dv) {
    SDL_Surface* frame = m_frame_surface;
    if (!frame || frame->pitch != frame->w * 4) return false;
    prepare_vertices(v);
    SDL_RenderFlush(m_target);
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    // Opaque all over where it is, the picture replaces what its first triangles fall on,
    // and the rest blends over those just as it would in its tiles.
    m_direct.reset(static_cast<std::uint32_t*>(frame->pixels), frame->w, frame->h, false);
    const PictureMesh& mesh = v.picture->mesh();
    const glm::vec2 far(static_cast<float>(frame->w) + 1.0f, static_cast<float>(frame->h) + 1.0f);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (!valid_triangle(mesh, v.texels.size(), i)) continue;
        glm::vec2 at[3];
        Rgba color[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t n = mesh.indices[i + static_cast<std::size_t>(k)];
            at[k] = p0 + v.texels[n].x * du + v.texels[n].y * dv;
            color[k] = v.colors[n];
        }
        if (std::max({at[0].x, at[1].x, at[2].x}) < -1.0f ||
            std::max({at[0].y, at[1].y, at[2].y}) < -1.0f ||
            std::min({at[0].x, at[1].x, at[2].x}) > far.x ||
            std::min({at[0].y, at[1].y, at[2].y}) > far.y)
            continue;
        m_direct.fill_triangle(at, color);
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    ++m_stats.direct;
    return true;
}

PictureCache::Outcome PictureCache::draw(const DrawPicture& p, glm::ivec2 output_size) {
    m_output = output_size;
    if (!p.picture || p.picture->mesh().indices.size() < 3) return Outcome::Nothing;
    if (p.fill <= 0.0f) return Outcome::Nothing;
    const glm::mat3& m = p.transform;
    glm::vec2 c0(m[0][0], m[0][1]);
    const glm::vec2 c1(m[1][0], m[1][1]);
    const glm::vec2 t(m[2][0], m[2][1]);
    const float det = cross(c0, c1);
    if (!std::isfinite(det) || !std::isfinite(t.x) || !std::isfinite(t.y)) return Outcome::Nothing;
    if (std::abs(det) < 1e-9f) return Outcome::Nothing;  // seen edge on: no area
    // Mesh y is up and window y down, so an unmirrored picture has a negative determinant; a
    // mirrored one is drawn from the mirror image's textures.
    const bool mirrored = det > 0.0f;
    if (mirrored) c0 = -c0;
    const float sx = glm::length(c0), sy = glm::length(c1);
    if (std::abs(glm::dot(c0, c1)) > 1e-3f * sx * sy) {
        ++m_stats.declined;
        return Outcome::Declined;
    }
    const bool upright =
        c0.x > 0.0f && std::abs(c0.y) <= 1e-4f * sx && std::abs(c1.x) <= 1e-4f * sy;

    const Key key{p.picture.get(), pack(p.tint), scale_step(sx), scale_step(sy), mirrored};
    if (!upright && p.fill >= 1.0f) {
        // Turned: from a texture already turned this way when there is one, or when the same
        // turn was asked for in the frame before too.
        const double turn = std::atan2(static_cast<double>(c0.y), static_cast<double>(c0.x)) /
                            (2.0 * 3.14159265358979323846);
        Key turned = key;
        turned.turn = static_cast<std::int32_t>(
                          (std::lround(turn * kTurnSteps) % kTurnSteps + kTurnSteps) % kTurnSteps) +
                      1;
        auto it = m_variants.find(turned);
        Variant* tv = it == m_variants.end() ? nullptr : &it->second;
        if (!tv) {
            auto wanted = m_turns_wanted.find(turned);
            if (wanted != m_turns_wanted.end() && wanted->second + 1 >= m_frame &&
                m_frame_turns < kTurnsPerFrame) {
                m_turns_wanted.erase(wanted);
                tv = turned_variant_for(p, turned);
                if (tv) ++m_frame_turns;
            } else {
                m_turns_wanted[turned] = m_frame;
            }
        }
        if (tv) {
            const Outcome outcome = draw_turned(*tv, t, output_size);
            if (outcome != Outcome::Declined) return outcome;
        }
    }
    Variant* v =
        variant_for(p, key, {step_scale(key.scale_x), step_scale(key.scale_y)},
                    upright ? glm::vec2(c0.x, 0.0f) : c0, upright ? glm::vec2(0.0f, c1.y) : c1, t);
    if (!v || (!upright && v->grid.size() > 1)) {
        ++m_stats.declined;
        return Outcome::Declined;
    }
    v->last_used = m_frame;

    // Texel (u, v) of the whole picture lands at p0 + u * du + v * dv in the window.
    const glm::vec2 du = c0 / v->scale.x, dv = -c1 / v->scale.y;
    const glm::vec2 p0 = t + c0 * v->origin.x + c1 * v->origin.y;

    // A horizontal fill keeps the texels left of the cut (right of it in the mirror image).
    int u_lo = 0, u_hi = v->size.x;
    if (p.fill < 1.0f) {
        const float cut = fill_cut_x(*p.picture, p.fill);
        if (!v->mirrored)
            u_hi = std::clamp(round_px((cut - v->origin.x) * v->scale.x), 0, v->size.x);
        else
            u_lo = std::clamp(round_px((-cut - v->origin.x) * v->scale.x), 0, v->size.x);
        if (u_lo >= u_hi) return Outcome::Nothing;
    }

    // The tiles in view; the ones not rasterised yet are, unless this frame has had its share.
    m_visible.clear();
    std::size_t pending = 0;
    const glm::vec2 out(output_size);
    for (int row = 0; row < v->tiles.y; ++row) {
        for (int col = 0; col < v->tiles.x; ++col) {
            const int index = row * v->tiles.x + col;
            Tile& tile = v->grid[static_cast<std::size_t>(index)];
            if (tile.state == Tile::State::Empty) continue;
            const int u0 = std::max(col * v->tile_size, u_lo);
            const int u1 = std::min({(col + 1) * v->tile_size, v->size.x, u_hi});
            const int v0 = row * v->tile_size, v1 = std::min((row + 1) * v->tile_size, v->size.y);
            if (u0 >= u1 || v0 >= v1) continue;
            glm::vec2 lo(std::numeric_limits<float>::max()),
                hi(std::numeric_limits<float>::lowest());
            for (const glm::vec2 corner :
                 {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u0, v1), glm::vec2(u1, v1)}) {
                const glm::vec2 w = p0 + corner.x * du + corner.y * dv;
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            if (hi.x <= 0.0f || hi.y <= 0.0f || lo.x >= out.x || lo.y >= out.y) {
                // Just outside the window: rasterised ahead, a few a frame, so that scrolling
                // into view costs nothing.
                const float margin = static_cast<float>(kTileSize);
                if (tile.state == Tile::State::Pending && hi.x > -margin && hi.y > -margin &&
                    lo.x < out.x + margin && lo.y < out.y + margin)
                    m_ahead.push_back({v, index});
                continue;
            }
            if (tile.state == Tile::State::Pending) {
                const int tw = std::min(v->tile_size, v->size.x - col * v->tile_size);
                const int th = std::min(v->tile_size, v->size.y - row * v->tile_size);
                pending += static_cast<std::size_t>(tw) * th;
            }
            m_visible.push_back({v, index});
        }
    }
    if (m_visible.empty()) return Outcome::Nothing;
    // Seen for the first time with nothing of it rasterised (the sea of a process's first
    // level): drawn straight into the frame, its tiles made from the next frame on. Only an
    // upright, whole picture whose tiles in view are all opaque all over, so that drawing
    // its triangles over the frame gives what its tiles would.
    const bool was_direct = v->drawn_direct;
    v->drawn_direct = false;
    if (!was_direct && upright && p.fill >= 1.0f && m_frame_surface && m_visible.size() > 1 &&
        all_pending_and_opaque(*v)) {
        if (draw_direct(*v, p0, du, dv)) {
            v->drawn_direct = true;
            for (const TileRef& ref : m_visible)
                v->grid[static_cast<std::size_t>(ref.index)].last_used = m_frame;
            // As much work as rasterising its tiles: none are made ahead in this frame.
            m_frame_texels += pending;
            return Outcome::Drawn;
        }
    }
    if (pending > 0 && m_frame_raster_limit > 0 && m_frame_texels > 0 &&
        m_frame_texels + pending > m_frame_raster_limit) {
        ++m_stats.declined;
        return Outcome::Declined;
    }
    for (const TileRef& ref : m_visible) {
        Tile& tile = v->grid[static_cast<std::size_t>(ref.index)];
        if (tile.state == Tile::State::Pending && !rasterise(*v, ref.index)) {
            ++m_stats.declined;
            return Outcome::Declined;
        }
    }

    auto set_blending = [](Tile& tile, bool blend) {
        if (blend == tile.blending) return;
        SDL_SetTextureBlendMode(tile.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        tile.blending = blend;
    };
    bool drawn = false;
    for (const TileRef& ref : m_visible) {
        Tile& tile = v->grid[static_cast<std::size_t>(ref.index)];
        tile.last_used = m_frame;
        if (tile.state != Tile::State::Ready) continue;
        const int col = ref.index % v->tiles.x, row = ref.index / v->tiles.x;
        const int tu = col * v->tile_size, tv = row * v->tile_size;
        const int u0 = std::max(tu, u_lo);
        const int u1 = std::min({tu + v->tile_size, v->size.x, u_hi});
        const int v0 = tv, v1 = std::min(tv + v->tile_size, v->size.y);
        const SDL_Rect src{u0 - tu, v0 - tv, u1 - u0, v1 - v0};
        // Opaque tiles are copied; turned ones always blend (the corners outside the turned
        // rectangle must stay as they are).
        const bool blend = !tile.opaque || !upright;
        if (upright) {
            // Edges rounded one by one, so neighbouring tiles meet without a gap.
            const int x0 = round_px(p0.x + static_cast<float>(u0) * du.x);
            const int x1 = round_px(p0.x + static_cast<float>(u1) * du.x);
            const int y0 = round_px(p0.y + static_cast<float>(v0) * dv.y);
            const int y1 = round_px(p0.y + static_cast<float>(v1) * dv.y);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            if (!tile.runs.empty() && runs_to_frame(tile.runs, src, dst, blend)) {
                drawn = true;
                continue;
            }
            if (!tile.runs.empty() && !texture_from_runs(tile)) continue;
            set_blending(tile, blend);
            if (!copy_to_frame(tile.texture, src, dst, blend))
                SDL_RenderCopy(m_target, tile.texture, &src, &dst);
        } else {
            if (!tile.runs.empty() && !texture_from_runs(tile)) continue;
            set_blending(tile, blend);
            const glm::vec2 centre = p0 + 0.5f * static_cast<float>(u0 + u1) * du +
                                     0.5f * static_cast<float>(v0 + v1) * dv;
            const float w = static_cast<float>(u1 - u0) * glm::length(du);
            const float h = static_cast<float>(v1 - v0) * glm::length(dv);
            const SDL_FRect dst{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
            const double angle =
                glm::degrees(std::atan2(static_cast<double>(du.y), static_cast<double>(du.x)));
            if (!turn_to_frame(tile.texture, src, centre, du, dv))
                SDL_RenderCopyExF(m_target, tile.texture, &src, &dst, angle, nullptr,
                                  SDL_FLIP_NONE);
        }
        drawn = true;
    }
    return drawn ? Outcome::Drawn : Outcome::Nothing;
}

void PictureCache::end_frame() {
    // Tiles near the window, when this frame had nothing else to rasterise and the cache has
    // room for them.
    int ahead = 0;
    const std::size_t room = byte_limit();
    for (const TileRef& ref : m_ahead) {
        if (m_frame_texels > 0 && ahead == 0) break;
        if (ahead >= kTilesAheadPerFrame) break;
        if (m_stats.bytes + static_cast<std::size_t>(kTileSize) * kTileSize * 4 > room) break;
        Tile& tile = ref.variant->grid[static_cast<std::size_t>(ref.index)];
        if (tile.state != Tile::State::Pending) continue;
        if (!rasterise(*ref.variant, ref.index)) break;
        tile.last_used = m_frame;
        ++ahead;
    }
    m_ahead.clear();
    const std::uint64_t ended = m_frame;
    ++m_frame;
    m_frame_texels = 0;
    m_frame_turns = 0;
    std::erase_if(m_turns_wanted, [ended](const auto& entry) { return entry.second < ended; });
    for (auto it = m_variants.begin(); it != m_variants.end();) {
        Variant& v = it->second;
        // A turned texture serves only while its sprite keeps that angle.
        const std::uint64_t keep = it->first.turn != 0 ? kTurnedKeepFrames : m_keep_frames;
        if (ended - v.last_used >= keep) {
            for (Tile& t : v.grid) drop(t);
            it = m_variants.erase(it);
            --m_stats.variants;
            continue;
        }
        for (Tile& t : v.grid)
            if (t.held() && ended - t.last_used >= m_keep_frames) drop(t);
        ++it;
    }
    make_room(0, ended);
}

void PictureCache::make_room(std::size_t bytes, std::uint64_t frame) {
    const std::size_t limit = byte_limit();
    // Spare tiles count too, and go first; a new tile will take one rather than need room.
    constexpr std::size_t kTileBytes = std::size_t{kTileSize} * kTileSize * 4;
    const std::size_t needed = bytes == kTileBytes && !m_spare_tiles.empty() ? 0 : bytes;
    while (!m_spare_tiles.empty() &&
           m_stats.bytes + m_spare_tiles.size() * kTileBytes + needed > limit) {
        SDL_DestroyTexture(m_spare_tiles.back());
        m_spare_tiles.pop_back();
        m_stats.spare_tiles = m_spare_tiles.size();
    }
    if (m_stats.bytes + m_spare_tiles.size() * kTileBytes + needed <= limit) return;
    // Over the limit: the least recently drawn textures go, never the ones of `frame`.
    m_lru.clear();
    for (auto& [key, v] : m_variants)
        for (std::size_t i = 0; i < v.grid.size(); ++i)
            if (v.grid[i].held() && v.grid[i].last_used < frame)
                m_lru.push_back({&v, static_cast<int>(i)});
    std::sort(m_lru.begin(), m_lru.end(), [](const TileRef& a, const TileRef& b) {
        return a.variant->grid[static_cast<std::size_t>(a.index)].last_used <
               b.variant->grid[static_cast<std::size_t>(b.index)].last_used;
    });
    for (const TileRef& ref : m_lru) {
        if (m_stats.bytes + needed <= limit) break;
        drop(ref.variant->grid[static_cast<std::size_t>(ref.index)]);
    }
}

}  // namespace fb
