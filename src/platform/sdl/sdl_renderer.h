#pragma once
// Turns a DrawList into pixels with an SDL renderer: pictures from textures of the picture
// cache (rasterised once at the size they are drawn at; see picture_cache.h), or as triangle
// geometry when the cache declines one or is switched off (a partial horizontal fill then cuts
// the mesh at the fill line); rectangles (opaque plain ones filled, translucent plain ones
// blended straight into a software renderer's surface, rounded ones as cached pictures of
// their own), text through SDL2_ttf with a cache of rendered lines. Commands draw in layer
// order, and in list order within a layer.
//
// It draws either into a window's renderer (owned by SdlApp) or, offscreen, into an
// SDL_Surface with the software renderer: no display needed, the same pixels on every
// machine, and the frame can be saved as PNG. The offscreen surface holds the software path's
// pixels (pixel_math.h, kSdlFrameFormat), opaque: a web canvas takes it as it is. A window
// drawn in software is drawn straight into the window's surface, which holds the same pixels.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/picture_cache.h"
#include "platform/sdl/sdl_textures.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace fb {

// A font that cannot be found or opened; the message names the file and the package.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Something SDL refused (the message carries SDL's own reason).
class SdlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

// DejaVu Sans and DejaVu Sans Bold: from the folder FINBITE_FONT_DIR names when it is set, else
// from `usual_dir` (the folder Debian's fonts-dejavu-core installs) when both are there, else
// wherever fontconfig knows them to be. Throws FontError naming the missing file and the
// package.
FontFiles find_fonts(const std::filesystem::path& usual_dir = "/usr/share/fonts/truetype/dejavu");

class SdlRenderer {
  public:
    // Draws into a renderer that the caller owns (a window's).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Draws into a surface of this size with the software renderer (owned here).
    static std::unique_ptr<SdlRenderer> create_offscreen(glm::ivec2 size_px);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to `clear` and draws the list; does not present.
    void render(const DrawList& list, Rgba clear = Rgba{0, 0, 0, 255});
    // The same, with every coordinate of the list multiplied by `scale` first: a list laid
    // out for a larger window drawn smaller (the web page's dynamic resolution).
    void render(const DrawList& list, Rgba clear, glm::vec2 scale);
    // The drawing area in pixels.
    glm::ivec2 output_size() const;
    // The pixels drawn so far, RGBA, top row first.
    std::vector<std::uint8_t> read_pixels() const;
    // Saves the current frame (call after render and before the window presents it).
    bool save_png(const std::filesystem::path& path, std::string* error = nullptr) const;

    SDL_Renderer* sdl_renderer() const { return m_renderer; }
    // The surface drawn into (offscreen only; else null).
    const SDL_Surface* surface() const { return m_surface; }
    SDL_Surface* surface() { return m_surface; }
    std::size_t cached_text_count() const { return m_text_cache.size(); }
    // Pictures from cached textures (on by default); off, every picture's triangles are drawn
    // every frame.
    bool picture_cache_enabled() const { return m_use_picture_cache; }
    void set_picture_cache_enabled(bool enabled) { m_use_picture_cache = enabled; }
    PictureCache& picture_cache() { return m_picture_cache; }
    const PictureCache& picture_cache() const { return m_picture_cache; }

  private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        // Its white mask, kept when the frame is drawn in memory (drawn from it directly).
        SDL_Surface* mask = nullptr;
        int w = 0, h = 0;
        std::uint64_t last_used = 0;
        int frames = 1;  // the frames it was drawn in, counted up to a few
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void draw_picture(const DrawPicture& p);
    void draw_picture_triangles(const DrawPicture& p);
    void draw_triangles(std::size_t count, const PictureVertex* vertices,
                        const std::uint32_t* indices, std::size_t index_count, Rgba tint);
    void draw_rect(const DrawRect& r);
    bool blend_rect_in_place(const DrawRect& r);
    // The pictures a rounded or translucent rectangle is drawn as: one of its own, or (a
    // large rounded one) its top and bottom bands with `middle`, the straight part between
    // them, to be drawn after them. Returns how many.
    int rect_pictures(const DrawRect& r, DrawPicture (&pictures)[2], DrawRect& middle);
    // A large rounded rectangle as three bands: the rounded top and bottom as cached
    // pictures, the straight middle filled or blended in place (textures of the corners'
    // height instead of the whole rectangle's). False where that does not pay.
    bool rect_bands(const DrawRect& r, DrawPicture (&bands)[2], DrawRect& middle);
    // A line of text's mask filled with `color` at (x, y) of the frame in memory; false
    // without one.
    bool draw_mask(SDL_Surface& mask, int x, int y, Rgba color);
    // The surface a software renderer draws into (none for other renderers).
    SDL_Surface* software_target() const;
    void draw_text(const DrawText& t);
    TTF_Font* font(bool bold, int size_px);
    // The line's cached rendering, rendered now if it is not cached (unless `make` is false:
    // then null).
    CachedText* text_texture(const DrawText& t, bool make = true);
    // Makes what the commands ahead need, within this frame's budget (see make_ahead in
    // sdl_renderer.cpp).
    void make_ahead(const std::vector<DrawCommand>& ahead);
    std::size_t make_rect_ahead(const DrawRect& r, bool make);
    void evict_old_text();
    // Drops the pictures of rectangles not drawn lately, and their textures in the cache.
    void evict_old_rects();

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // offscreen only (then the renderer is ours too)
    FontFiles m_font_files;
    struct FontSlot {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    FontSlot m_fonts[2];  // regular, bold
    std::map<std::string, CachedText> m_text_cache;
    std::uint64_t m_frame = 0;
    int m_lines_made = 0;                // lines of text rendered this frame
    std::vector<SDL_Vertex> m_vertices;  // scratch for one geometry call
    PictureMesh m_mesh_scratch;          // scratch: a mesh in window pixels
    std::vector<std::size_t> m_order;    // scratch: this frame's drawing order
    DrawList m_scaled;                   // scratch: the list drawn smaller
    // Rounded and translucent rectangles as pictures, by size, corner radius and colour.
    struct RectKey {
        std::int32_t w, h, radius;  // 1/64 pixels
        std::uint32_t color;
        int part = 0;  // 0 the whole rectangle, 1 its top band, 2 its bottom band
        auto operator<=>(const RectKey&) const = default;
    };
    struct RectPicture {
        PictureRef picture;
        std::uint64_t last_used = 0;
    };
    std::map<RectKey, RectPicture> m_rect_pictures;
    std::vector<const Picture*> m_dropped_rects;  // scratch: those dropped this frame
    // The picture of a rectangle (or of one of its bands), made once and kept while drawn.
    const PictureRef& rect_picture(const RectKey& key, glm::vec2 size, float radius, Rgba color);
    SdlTextures m_textures;  // the picture cache's textures, and the frame in memory
    PictureCache m_picture_cache;
    bool m_use_picture_cache = true;
    glm::ivec2 m_output{0};  // this frame's drawing area
};

}  // namespace fb
