#include "platform/sdl/picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/fill_clip.h"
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
    return h;
}

PictureCache::PictureCache(SDL_Renderer* target) : m_target(target) {}

PictureCache::~PictureCache() {
    clear();
    if (m_black_renderer) SDL_DestroyRenderer(m_black_renderer);
    if (m_white_renderer) SDL_DestroyRenderer(m_white_renderer);
    if (m_black) SDL_FreeSurface(m_black);
    if (m_white) SDL_FreeSurface(m_white);
}

void PictureCache::clear() {
    for (auto& [key, v] : m_variants)
        for (Tile& t : v.grid) drop(t);
    m_variants.clear();
    m_ahead.clear();
    m_stats.variants = 0;
}

void PictureCache::drop(Tile& tile) {
    if (tile.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(tile.texture, nullptr, nullptr, &w, &h);
        SDL_DestroyTexture(tile.texture);
        tile.texture = nullptr;
        m_stats.bytes -= static_cast<std::size_t>(w) * h * 4;
        --m_stats.textures;
        ++m_stats.evicted;
    }
    tile.state = Tile::State::Pending;
}

void PictureCache::ensure_scratch() {
    if (m_black) return;
    // RGB888, the format of the windows' surfaces, so that the triangles blend exactly as
    // they would on the screen.
    m_black =
        SDL_CreateRGBSurfaceWithFormat(0, kWholeLimit, kWholeLimit, 32, SDL_PIXELFORMAT_RGB888);
    m_white =
        SDL_CreateRGBSurfaceWithFormat(0, kWholeLimit, kWholeLimit, 32, SDL_PIXELFORMAT_RGB888);
    if (m_black) m_black_renderer = SDL_CreateSoftwareRenderer(m_black);
    if (m_white) m_white_renderer = SDL_CreateSoftwareRenderer(m_white);
}

PictureCache::Variant* PictureCache::variant_for(const DrawPicture& p, const Key& key,
                                                 glm::vec2 scale, glm::vec2 c0, glm::vec2 c1,
                                                 glm::vec2 t) {
    if (auto it = m_variants.find(key); it != m_variants.end()) return &it->second;

    const PictureMesh& mesh = p.picture->mesh();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const PictureVertex& v : mesh.vertices) {
        const glm::vec2 pos(key.mirrored ? -v.position.x : v.position.x, v.position.y);
        lo = glm::min(lo, pos);
        hi = glm::max(hi, pos);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return nullptr;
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
    v.size = glm::ivec2(glm::ceil(extent)) + glm::ivec2(2 * kPad + 1);
    const bool whole = v.size.x <= kWholeLimit && v.size.y <= kWholeLimit;
    v.tile_size = whole ? std::max(v.size.x, v.size.y) : kTileSize;
    v.tiles = (v.size + glm::ivec2(v.tile_size - 1)) / v.tile_size;
    v.grid.resize(static_cast<std::size_t>(v.tiles.x) * v.tiles.y);
    ++m_stats.variants;
    return &m_variants.emplace(key, std::move(v)).first->second;
}

