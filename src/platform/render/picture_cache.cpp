#include "platform/render/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/fill_clip.h"

namespace fb {
namespace {

constexpr std::size_t kTileBytes =
    std::size_t{PictureCache::kTileSize} * std::size_t{PictureCache::kTileSize} * 4;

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

std::size_t to_size(int n) {
    return static_cast<std::size_t>(std::max(n, 0));
}

std::size_t pixel_bytes(int w, int h) {
    return to_size(w) * to_size(h) * 4;
}

// A box in the window (empty: lo above hi).
struct Box {
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    bool empty() const { return !(lo.x <= hi.x && lo.y <= hi.y); }
};

// The window box of texels `box` placed by texel (u, v) -> p0 + u * du + v * dv.
Box window_box(const TileBox& box, glm::vec2 p0, glm::vec2 du, glm::vec2 dv) {
    Box b;
    const auto u0 = static_cast<float>(box.u), u1 = static_cast<float>(box.u + box.w);
    const auto v0 = static_cast<float>(box.v), v1 = static_cast<float>(box.v + box.h);
    for (const glm::vec2 corner :
         {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u0, v1), glm::vec2(u1, v1)}) {
        const glm::vec2 w = p0 + corner.x * du + corner.y * dv;
        b.lo = glm::min(b.lo, w);
        b.hi = glm::max(b.hi, w);
    }
    return b;
}

bool outside_window(const Box& b, glm::vec2 out) {
    return b.hi.x <= 0.0f || b.hi.y <= 0.0f || b.lo.x >= out.x || b.lo.y >= out.y;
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

PictureCache::PictureCache(TextureTarget& target)
    : m_target(target), m_software(target.writable_textures()) {}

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
    for (Texture* t : m_spare_tiles) m_target.destroy(t);
    m_spare_tiles.clear();
    m_stats.spare_tiles = 0;
}

void PictureCache::forget(std::span<const Picture* const> pictures) {
    if (pictures.empty()) return;
    auto forgotten = [&pictures](const Key& k) {
        return std::find(pictures.begin(), pictures.end(), k.picture) != pictures.end();
    };
    std::erase_if(m_ahead, [&](const TileRef& ref) {
        return std::any_of(m_variants.begin(), m_variants.end(), [&](const auto& entry) {
            return &entry.second == ref.variant && forgotten(entry.first);
        });
    });
    std::erase_if(m_turns_wanted, [&](const auto& entry) { return forgotten(entry.first); });
    for (auto it = m_variants.begin(); it != m_variants.end();) {
        if (!forgotten(it->first)) {
            ++it;
            continue;
        }
        for (Tile& t : it->second.grid) drop(t);
        it = m_variants.erase(it);
        --m_stats.variants;
    }
}

void PictureCache::prepare() {
    if (m_software) m_maker.reserve(to_size(kTileSize) * to_size(kTileSize));
}

std::size_t PictureCache::byte_limit() const {
    if (m_byte_limit > 0) return m_byte_limit;
    const std::size_t area = to_size(m_output.x) * to_size(m_output.y);
    return std::max(kLimitFloor, kLimitBytesPerPixel * area);
}

// ---- Textures and what they hold ----

Texture* PictureCache::take_texture(int w, int h) {
    if (w == kTileSize && h == kTileSize && !m_spare_tiles.empty()) {
        Texture* t = m_spare_tiles.back();
        m_spare_tiles.pop_back();
        m_stats.spare_tiles = m_spare_tiles.size();
        return t;
    }
    return m_target.make(w, h, TextureKind::Writable);
}

Texture* PictureCache::take_locked_texture(int w, int h, PixelView& texels) {
    Texture* tex = take_texture(w, h);
    if (!tex) return nullptr;
    if (!m_target.lock(tex, texels)) {
        m_target.destroy(tex);
        return nullptr;
    }
    return tex;
}

void PictureCache::give_back(Texture* texture) {
    const glm::ivec2 size = m_target.size(texture);
    if (m_software && size == glm::ivec2(kTileSize) && m_spare_tiles.size() < kSpareTiles) {
        m_target.set_blending(texture, true);
        m_spare_tiles.push_back(texture);
        m_stats.spare_tiles = m_spare_tiles.size();
    } else {
        m_target.destroy(texture);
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
        const glm::ivec2 size = m_target.size(tile.texture);
        give_back(tile.texture);
        tile.texture = nullptr;
        m_stats.bytes -= pixel_bytes(size.x, size.y);
        m_stats.dropped_bytes += pixel_bytes(size.x, size.y);
        --m_stats.textures;
        ++m_stats.evicted;
    }
    tile.state = Tile::State::Pending;
}

void PictureCache::set_blending(Tile& tile, bool blend) {
    if (blend == tile.blending) return;
    m_target.set_blending(tile.texture, blend);
    tile.blending = blend;
}

void PictureCache::make_room(std::size_t bytes, std::uint64_t frame) {
    const std::size_t limit = byte_limit();
    // Spare tiles count too, and go first; a new tile will take one rather than need room.
    const std::size_t needed = bytes == kTileBytes && !m_spare_tiles.empty() ? 0 : bytes;
    while (!m_spare_tiles.empty() &&
           m_stats.bytes + m_spare_tiles.size() * kTileBytes + needed > limit) {
        m_target.destroy(m_spare_tiles.back());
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
        return a.variant->grid[to_size(a.index)].last_used <
               b.variant->grid[to_size(b.index)].last_used;
    });
    for (const TileRef& ref : m_lru) {
        if (m_stats.bytes + needed <= limit) break;
        drop(ref.variant->grid[to_size(ref.index)]);
    }
}

