#pragma once
// Pictures drawn from textures instead of triangles. A picture is rasterised once at the size
// it is drawn at (for each tint and mirror image) and later frames copy the result: upright
// pictures as plain copies, turned ones with SDL_RenderCopyEx, horizontal fills (bars) by
// clipping the source rectangle. With the software renderer this is what makes a frame of
// the sea affordable: a fish is ~1100 triangles, a backdrop layer up to 6500, and a copy of a
// texture costs a fraction of drawing them.
//
// Sizes: the drawn scale (pixels per mesh pixel, along the picture's x and y) is rounded to a
// fine geometric step, so a sprite that keeps its size reuses its textures however it moves
// or turns, and is drawn at the size it was rasterised at. A picture larger than kWholeLimit
// pixels either way (the backdrop layers) is cut into tiles of kTileSize; only the tiles in
// view are rasterised, tiles that come out fully transparent hold no texture, and fully opaque
// ones are copied without blending. With the software renderer, a tile whose rows are a few
// runs of one colour each (the sea's bands and specks, a dim over the window) is kept as those
// runs and filled or blended into the frame run by run, instead of held in a texture (see
// row_runs.h).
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
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/raster_canvas.h"
#include "platform/render/row_runs.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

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
    static constexpr int kTileSize = 256;
    static constexpr int kWholeLimit = 1024;
    static constexpr int kMaxSize = 16384;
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

    enum class Outcome {
        Drawn,     // copied from textures
        Nothing,   // nothing of it shows (zero fill, degenerate, off screen, transparent)
        Declined,  // the caller draws the triangles
    };

    // Textures are made for, and copied with, `target`.
    explicit PictureCache(SDL_Renderer* target);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The frame's pixels when the target draws into memory (the software renderer, 32-bit
    // RGB888 or ARGB8888), or none: then cached pictures are drawn into it directly (see
    // pixel_blend.h) instead of through the renderer. Set for every frame.
    void set_frame_surface(SDL_Surface* surface);
    // Copies `src` of a cached texture (or a 32-bit ARGB8888 surface's pixels) to `dst` of the
    // frame surface, blended or not; false without a frame surface (then nothing is drawn).
    bool copy_to_frame(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, bool blend);
    // Blends `src` of a cached texture into the frame surface turned and placed so that its
    // centre lands on `centre` and one texel to the right (down) moves by `du` (`dv`) window
    // pixels, nearest texel for each pixel centre, as the renderer's own turned copy samples;
    // false without a frame surface (then nothing is drawn).
    bool turn_to_frame(SDL_Texture* texture, const SDL_Rect& src, glm::vec2 centre, glm::vec2 du,
                       glm::vec2 dv);
    // Whether textures are made by the software renderer, and the frame surface of this frame.
    bool software() const { return m_software; }
    SDL_Surface* frame_surface() const { return m_frame_surface; }

    // Draws `p` into the target, whose drawing area is `output_size` pixels.
    Outcome draw(const DrawPicture& p, glm::ivec2 output_size);
    // Whether drawing `p` now would cover the whole drawing area with opaque pixels from
    // textures made already (then whatever is drawn before it need not be).
    bool covers(const DrawPicture& p, glm::ivec2 output_size) const;
    // Ends a frame: drops what has not been drawn for too long, or beyond the byte limit.
    void end_frame();
    // Drops every texture.
    void clear();
    // With the software renderer: makes now the memory tiles are rasterised in, so that the
    // first frame that makes tiles pays no page faults for it (one per 4 KiB).
    void prepare();
    // Tile textures dropped go to a store for the next tiles, up to kSpareTiles; spares count
    // towards the byte limit and are the first to go over it.
    static constexpr std::size_t kSpareTiles = 8;
    // A tile is kept as runs when they take at most 1 / kRunsShare of its pixels' memory,
    // unless that is turned off (then every tile is a texture).
    static constexpr std::size_t kRunsShare = 4;
    bool tiles_as_runs() const { return m_tiles_as_runs; }
    void set_tiles_as_runs(bool on) { m_tiles_as_runs = on; }

    std::uint64_t keep_frames() const { return m_keep_frames; }
    void set_keep_frames(std::uint64_t frames) { m_keep_frames = frames; }
    // Unless set, the limit follows the drawing area: one frame's worth of its pixels (4 bytes
    // each), at least kLimitFloor bytes: the view's sea and sprites (most of the sea is kept
    // as runs, far smaller than its pixels), with room for what scrolls into view and what was
    // just seen. What this frame or the last drew is never dropped for it.
    static constexpr std::size_t kLimitBytesPerPixel = 4;
    static constexpr std::size_t kLimitFloor = std::size_t{8} << 20;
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
        SDL_Texture* texture = nullptr;
        RowRuns runs;  // instead of the texture: a tile drawn run by run
        enum class State : std::uint8_t { Pending, Empty, Ready } state = State::Pending;
        bool opaque = false;
        bool blending = true;  // the texture's current blend mode
        std::uint64_t last_used = 0;
        bool held() const { return texture || !runs.empty(); }
    };
    struct Variant {
        PictureRef picture;  // keeps the mesh alive while its textures are held
        Rgba tint;
        bool mirrored = false;
        glm::vec2 scale{1.0f};   // texels per mesh pixel along x and y
        glm::vec2 origin{0.0f};  // the mesh point at texel (0, 0) (x mirrored when mirrored)
        glm::ivec2 size{0};      // texels
        // Texel of mesh point (x, y): to_texel_x * x + to_texel_y * y + texel_offset.
        glm::vec2 to_texel_x{1.0f, 0.0f}, to_texel_y{0.0f, -1.0f}, texel_offset{0.0f};
        int tile_size = 0;
        glm::ivec2 tiles{0};  // columns, rows
        std::vector<Tile> grid;
        // The mesh's vertices in texels and tinted, worked out at the first rasterisation
        // and shared by the variant's tiles.
        std::vector<glm::vec2> texels;
        std::vector<Rgba> colors;
        // For a tiled picture, the first index of each triangle that reaches each tile (with
        // a pixel of margin): a tile's rasterisation looks at those only.
        std::vector<std::vector<std::uint32_t>> tile_triangles;
        std::uint64_t last_used = 0;
        bool drawn_direct = false;  // the last frame drew it straight into the frame
    };
    struct TileRef {
        Variant* variant;
        int index;
    };

    Variant* variant_for(const DrawPicture& p, const Key& key, glm::vec2 scale, glm::vec2 c0,
                         glm::vec2 c1, glm::vec2 t);
    Variant* turned_variant_for(const DrawPicture& p, const Key& key);
    Outcome draw_turned(Variant& v, glm::vec2 at, glm::ivec2 output_size);
    bool rasterise(Variant& v, int index);
    // Fills (or blends) `src` of a tile kept as runs into `dst` of the frame surface, as
    // copy_to_frame copies a texture; false without a frame surface (then nothing is drawn).
    bool runs_to_frame(const RowRuns& runs, const SDL_Rect& src, const SDL_Rect& dst, bool blend);
    // Puts a tile kept as runs into a texture of its own, for a frame that cannot fill them.
    bool texture_from_runs(Tile& tile);
    // The variant's vertices in texels and tinted, and a tiled one's triangles sorted into its
    // tiles, worked out once.
    void prepare_vertices(Variant& v);
    // Draws a tiled, opaque variant straight into the frame surface from its triangles, texel
    // (u, v) at p0 + u * du + v * dv: for the first frame that shows it, which would otherwise
    // rasterise every tile in view (and those a tile reaches past the window) and then copy
    // them. False when the frame's memory cannot be drawn into this way.
    bool draw_direct(Variant& v, glm::vec2 p0, glm::vec2 du, glm::vec2 dv);
    // Whether every tile of `v` in m_visible is still to be rasterised and would be filled
    // by opaque rectangles.
    bool all_pending_and_opaque(Variant& v);
    // Where tile `index` starts in the variant's texels, and its size.
    struct TileBox {
        int u, v, w, h;
    };
    static TileBox tile_box(const Variant& v, int index);
    // The corners of the triangle at index `i` of the mesh's indices in texels less `origin`
    // (a tile's first texel), and their colours.
    static void corners_of(const Variant& v, std::size_t i, glm::vec2 origin, glm::vec2 (&at)[3],
                           Rgba (&color)[3]);
    // Whether opaque rectangles at the start of the tile's triangles fill all of it.
    bool opaquely_covered(const Variant& v, int index);
    void drop(Tile& tile);
    // A texture of this size: a spare tile's when it is a tile's size, else a new one.
    SDL_Texture* take_texture(int w, int h);
    // The same, locked for writing its texels; null if either fails.
    SDL_Texture* take_locked_texture(int w, int h, void*& pixels, int& pitch);
    // A texture no tile holds any more: kept as a spare tile, or destroyed.
    void give_back(SDL_Texture* texture);
    // Drops the least recently drawn textures, none drawn in `frame`, until `bytes` more fit
    // under the byte limit (or nothing older is left).
    void make_room(std::size_t bytes, std::uint64_t frame);

    SDL_Renderer* m_target;
    // Textures made by the software renderer are memory that can be read back (streaming),
    // so that cached pictures can be drawn into the frame surface by copy_to_frame().
    bool m_software = false;
    SDL_Surface* m_frame_surface = nullptr;
    std::vector<SDL_Texture*> m_spare_tiles;  // kTileSize squared, unused, software only
    std::vector<int> m_columns;             // source column of each destination column, when scaled
    std::vector<std::uint32_t> m_row;       // scratch: the texels of one row of a turned copy
    std::vector<std::uint32_t> m_gathered;  // scratch: a row of runs scaled, to blend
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

    RasterCanvas m_canvas;                 // the tile being rasterised
    std::vector<std::uint32_t> m_scratch;  // its memory, for a tile that may become runs
    RasterCanvas m_direct;                 // the frame, for a picture drawn into it directly
    std::vector<std::uint32_t> m_pixels;   // its pixels for the texture
    std::vector<char> m_rows_covered;      // scratch: the tile's rows that opaque rectangles fill
    std::vector<TileRef> m_visible;
    std::vector<TileRef> m_ahead;  // tiles of this frame just outside the window
    std::vector<TileRef> m_lru;
};

}  // namespace fb
