#pragma once
// Pictures drawn from textures instead of triangles. A picture is rasterised once at the size
// it is drawn at (for each tint and mirror image) and later frames copy the result: upright
// pictures as plain copies, turned ones turned, horizontal fills (bars) by clipping the source
// rectangle. With the software renderer this is what makes a frame of the sea affordable: a
// fish is ~1100 triangles, a backdrop layer up to 6500, and a copy of a texture costs a
// fraction of drawing them.
//
// This is the cache's policy: what is kept (keys and variants), for how long (frame ages, the
// byte limit) and how much is made in a frame (the budgets). Textures come from a
// TextureTarget (texture_target.h), tiles are made by the TileMaker (tile_maker.h), and a frame
// drawn in memory is drawn into by its SoftwareFrame (software_frame.h).
//
// Sizes: the drawn scale (pixels per mesh pixel, along the picture's x and y) is rounded to a
// fine geometric step, so a sprite that keeps its size reuses its textures however it moves
// or turns, and is drawn at the size it was rasterised at. A picture larger than kWholeLimit
// pixels either way (the backdrop layers) is cut into tiles of kTileSize; only the tiles in
// view are rasterised, tiles that come out fully transparent hold no texture, and fully opaque
// ones are copied without blending. With textures in memory, a tile whose rows are a few runs
// of one colour each (the sea's bands and specks, a dim over the window) is kept as those runs
// and filled or blended into the frame run by run, instead of held in a texture (row_runs.h).
//
// Rasterisation fills the triangles, with the tint applied per vertex exactly as the direct
// drawing does, into a RasterCanvas: the same pixels covered as by the direct drawing, in
// premultiplied colour, then turned into a straight-alpha texture. Where the picture is opaque
// the texture holds the very colours the direct drawing would put on the screen; where it is
// translucent it holds the colour and alpha that blend to the same result within rounding.
//
// Tiles just outside the window are rasterised ahead, a couple at the end of each frame that
// had nothing else to rasterise, so that the camera scrolling over the sea rarely waits for
// one. Textures (and tiles kept as runs) not drawn for keep_frames() frames are dropped, and the
// least recently drawn go first whenever the cache holds more than byte_limit() bytes. At most
// frame_raster_limit() texels are rasterised per frame; a picture that would need more is declined
// that frame (the caller draws its triangles), so a picture whose size changes every frame costs no
// more than before.
//
// Declined as well, for the caller to draw directly: sheared transforms (a sprite turned out
// of the screen's plane and seen at a slant), tiled pictures that are turned, and pictures
// that would be larger than kMaxSize pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/texture_target.h"
#include "platform/render/tile_maker.h"

namespace fb {

struct PictureCacheStats {
    std::size_t variants = 0;         // (picture, size, tint, mirror image) combinations held
    std::size_t textures = 0;         // textures held
    std::size_t run_tiles = 0;        // tiles held as runs of a colour along their rows
    std::size_t bytes = 0;            // the memory of both
    std::uint64_t rasterised = 0;     // tiles (or whole pictures) rasterised so far
    std::uint64_t evicted = 0;        // textures dropped so far
    std::uint64_t dropped_bytes = 0;  // the memory of what was dropped so far
    std::uint64_t declined = 0;       // draws left to the caller so far
    std::size_t spare_tiles = 0;      // tile textures made ahead or given back, held for reuse
    std::uint64_t direct = 0;         // tiled pictures drawn straight into the frame so far
};

class PictureCache {
  public:
    static constexpr int kTileSize = TileLayout::kTileSize;
    static constexpr int kWholeLimit = TileLayout::kWholeLimit;
    static constexpr int kMaxSize = TileLayout::kMaxSize;
    // Tiles within kTileSize pixels of the window are rasterised ahead of need, this many at
    // the end of a frame that rasterised nothing else.
    static constexpr int kTilesAheadPerFrame = 2;
    // Steps of the drawn scale per doubling: 8192, so that a sprite at a steady size keeps its
    // textures while float noise in its transform stays within one step.
    static constexpr int kScaleSteps = 8192;
    // Steps of a turn: a sprite drawn turned gets a texture of its own at the nearest step
    // (within 0.18 degrees) once it keeps that angle for two frames; at most kTurnsPerFrame
    // such textures are made in a frame.
    static constexpr int kTurnSteps = 1024;
    static constexpr int kTurnsPerFrame = 8;
    // Turned textures not drawn for this many frames are dropped.
    static constexpr std::uint64_t kTurnedKeepFrames = 30;
    // Tile textures dropped go to a store for the next tiles, up to kSpareTiles; spares count
    // towards the byte limit and are the first to go over it.
    static constexpr std::size_t kSpareTiles = 8;
    // A tile is kept as runs when they take at most 1 / kRunsShare of its pixels' memory,
    // unless that is turned off (then every tile is a texture).
    static constexpr std::size_t kRunsShare = 4;
    // Unless set, the limit follows the drawing area: one frame's worth of its pixels (4 bytes
    // each), at least kLimitFloor bytes: the view's sea and sprites (most of the sea is kept
    // as runs, far smaller than its pixels), with room for what scrolls into view and what was
    // just seen. What this frame or the last drew is never dropped for it.
    static constexpr std::size_t kLimitBytesPerPixel = 4;
    static constexpr std::size_t kLimitFloor = std::size_t{8} << 20;