// ---- Variants ----

PictureCache::Key PictureCache::key_of(const DrawPicture& p, const Placement& at) {
    return {p.picture.get(), pack(p.tint), scale_step(at.scale.x), scale_step(at.scale.y),
            at.mirrored};
}

std::optional<TileLayout> PictureCache::upright_layout(const DrawPicture& p, const Key& key,
                                                       const Placement& at) {
    const glm::vec2 scale(step_scale(key.scale_x), step_scale(key.scale_y));
    std::optional<TileLayout::LineUp> line_up;
    if (at.upright && at.c1.y < 0.0f)
        line_up = TileLayout::LineUp{{at.c0.x, 0.0f}, {0.0f, at.c1.y}, at.t};
    return TileLayout::upright(p.picture, p.tint, key.mirrored, scale, line_up);
}

PictureCache::Variant* PictureCache::variant_for(const DrawPicture& p, const Key& key,
                                                 const Placement& at) {
    if (auto it = m_variants.find(key); it != m_variants.end()) return &it->second;
    return add(key, upright_layout(p, key, at));
}

PictureCache::Variant* PictureCache::turned_variant_for(const DrawPicture& p, const Key& key) {
    const glm::mat3& m = p.transform;
    return add(key, TileLayout::turned(p.picture, p.tint, key.mirrored, {m[0][0], m[0][1]},
                                       {m[1][0], m[1][1]}));
}

PictureCache::Variant* PictureCache::add(const Key& key, std::optional<TileLayout> layout) {
    if (!layout) return nullptr;
    Variant v{std::move(*layout), {}, 0, false};
    v.grid.resize(to_size(v.layout.tile_count()));
    ++m_stats.variants;
    return &m_variants.emplace(key, std::move(v)).first->second;
}

// ---- Making tiles ----

bool PictureCache::rasterise(Variant& v, int index) {
    const bool made = rasterise_tile(v, index);
    // The vertices in texels of a picture in one tile weigh about what its texture does;
    // once the tile is made they are not needed until it is made again.
    if (v.grid.size() == 1) TileMaker::release(v.layout);
    return made;
}

