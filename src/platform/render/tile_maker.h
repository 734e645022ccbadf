#pragma once
// How the picture cache's textures are made: a picture's triangles rasterised (RasterCanvas)
// into the texels of one tile, the check that opaque rectangles fill a tile (then it needs no
// clearing first, and nothing beneath it shows), a tile's rows kept as runs of a colour
// (RowRuns), and a tiled picture drawn straight into a frame from its triangles.
//
// A TileLayout says where a picture's texels lie, at one size, tint and mirror image (or one
// turn), and how they are cut into square tiles; the maker works out the mesh's vertices in
// texels and sorts a tiled picture's triangles into its tiles once, on first need.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"
#include "platform/render/raster_canvas.h"
#include "platform/render/row_runs.h"
#include "platform/render/software_frame.h"

namespace fb {

// Where a tile starts in its picture's texels, and its size.
struct TileBox {
    int u = 0, v = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct TileLayout {
    // Square tiles of this many texels a side, for a picture larger than kWholeLimit texels
    // either way (the backdrop layers); none larger than kMaxSize.
    static constexpr int kTileSize = 256;
    static constexpr int kWholeLimit = 1024;
    static constexpr int kMaxSize = 16384;

    // Where an upright draw puts the picture: its axes (along mesh x and y) and centre.
    struct LineUp {
        glm::vec2 c0, c1, t;
    };
    // The picture upright at `scale` texels per mesh pixel, mirrored or not; none when it has
    // no area or would be kMaxSize texels or more. With `line_up` the texel grid is shifted
    // to fall on the window's pixels where that draw puts the picture: then a picture that
    // stays put (the UI) comes out as its triangles would.
    static std::optional<TileLayout> upright(const PictureRef& picture, Rgba tint, bool mirrored,
                                             glm::vec2 scale, const std::optional<LineUp>& line_up);
    // The picture as the axes c0 and c1 (along mesh x and y) turn, scale and mirror it, in one
    // tile; none when it has no area or would be kWholeLimit texels or more.
    static std::optional<TileLayout> turned(const PictureRef& picture, Rgba tint, bool mirrored,
                                            glm::vec2 c0, glm::vec2 c1);

    PictureRef picture;  // keeps the mesh alive while its tiles are held
    Rgba tint;
    bool mirrored = false;
    glm::vec2 scale{1.0f};   // texels per mesh pixel along x and y
    glm::vec2 origin{0.0f};  // the mesh point at texel (0, 0) (x mirrored when mirrored)
    glm::ivec2 size{0};      // texels
    // Texel of mesh point (x, y): to_texel_x * x + to_texel_y * y + texel_offset.
    glm::vec2 to_texel_x{1.0f, 0.0f}, to_texel_y{0.0f, -1.0f}, texel_offset{0.0f};
    int tile_size = 0;
    glm::ivec2 tiles{0};  // columns, rows

    // Worked out by TileMaker::prepare: the mesh's vertices in texels and tinted, and for a
    // tiled picture the first index of each triangle that reaches each tile (with a pixel of
    // margin), so that a tile's rasterisation looks at those only.
    std::vector<glm::vec2> texels;
    std::vector<Rgba> colors;
    std::vector<std::vector<std::uint32_t>> tile_triangles;

    int tile_count() const { return tiles.x * tiles.y; }
    // Tile `index`'s texels; with `u_lo` and `u_hi`, only its columns in [u_lo, u_hi) (the part
    // a horizontal fill keeps). Every tile rectangle is worked out here.
    TileBox tile_box(int index) const { return tile_box(index, 0, size.x); }
    TileBox tile_box(int index, int u_lo, int u_hi) const;
};

class TileMaker {
  public:
    // Makes the memory for tiles of up to `pixels` pixels now, so that the first tile made
    // pays no page faults for it (one per 4 KiB).
    void reserve(std::size_t pixels);

    // The layout's vertices in texels and tints, and a tiled one's triangles by tile: once.
    static void prepare(TileLayout& layout);
    // Lets go of what prepare() worked out (a picture whose one tile is made needs it no
    // more); prepare() works it out again when the tile has to be made again.
    static void release(TileLayout& layout);
    // Whether no triangle reaches tile `index` of a tiled picture (prepared).
    static bool reaches_nothing(const TileLayout& layout, int index);
    // Whether opaque rectangles at the start of the tile's triangles fill all of it (prepared).
    bool opaquely_covered(const TileLayout& layout, int index);

    struct Made {
        bool any = false;  // a triangle reached the tile
        RasterCanvas::Summary summary;
    };
    // Rasterises tile `index` (prepared) into `memory` (its width * height pixels, rows
    // without gaps), or into the maker's own canvas when that is null. `covered`: opaquely
    // covered (the memory is not cleared first and every pixel comes out opaque). `straight`:
    // the pixels are made straight in place (else they stay premultiplied).
    Made make(const TileLayout& layout, int index, std::uint32_t* memory, bool covered,
              bool straight);
    // Memory for a tile of this size, the maker's own (for a tile that may become runs).
    std::uint32_t* scratch(int width, int height);
    // The own canvas's pixels: premultiplied, or made straight (into the maker's memory).
    std::span<const std::uint32_t> premultiplied() const { return m_canvas.premultiplied(); }
    std::span<const std::uint32_t> straight();

    // Draws the layout (prepared) straight into `frame` (rows without gaps), texel (u, v) at
    // p0 + u * du + v * dv: opaque triangles replace what they fall on, the others blend.
    void draw_into(const PixelView& frame, const TileLayout& layout, glm::vec2 p0, glm::vec2 du,
                   glm::vec2 dv);

  private:
    RasterCanvas m_canvas;                 // the tile being rasterised
    RasterCanvas m_direct;                 // a frame drawn into directly
    std::vector<std::uint32_t> m_scratch;  // the memory of a tile that may become runs
    std::vector<std::uint32_t> m_pixels;   // the canvas made straight
    std::vector<char> m_rows_covered;      // scratch: the tile's rows opaque rectangles fill
};

}  // namespace fb