bool PictureCache::rasterise(Variant& v, int index) {
    ensure_scratch();
    if (!m_black_renderer || !m_white_renderer) return false;
    const int col = index % v.tiles.x, row = index / v.tiles.x;
    const int tu = col * v.tile_size, tv = row * v.tile_size;
    const int w = std::min(v.tile_size, v.size.x - tu), h = std::min(v.tile_size, v.size.y - tv);
    const SDL_Rect area{0, 0, w, h};
    // The surfaces keep the clip rectangle of their renderer's last drawing: clear it first.
    SDL_SetClipRect(m_black, nullptr);
    SDL_SetClipRect(m_white, nullptr);
    SDL_FillRect(m_black, &area, SDL_MapRGB(m_black->format, 0, 0, 0));
    SDL_FillRect(m_white, &area, SDL_MapRGB(m_white->format, 255, 255, 255));
    // Clipped to the tile: the backdrops' large triangles would fill the whole scratch surface.
    SDL_RenderSetClipRect(m_black_renderer, &area);
    SDL_RenderSetClipRect(m_white_renderer, &area);

    // The triangles in mesh order; runs of opaque ones are drawn without blending, which puts
    // the same pixels down and spares the blending's scratch surface per triangle.
    const PictureMesh& mesh = v.picture->mesh();
    const float fx = v.mirrored ? -1.0f : 1.0f;
    bool run_opaque = true;
    bool any = false;
    m_vertices.clear();
    auto flush = [&] {
        if (m_vertices.empty()) return;
        const SDL_BlendMode mode = run_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        for (SDL_Renderer* r : {m_black_renderer, m_white_renderer}) {
            SDL_SetRenderDrawBlendMode(r, mode);
            SDL_RenderGeometry(r, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
                               nullptr, 0);
        }
        m_vertices.clear();
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        SDL_Vertex tri[3];
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        bool opaque = true;
        for (int k = 0; k < 3; ++k) {
            const PictureVertex& pv = mesh.vertices[mesh.indices[i + k]];
            const glm::vec2 at(
                (fx * pv.position.x - v.origin.x) * v.scale.x - static_cast<float>(tu),
                (v.origin.y - pv.position.y) * v.scale.y - static_cast<float>(tv));
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
            const Rgba c = modulate(pv.color, v.tint);
            opaque = opaque && c.a == 255;
            tri[k].position = SDL_FPoint{at.x, at.y};
            tri[k].color = SDL_Color{c.r, c.g, c.b, c.a};
            tri[k].tex_coord = SDL_FPoint{0.0f, 0.0f};
        }
        if (hi.x < -1.0f || hi.y < -1.0f || lo.x > static_cast<float>(w) + 1.0f ||
            lo.y > static_cast<float>(h) + 1.0f)
            continue;
        if (opaque != run_opaque) {
            flush();
            run_opaque = opaque;
        }
        m_vertices.insert(m_vertices.end(), tri, tri + 3);
        any = true;
    }
    Tile& tile = v.grid[static_cast<std::size_t>(index)];
    ++m_stats.rasterised;
    if (!any) {  // no triangle reaches the tile
        tile.state = Tile::State::Empty;
        return true;
    }
    flush();
    SDL_RenderFlush(m_black_renderer);
    SDL_RenderFlush(m_white_renderer);

    // Over black a pixel is its colour times its coverage; over white the coverage's
    // complement is added: the difference gives the coverage, the black one the colour.
    m_pixels.resize(static_cast<std::size_t>(w) * h);
    bool all_opaque = true, all_clear = true;
    for (int y = 0; y < h; ++y) {
        const auto* kb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_black->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * m_black->pitch);
        const auto* kw =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_white->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * m_white->pitch);
        std::uint32_t* out = m_pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t black = kb[x] & 0xffffffu, white = kw[x] & 0xffffffu;
            if (black == white) {
                out[x] = 0xff000000u | black;
                all_clear = false;
                continue;
            }
            const int br = static_cast<int>(black >> 16),
                      bg = static_cast<int>((black >> 8) & 0xff),
                      bb = static_cast<int>(black & 0xff);
            const int wr = static_cast<int>(white >> 16),
                      wg = static_cast<int>((white >> 8) & 0xff),
                      wb = static_cast<int>(white & 0xff);
            all_opaque = false;
            const int gap =
                (std::max(0, wr - br) + std::max(0, wg - bg) + std::max(0, wb - bb) + 1) / 3;
            const int alpha = 255 - std::min(gap, 255);
            if (alpha <= 0) {
                out[x] = 0;
                continue;
            }
            all_clear = false;
            auto straight = [alpha](int c) {
                return static_cast<std::uint32_t>(std::min(255, (c * 255 + alpha / 2) / alpha));
            };
            out[x] = (static_cast<std::uint32_t>(alpha) << 24) | (straight(br) << 16) |
                     (straight(bg) << 8) | straight(bb);
        }
    }

    m_frame_texels += static_cast<std::size_t>(w) * h;
    if (all_clear) {
        tile.state = Tile::State::Empty;
        return true;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return false;
    SDL_UpdateTexture(tex, nullptr, m_pixels.data(), w * 4);
    tile.opaque = all_opaque;
    tile.blending = !all_opaque;
    SDL_SetTextureBlendMode(tex, tile.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    tile.texture = tex;
    tile.state = Tile::State::Ready;
    m_stats.bytes += static_cast<std::size_t>(w) * h * 4;
    ++m_stats.textures;
    return true;
}

PictureCache::Outcome PictureCache::draw(const DrawPicture& p, glm::ivec2 output_size) {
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
        if (blend != tile.blending) {
            SDL_SetTextureBlendMode(tile.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            tile.blending = blend;
        }
        if (upright) {
            // Edges rounded one by one, so neighbouring tiles meet without a gap.
            const int x0 = round_px(p0.x + static_cast<float>(u0) * du.x);
            const int x1 = round_px(p0.x + static_cast<float>(u1) * du.x);
            const int y0 = round_px(p0.y + static_cast<float>(v0) * dv.y);
            const int y1 = round_px(p0.y + static_cast<float>(v1) * dv.y);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(m_target, tile.texture, &src, &dst);
        } else {
            const glm::vec2 centre = p0 + 0.5f * static_cast<float>(u0 + u1) * du +
                                     0.5f * static_cast<float>(v0 + v1) * dv;
            const float w = static_cast<float>(u1 - u0) * glm::length(du);
            const float h = static_cast<float>(v1 - v0) * glm::length(dv);
            const SDL_FRect dst{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
            const double angle =
                glm::degrees(std::atan2(static_cast<double>(du.y), static_cast<double>(du.x)));
            SDL_RenderCopyExF(m_target, tile.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
        }
        drawn = true;
    }
    return drawn ? Outcome::Drawn : Outcome::Nothing;
}

void PictureCache::end_frame() {
    // Tiles near the window, when this frame had nothing else to rasterise.
    int ahead = 0;
    for (const TileRef& ref : m_ahead) {
        if (m_frame_texels > 0 && ahead == 0) break;
        if (ahead >= kTilesAheadPerFrame) break;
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
    for (auto it = m_variants.begin(); it != m_variants.end();) {
        Variant& v = it->second;
        if (ended - v.last_used >= m_keep_frames) {
            for (Tile& t : v.grid) drop(t);
            it = m_variants.erase(it);
            --m_stats.variants;
            continue;
        }
        for (Tile& t : v.grid)
            if (t.texture && ended - t.last_used >= m_keep_frames) drop(t);
        ++it;
    }
    if (m_stats.bytes <= m_byte_limit) return;
    // Over the limit: the least recently drawn textures go, never the ones of the frame that
    // just ended.
    m_lru.clear();
    for (auto& [key, v] : m_variants)
        for (std::size_t i = 0; i < v.grid.size(); ++i)
            if (v.grid[i].texture && v.grid[i].last_used < ended)
                m_lru.push_back({&v, static_cast<int>(i)});
    std::sort(m_lru.begin(), m_lru.end(), [](const TileRef& a, const TileRef& b) {
        return a.variant->grid[static_cast<std::size_t>(a.index)].last_used <
               b.variant->grid[static_cast<std::size_t>(b.index)].last_used;
    });
    for (const TileRef& ref : m_lru) {
        if (m_stats.bytes <= m_byte_limit) break;
        drop(ref.variant->grid[static_cast<std::size_t>(ref.index)]);
    }
}

}  // namespace fb