bool PictureCache::rasterise_tile(Variant& v, int index) {
    const TileBox box = v.layout.tile_box(index);
    TileMaker::prepare(v.layout);
    Tile& tile = v.grid[to_size(index)];
    if (TileMaker::reaches_nothing(v.layout, index)) {
        ++m_stats.rasterised;
        tile.state = Tile::State::Empty;
        return true;
    }
    const bool covered = m_maker.opaquely_covered(v.layout, index);
    // With textures in memory a tile of a tiled picture is drawn in scratch memory, to be kept
    // as runs when it can be (or else copied into a texture), and any other picture straight
    // into its texture's memory. Over the byte limit, older textures make way for what is
    // made: not those of this frame or the one before, which this frame is likely still to
    // draw.
    std::uint32_t* memory = nullptr;
    Texture* tex = nullptr;
    if (m_software && v.grid.size() > 1) {
        memory = m_maker.scratch(box.w, box.h);
    } else {
        make_room(pixel_bytes(box.w, box.h), m_frame - 1);
        if (m_software) {
            PixelView texels;
            tex = take_locked_texture(box.w, box.h, texels);
            if (!tex) return false;
            if (!texels.packed()) {
                m_target.unlock(tex);
                m_target.destroy(tex);
                return false;
            }
            memory = texels.pixels;
        }
    }
    const TileMaker::Made made = m_maker.make(v.layout, index, memory, covered, memory != nullptr);
    ++m_stats.rasterised;
    if (made.any) m_frame_texels += to_size(box.w) * to_size(box.h);
    if (!made.any || made.summary.all_clear) {
        if (tex) {
            m_target.unlock(tex);
            give_back(tex);
        }
        tile.state = Tile::State::Empty;
        return true;
    }
    if (tex) {
        m_target.unlock(tex);
    } else if (memory) {
        if (!keep_as_runs(tile, memory, box, made.summary.all_opaque)) {
            tex = texture_from_scratch(memory, box);
            if (!tex) return false;
        } else {
            return true;
        }
    } else {
        // Opaque tiles of a tiled picture (always drawn upright, so never blended) have no
        // alpha channel: the renderer copies them as plain memory.
        const bool no_alpha = made.summary.all_opaque && v.grid.size() > 1;
        tex = m_target.make(box.w, box.h, no_alpha ? TextureKind::Opaque : TextureKind::Blended);
        if (!tex) return false;
        // Opaque pixels are the same premultiplied or not.
        m_target.upload(tex, made.summary.all_opaque ? m_maker.premultiplied().data()
                                                     : m_maker.straight().data());
    }
    tile.opaque = made.summary.all_opaque;
    tile.blending = !tile.opaque;
    m_target.set_blending(tex, tile.blending);
    tile.texture = tex;
    tile.state = Tile::State::Ready;
    m_stats.bytes += pixel_bytes(box.w, box.h);
    ++m_stats.textures;
    return true;
}

bool PictureCache::keep_as_runs(Tile& tile, const std::uint32_t* pixels, const TileBox& box,
                                bool opaque) {
    RowRuns runs;
    if (!m_tiles_as_runs ||
        !runs.encode(pixels, box.w, box.h, pixel_bytes(box.w, box.h) / kRunsShare))
        return false;
    make_room(runs.bytes(), m_frame - 1);
    tile.runs = std::move(runs);
    tile.opaque = opaque;
    tile.blending = !opaque;
    tile.state = Tile::State::Ready;
    m_stats.bytes += tile.runs.bytes();
    ++m_stats.run_tiles;
    return true;
}

Texture* PictureCache::texture_from_scratch(const std::uint32_t* pixels, const TileBox& box) {
    make_room(pixel_bytes(box.w, box.h), m_frame - 1);
    PixelView texels;
    Texture* tex = take_locked_texture(box.w, box.h, texels);
    if (!tex) return nullptr;
    for (int y = 0; y < box.h; ++y)
        std::memcpy(texels.row(y), pixels + to_size(y) * to_size(box.w), to_size(box.w) * 4);
    m_target.unlock(tex);
    return tex;
}

bool PictureCache::texture_from_runs(Tile& tile) {
    const RowRuns& runs = tile.runs;
    const int w = runs.width(), h = runs.height();
    PixelView texels;
    Texture* tex = take_locked_texture(w, h, texels);
    if (!tex) return false;
    for (int y = 0; y < h; ++y) runs.fill(y, 0, w, texels.row(y));
    m_target.unlock(tex);
    m_target.set_blending(tex, !tile.opaque);
    m_stats.bytes -= runs.bytes();
    m_stats.bytes += pixel_bytes(w, h);
    tile.runs.clear();
    --m_stats.run_tiles;
    tile.texture = tex;
    tile.blending = !tile.opaque;
    ++m_stats.textures;
    return true;
}

// ---- Drawing ----