    enum class Outcome {
        Drawn,     // copied from textures
        Nothing,   // nothing of it shows (zero fill, degenerate, off screen, transparent)
        Declined,  // the caller draws the triangles
    };

    // Textures are made for, and copied with, `target`, which outlives the cache.
    explicit PictureCache(TextureTarget& target);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Draws `p` into the target, whose drawing area is `output_size` pixels.
    Outcome draw(const DrawPicture& p, glm::ivec2 output_size);
    // A picture a coming frame is likely to draw as `p` (drawn ahead, see DrawList::ahead):
    // with `make`, the tiles it would show are made now, while the cache has room for them;
    // either way what it holds of them is kept as if drawn. Returns the texels made.
    std::size_t make_ahead(const DrawPicture& p, glm::ivec2 output_size, bool make);
    // Texels rasterised in this frame so far.
    std::size_t frame_texels() const { return m_frame_texels; }
    // Whether drawing `p` now would cover the whole drawing area with opaque pixels (then
    // whatever is drawn before it need not be): from textures made already, or, the first
    // time an opaque tiled picture is seen, from its triangles drawn into the frame.
    bool covers(const DrawPicture& p, glm::ivec2 output_size);
    // Ends a frame: tiles ahead, then drops what has not been drawn for too long, or beyond
    // the byte limit.
    void end_frame();
    // Drops every texture.
    void clear();
    // Drops the textures of these pictures, which will not be drawn again (the renderer's
    // own pictures of rectangles it has let go of), instead of keeping them for
    // keep_frames() frames.
    void forget(std::span<const Picture* const> pictures);
    // With textures in memory: makes now the memory tiles are rasterised in, so that the
    // first frame that makes tiles pays no page faults for it (one per 4 KiB).
    void prepare();

    bool tiles_as_runs() const { return m_tiles_as_runs; }
    void set_tiles_as_runs(bool on) { m_tiles_as_runs = on; }
    std::uint64_t keep_frames() const { return m_keep_frames; }
    void set_keep_frames(std::uint64_t frames) { m_keep_frames = frames; }
    std::size_t byte_limit() const;
    void set_byte_limit(std::size_t bytes) { m_byte_limit = bytes; }
    // 0: no limit.
    std::size_t frame_raster_limit() const { return m_frame_raster_limit; }
    void set_frame_raster_limit(std::size_t texels) { m_frame_raster_limit = texels; }

    const PictureCacheStats& stats() const { return m_stats; }

  private:
    struct Key {
        const Picture* picture = nullptr;
        std::uint32_t tint = 0;
        std::int32_t scale_x = 0, scale_y = 0;  // kScaleSteps per doubling
        bool mirrored = false;
        // 0: textures of the picture upright (turned ones are copied turned); otherwise one
        // more than the turn's step: a texture of the picture already turned that way.
        std::int32_t turn = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Tile {
        Texture* texture = nullptr;
        RowRuns runs;  // instead of the texture: a tile drawn run by run
        enum class State : std::uint8_t { Pending, Empty, Ready } state = State::Pending;
        bool opaque = false;
        bool blending = true;  // the texture's current blending
        std::uint64_t last_used = 0;
        bool held() const { return texture || !runs.empty(); }
    };
    struct Variant {
        TileLayout layout;
        std::vector<Tile> grid;
        std::uint64_t last_used = 0;
        bool drawn_direct = false;  // the last frame drew it straight into the frame
    };
    struct TileRef {
        Variant* variant;
        int index;
    };
    // How a draw's transform places the picture: its axes in the window (c0 along mesh x,
    // already unmirrored; c1 along mesh y), its centre, and what kind of placement it is.
    struct Placement {
        glm::vec2 c0, c1, t;
        bool mirrored = false;
        bool upright = false;
        bool sheared = false;
        glm::vec2 scale{1.0f};  // the lengths of c0 and c1
    };
    // Where a variant's texels land: texel (u, v) at p0 + u * du + v * dv in the window.
    struct Mapping {
        glm::vec2 p0, du, dv;
    };
    static std::optional<Placement> placement(const DrawPicture& p);
    static Key key_of(const DrawPicture& p, const Placement& at);
    // The layout of an upright variant, its texels lined up with the window's pixels where
    // `at` puts them.
    static std::optional<TileLayout> upright_layout(const DrawPicture& p, const Key& key,
                                                    const Placement& at);
    static Mapping mapping(const Variant& v, const Placement& at);
    // The window pixels an upright tile's texels `box` are copied to; none when it has none.
    static std::optional<PixelRect> upright_rect(const Mapping& map, const TileBox& box);