std::optional<PictureCache::Placement> PictureCache::placement(const DrawPicture& p) {
    if (!p.picture || p.picture->mesh().indices.size() < 3) return std::nullopt;
    if (p.fill <= 0.0f) return std::nullopt;
    const glm::mat3& m = p.transform;
    Placement at{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[2][0], m[2][1]}};
    const float det = cross(at.c0, at.c1);
    if (!std::isfinite(det) || !std::isfinite(at.t.x) || !std::isfinite(at.t.y))
        return std::nullopt;
    if (std::abs(det) < 1e-9f) return std::nullopt;  // seen edge on: no area
    // Mesh y is up and window y down, so an unmirrored picture has a negative determinant; a
    // mirrored one is drawn from the mirror image's textures.
    at.mirrored = det > 0.0f;
    if (at.mirrored) at.c0 = -at.c0;
    const float sx = glm::length(at.c0), sy = glm::length(at.c1);
    at.scale = {sx, sy};
    at.sheared = std::abs(glm::dot(at.c0, at.c1)) > 1e-3f * sx * sy;
    at.upright =
        at.c0.x > 0.0f && std::abs(at.c0.y) <= 1e-4f * sx && std::abs(at.c1.x) <= 1e-4f * sy;
    return at;
}

PictureCache::Mapping PictureCache::mapping(const Variant& v, const Placement& at) {
    const TileLayout& l = v.layout;
    return {at.t + at.c0 * l.origin.x + at.c1 * l.origin.y, at.c0 / l.scale.x, -at.c1 / l.scale.y};
}

PictureCache::Outcome PictureCache::decline() {
    ++m_stats.declined;
    return Outcome::Declined;
}

PictureCache::Outcome PictureCache::draw(const DrawPicture& p, glm::ivec2 output_size) {
    m_output = output_size;
    const std::optional<Placement> at = placement(p);
    if (!at) return Outcome::Nothing;
    if (at->sheared) return decline();
    const Key key = key_of(p, *at);
    if (!at->upright && p.fill >= 1.0f)
        if (const std::optional<Outcome> turned = draw_prepared_turn(p, key, *at)) return *turned;
    Variant* v = variant_for(p, key, *at);
    if (!v || (!at->upright && v->grid.size() > 1)) return decline();
    v->last_used = m_frame;
    const Mapping map = mapping(*v, *at);
    int u_lo = 0, u_hi = 0;
    if (!fill_columns(p, *v, u_lo, u_hi)) return Outcome::Nothing;
    const std::size_t pending = find_visible(*v, map, u_lo, u_hi, output_size);
    if (m_visible.empty()) return Outcome::Nothing;
    if (try_direct(*v, map, pending, at->upright && p.fill >= 1.0f)) return Outcome::Drawn;
    if (!rasterise_visible(*v, pending)) return decline();
    return copy_visible(*v, map, u_lo, u_hi, at->upright);
}

std::optional<PictureCache::Outcome> PictureCache::draw_prepared_turn(const DrawPicture& p,
                                                                      const Key& key,
                                                                      const Placement& at) {
    // From a texture already turned this way when there is one, or when the same turn was
    // asked for in the frame before too.
    const double turn = std::atan2(static_cast<double>(at.c0.y), static_cast<double>(at.c0.x)) /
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
    if (!tv) return std::nullopt;
    const Outcome outcome = draw_turned(*tv, at.t, m_output);
    if (outcome == Outcome::Declined) return std::nullopt;
    return outcome;
}

PictureCache::Outcome PictureCache::draw_turned(Variant& v, glm::vec2 at, glm::ivec2 output_size) {
    v.last_used = m_frame;
    Tile& tile = v.grid.front();
    tile.last_used = m_frame;
    if (tile.state == Tile::State::Pending && !rasterise(v, 0)) return Outcome::Declined;
    if (tile.state != Tile::State::Ready) return Outcome::Nothing;
    const TileLayout& l = v.layout;
    const PixelRect dst{round_px(at.x - l.texel_offset.x), round_px(at.y - l.texel_offset.y),
                        l.size.x, l.size.y};
    if (dst.x >= output_size.x || dst.y >= output_size.y || dst.x + dst.w <= 0 ||
        dst.y + dst.h <= 0)
        return Outcome::Nothing;
    const PixelRect src{0, 0, l.size.x, l.size.y};
    if (!copy_to_frame(tile.texture, src, dst, tile.blending))
        m_target.copy(tile.texture, src, dst);
    return Outcome::Drawn;
}

std::size_t PictureCache::make_ahead(const DrawPicture& p, glm::ivec2 output_size, bool make) {
    // The steps of draw() up to the copy, for the variant an upright draw uses (a turned
    // sprite is copied turned from it, until it keeps its turn).
    m_output = output_size;
    const std::optional<Placement> at = placement(p);
    if (!at || at->sheared) return 0;
    const Key key = key_of(p, *at);
    Variant* v = nullptr;
    if (auto it = m_variants.find(key); it != m_variants.end())
        v = &it->second;
    else if (make && m_stats.bytes < byte_limit())
        v = variant_for(p, key, *at);
    if (!v || (!at->upright && v->grid.size() > 1)) return 0;
    v->last_used = m_frame;
    int u_lo = 0, u_hi = 0;
    if (!fill_columns(p, *v, u_lo, u_hi)) return 0;
    find_visible(*v, mapping(*v, *at), u_lo, u_hi, output_size, false);
    const std::size_t before = m_frame_texels;
    for (const TileRef& ref : m_visible) {
        Tile& tile = v->grid[to_size(ref.index)];
        if (tile.state == Tile::State::Pending) {
            // Made ahead only within the byte limit: nothing is dropped for it.
            const TileBox box = v->layout.tile_box(ref.index);
            if (!make || m_stats.bytes + pixel_bytes(box.w, box.h) > byte_limit() ||
                !rasterise(*v, ref.index))
                continue;
        }
        tile.last_used = m_frame;
    }
    return m_frame_texels - before;
}

bool PictureCache::fill_columns(const DrawPicture& p, const Variant& v, int& u_lo,
                                int& u_hi) const {
    // A horizontal fill keeps the texels left of the cut (right of it in the mirror image).
    const TileLayout& l = v.layout;
    u_lo = 0;
    u_hi = l.size.x;
    if (p.fill >= 1.0f) return true;
    const float cut = fill_cut_x(*p.picture, p.fill);
    if (!l.mirrored)
        u_hi = std::clamp(round_px((cut - l.origin.x) * l.scale.x), 0, l.size.x);
    else
        u_lo = std::clamp(round_px((-cut - l.origin.x) * l.scale.x), 0, l.size.x);
    return u_lo < u_hi;
}

std::size_t PictureCache::find_visible(Variant& v, const Mapping& map, int u_lo, int u_hi,
                                       glm::ivec2 output_size, bool look_ahead) {
    // The tiles in view, and the texels of those not rasterised yet.
    m_visible.clear();
    std::size_t pending = 0;
    const glm::vec2 out(output_size);
    for (int index = 0; index < v.layout.tile_count(); ++index) {
        Tile& tile = v.grid[to_size(index)];
        if (tile.state == Tile::State::Empty) continue;
        const TileBox box = v.layout.tile_box(index, u_lo, u_hi);
        if (box.empty()) continue;
        const Box seen = window_box(box, map.p0, map.du, map.dv);
        if (outside_window(seen, out)) {
            // Just outside the window: rasterised ahead, a few a frame, so that scrolling
            // into view costs nothing.
            const float margin = static_cast<float>(kTileSize);
            if (look_ahead && tile.state == Tile::State::Pending && seen.hi.x > -margin &&
                seen.hi.y > -margin && seen.lo.x < out.x + margin && seen.lo.y < out.y + margin)
                m_ahead.push_back({&v, index});
            continue;
        }
        if (tile.state == Tile::State::Pending) {
            const TileBox whole = v.layout.tile_box(index);
            pending += to_size(whole.w) * to_size(whole.h);
        }
        m_visible.push_back({&v, index});
    }
    return pending;
}

bool PictureCache::all_pending_and_opaque(Variant& v) {
    TileMaker::prepare(v.layout);
    for (const TileRef& ref : m_visible) {
        if (v.grid[to_size(ref.index)].state != Tile::State::Pending) return false;
        if (!m_maker.opaquely_covered(v.layout, ref.index)) return false;
    }
    return true;
}

bool PictureCache::try_direct(Variant& v, const Mapping& map, std::size_t pending,
                              bool upright_whole) {
    // Seen for the first time with nothing of it rasterised (the sea of a process's first
    // level): drawn straight into the frame from its triangles, its tiles made from the next
    // frame on, instead of rasterising every tile in view (and those a tile reaches past the
    // window) and then copying them. Only an upright, whole picture whose tiles in view are
    // all opaque all over, so that drawing its triangles over the frame gives what its tiles
    // would.
    const bool was_direct = v.drawn_direct;
    v.drawn_direct = false;
    SoftwareFrame* frame = m_target.frame();
    if (was_direct || !upright_whole || !frame || m_visible.size() <= 1 ||
        !all_pending_and_opaque(v) || !frame->pixels().packed())
        return false;
    m_target.flush();
    m_maker.draw_into(frame->pixels(), v.layout, map.p0, map.du, map.dv);
    ++m_stats.direct;
    v.drawn_direct = true;
    for (const TileRef& ref : m_visible) v.grid[to_size(ref.index)].last_used = m_frame;
    // As much work as rasterising its tiles: none are made ahead in this frame.
    m_frame_texels += pending;
    return true;
}