    // The steps of draw().
    Outcome decline();
    std::optional<Outcome> draw_prepared_turn(const DrawPicture& p, const Key& key,
                                              const Placement& at);
    bool fill_columns(const DrawPicture& p, const Variant& v, int& u_lo, int& u_hi) const;
    // The tiles of `v` in view into m_visible, and (with `look_ahead`) those just outside it
    // into m_ahead; returns the texels of those in view not made yet.
    std::size_t find_visible(Variant& v, const Mapping& map, int u_lo, int u_hi,
                             glm::ivec2 output_size, bool look_ahead = true);
    // Whether making `pending` more texels would take this frame past its budget.
    bool over_budget(std::size_t pending) const;
    bool try_direct(Variant& v, const Mapping& map, std::size_t pending, bool upright_whole);
    bool rasterise_visible(Variant& v, std::size_t pending);
    Outcome copy_visible(Variant& v, const Mapping& map, int u_lo, int u_hi, bool upright);
    // Whether each drew the tile (false: it could not be put into a texture).
    bool copy_tile_upright(Tile& tile, const PixelRect& src, const PixelRect& dst, bool blend);
    bool copy_tile_turned(Tile& tile, const PixelRect& src, const TileBox& box, const Mapping& map);

    Variant* variant_for(const DrawPicture& p, const Key& key, const Placement& at);
    Variant* turned_variant_for(const DrawPicture& p, const Key& key);
    Variant* add(const Key& key, std::optional<TileLayout> layout);
    Outcome draw_turned(Variant& v, glm::vec2 at, glm::ivec2 output_size);
    // Makes tile `index` of `v` (a picture in one tile lets go of its set-up then).
    bool rasterise(Variant& v, int index);
    bool rasterise_tile(Variant& v, int index);
    // Keeps a tile rasterised in scratch memory as runs, when it can be.
    bool keep_as_runs(Tile& tile, const std::uint32_t* pixels, const TileBox& box, bool opaque);
    // A texture holding a tile rasterised in scratch memory; null if none can be had.
    Texture* texture_from_scratch(const std::uint32_t* pixels, const TileBox& box);
    // Puts a tile kept as runs into a texture of its own, for a frame that cannot fill them.
    bool texture_from_runs(Tile& tile);
    // Whether every tile of `v` in m_visible is still to be rasterised and would be filled
    // by opaque rectangles.
    bool all_pending_and_opaque(Variant& v);
    // Copies a texture into the frame in memory, blended or not; false without one.
    bool copy_to_frame(Texture* texture, const PixelRect& src, const PixelRect& dst, bool blend);
    void set_blending(Tile& tile, bool blend);
    void drop(Tile& tile);
    // A texture of this size: a spare tile's when it is a tile's size, else a new one.
    Texture* take_texture(int w, int h);
    // The same, locked for writing its texels; null if either fails.
    Texture* take_locked_texture(int w, int h, PixelView& texels);
    // A texture no tile holds any more: kept as a spare tile, or destroyed.
    void give_back(Texture* texture);
    // Drops the least recently drawn textures, none drawn in `frame`, until `bytes` more fit
    // under the byte limit (or nothing older is left).
    void make_room(std::size_t bytes, std::uint64_t frame);
    void rasterise_ahead();
    void drop_unused(std::uint64_t ended);

    TextureTarget& m_target;
    // Textures in memory can be read back, so that cached pictures can be drawn into a frame
    // in memory by the cache's own code.
    bool m_software = false;
    TileMaker m_maker;
    std::vector<Texture*> m_spare_tiles;  // kTileSize squared, unused, software only
    std::unordered_map<Key, Variant, KeyHash> m_variants;
    std::uint64_t m_frame = 1;
    std::uint64_t m_keep_frames = 300;
    std::size_t m_byte_limit = 0;  // 0: from the drawing area
    glm::ivec2 m_output{0};        // the drawing area of the last draw
    std::size_t m_frame_raster_limit = std::size_t{8} << 20;
    bool m_tiles_as_runs = true;
    std::size_t m_frame_texels = 0;  // rasterised this frame
    // Turns asked for that have no texture yet, and the last frame each was asked for; those
    // asked for two frames running get one (a sprite that keeps turning is copied turned).
    std::unordered_map<Key, std::uint64_t, KeyHash> m_turns_wanted;
    int m_frame_turns = 0;  // turned textures made this frame
    PictureCacheStats m_stats;

    std::vector<TileRef> m_visible;
    std::vector<TileRef> m_ahead;  // tiles of this frame just outside the window
    std::vector<TileRef> m_lru;
};

}  // namespace fb