bool PictureCache::over_budget(std::size_t pending) const {
    return pending > 0 && m_frame_raster_limit > 0 && m_frame_texels > 0 &&
           m_frame_texels + pending > m_frame_raster_limit;
}

bool PictureCache::rasterise_visible(Variant& v, std::size_t pending) {
    // The tiles in view not rasterised yet are, unless this frame has had its share.
    if (over_budget(pending)) return false;
    for (const TileRef& ref : m_visible)
        if (v.grid[to_size(ref.index)].state == Tile::State::Pending && !rasterise(v, ref.index))
            return false;
    return true;
}

PictureCache::Outcome PictureCache::copy_visible(Variant& v, const Mapping& map, int u_lo, int u_hi,
                                                 bool upright) {
    bool drawn = false;
    for (const TileRef& ref : m_visible) {
        Tile& tile = v.grid[to_size(ref.index)];
        tile.last_used = m_frame;
        if (tile.state != Tile::State::Ready) continue;
        const TileBox whole = v.layout.tile_box(ref.index);
        const TileBox box = v.layout.tile_box(ref.index, u_lo, u_hi);
        const PixelRect src{box.u - whole.u, box.v - whole.v, box.w, box.h};
        // Opaque tiles are copied; turned ones always blend (the corners outside the turned
        // rectangle must stay as they are).
        const bool blend = !tile.opaque || !upright;
        if (upright) {
            const std::optional<PixelRect> dst = upright_rect(map, box);
            if (!dst) continue;
            drawn = copy_tile_upright(tile, src, *dst, blend) || drawn;
        } else {
            drawn = copy_tile_turned(tile, src, box, map) || drawn;
        }
    }
    return drawn ? Outcome::Drawn : Outcome::Nothing;
}

std::optional<PixelRect> PictureCache::upright_rect(const Mapping& map, const TileBox& box) {
    // Edges rounded one by one, so neighbouring tiles meet without a gap.
    const int x0 = round_px(map.p0.x + static_cast<float>(box.u) * map.du.x);
    const int x1 = round_px(map.p0.x + static_cast<float>(box.u + box.w) * map.du.x);
    const int y0 = round_px(map.p0.y + static_cast<float>(box.v) * map.dv.y);
    const int y1 = round_px(map.p0.y + static_cast<float>(box.v + box.h) * map.dv.y);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool PictureCache::copy_tile_upright(Tile& tile, const PixelRect& src, const PixelRect& dst,
                                     bool blend) {
    if (!tile.runs.empty()) {
        if (SoftwareFrame* frame = m_target.frame()) {
            m_target.flush();
            frame->copy_runs(tile.runs, src, dst, blend);
            return true;
        }
        if (!texture_from_runs(tile)) return false;
    }
    set_blending(tile, blend);
    if (!copy_to_frame(tile.texture, src, dst, blend)) m_target.copy(tile.texture, src, dst);
    return true;
}

bool PictureCache::copy_tile_turned(Tile& tile, const PixelRect& src, const TileBox& box,
                                    const Mapping& map) {
    if (!tile.runs.empty() && !texture_from_runs(tile)) return false;
    set_blending(tile, true);
    const glm::vec2 centre = map.p0 + 0.5f * static_cast<float>(2 * box.u + box.w) * map.du +
                             0.5f * static_cast<float>(2 * box.v + box.h) * map.dv;
    if (SoftwareFrame* frame = m_target.frame()) {
        PixelView texels;
        if (m_target.lock(tile.texture, texels)) {
            m_target.flush();
            const bool turned = frame->copy_turned(texels, src, centre, map.du, map.dv);
            m_target.unlock(tile.texture);
            if (turned) return true;
        }
    }
    const glm::vec2 size(static_cast<float>(box.w) * glm::length(map.du),
                         static_cast<float>(box.h) * glm::length(map.dv));
    const double angle =
        glm::degrees(std::atan2(static_cast<double>(map.du.y), static_cast<double>(map.du.x)));
    m_target.copy_turned(tile.texture, src, centre, size, angle);
    return true;
}

bool PictureCache::copy_to_frame(Texture* texture, const PixelRect& src, const PixelRect& dst,
                                 bool blend) {
    SoftwareFrame* frame = m_target.frame();
    if (!frame || src.empty() || dst.empty()) return false;
    if (frame->clip(dst).empty()) return true;
    PixelView texels;
    if (!m_target.lock(texture, texels)) return false;
    m_target.flush();
    frame->copy(texels, src, dst, blend);
    m_target.unlock(texture);
    return true;
}

bool PictureCache::covers(const DrawPicture& p, glm::ivec2 output_size) {
    // Only an upright, whole, unmirrored picture.
    if (!p.picture || p.fill < 1.0f) return false;
    const glm::mat3& m = p.transform;
    const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]), t(m[2][0], m[2][1]);
    if (!(c0.x > 0.0f && c1.y < 0.0f) || c0.y != 0.0f || c1.x != 0.0f) return false;
    const Key key{p.picture.get(), pack(p.tint), scale_step(c0.x), scale_step(-c1.y), false};
    Variant* v = nullptr;
    if (const auto it = m_variants.find(key); it != m_variants.end()) {
        v = &it->second;
    } else if (m_target.frame()) {
        // Seen for the first time, it may be drawn straight into the frame: its variant, as
        // draw() would make it.
        if (const std::optional<Placement> at = placement(p)) v = variant_for(p, key, *at);
    }
    if (!v) return false;
    const TileLayout& l = v->layout;
    const glm::vec2 du = c0 / l.scale.x, dv = -c1 / l.scale.y;
    const glm::vec2 p0 = t + c0 * l.origin.x + c1 * l.origin.y;
    // The edges as draw() rounds them: the picture reaches past every side of the window...
    const glm::vec2 far = p0 + glm::vec2(l.size) * glm::vec2(du.x, dv.y);
    if (round_px(p0.x) > 0 || round_px(p0.y) > 0 || round_px(far.x) < output_size.x ||
        round_px(far.y) < output_size.y)
        return false;
    // ...and every tile in the window is opaque and made, or none is made yet and the
    // picture will be drawn straight into the frame (try_direct), opaque all over.
    bool made = true, direct = !v->drawn_direct && m_target.frame() &&
                               m_target.frame()->pixels().packed() && l.tile_count() > 1;
    if (direct) TileMaker::prepare(v->layout);
    int seen = 0;
    for (int index = 0; index < l.tile_count() && (made || direct); ++index) {
        if (outside_window(window_box(l.tile_box(index), p0, du, dv), glm::vec2(output_size)))
            continue;
        const Tile& tile = v->grid[to_size(index)];
        made = made && tile.state == Tile::State::Ready && tile.opaque;
        if (tile.state == Tile::State::Empty) continue;
        ++seen;
        direct = direct && tile.state == Tile::State::Pending &&
                 m_maker.opaquely_covered(v->layout, index);
    }
    return made || (direct && seen > 1);
}

// ---- The end of a frame ----

void PictureCache::end_frame() {
    rasterise_ahead();
    const std::uint64_t ended = m_frame;
    ++m_frame;
    m_frame_texels = 0;
    m_frame_turns = 0;
    std::erase_if(m_turns_wanted, [ended](const auto& entry) { return entry.second < ended; });
    drop_unused(ended);
    make_room(0, ended);
}

void PictureCache::rasterise_ahead() {
    // Tiles near the window, when this frame had nothing else to rasterise and the cache has
    // room for them.
    int ahead = 0;
    const std::size_t room = byte_limit();
    for (const TileRef& ref : m_ahead) {
        if (m_frame_texels > 0 && ahead == 0) break;
        if (ahead >= kTilesAheadPerFrame) break;
        if (m_stats.bytes + kTileBytes > room) break;
        Tile& tile = ref.variant->grid[to_size(ref.index)];
        if (tile.state != Tile::State::Pending) continue;
        if (!rasterise(*ref.variant, ref.index)) break;
        tile.last_used = m_frame;
        ++ahead;
    }
    m_ahead.clear();
}

void PictureCache::drop_unused(std::uint64_t ended) {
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
}

}  // namespace fb
