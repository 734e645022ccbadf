#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef FINBITE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <span>
#include <string_view>

#include "platform/core/log.h"
#include "platform/render/fill_clip.h"
#include "platform/render/png_writer.h"
#include "platform/render/vector_art.h"

namespace fb {
namespace {

// Rendered lines of text not drawn for this many frames are dropped from the cache. A line
// drawn in fewer than kSteadyTextFrames frames so far (a pop-up's count at one size of its
// growth, which changes every frame) goes after kPassingTextKeepFrames.
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr int kSteadyTextFrames = 3;
constexpr std::uint64_t kPassingTextKeepFrames = 4;
// Pictures of rectangles not drawn for this many frames are dropped, with their textures. The
// effects' dots are rectangles of a new size or colour nearly every frame (they shrink, grow
// and fade), seldom drawn again once their dot has changed; kept for as long as the picture
// cache keeps a picture, a burst's would pile up to thousands of textures.
constexpr std::uint64_t kRectKeepFrames = 30;
// What a frame with nothing else to make makes of the commands ahead (DrawList::ahead): up to
// two tiles' worth of texels and one line of text, about a millisecond.
constexpr std::size_t kAheadTexelsPerFrame =
    std::size_t{2} * PictureCache::kTileSize * PictureCache::kTileSize;
constexpr int kAheadLinesPerFrame = 1;
constexpr std::size_t kTextCacheLimit = 512;
// The size both faces are opened at; every line of text sets its own.
constexpr int kFirstFontSize = 16;

// 0xRRGGBBAA, for keys.
std::uint32_t packed(Rgba c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

SDL_Color sdl_color(Rgba c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

std::string sdl_error(const std::string& what) {
    return what + ": " + SDL_GetError();
}

void ttf_acquire() {
    if (TTF_Init() != 0) throw FontError(sdl_error("cannot start SDL2_ttf"));
}

bool is_file(const std::filesystem::path& f) {
    std::error_code ec;
    return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

#ifdef FINBITE_HAVE_FONTCONFIG
constexpr const char* kFontFamily = "DejaVu Sans";

// The file of a DejaVu Sans face as fontconfig knows it, or empty. A match counts only when it
// is DejaVu Sans itself: fontconfig answers every request with its nearest font, and another
// family would change the layout of every label.
std::filesystem::path fontconfig_file(FcConfig* config, const char* style) {
    std::filesystem::path found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        FcChar8* got_style = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_STYLE, 0, &got_style) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(family)) == kFontFamily &&
            std::string_view(reinterpret_cast<const char*>(got_style)) == style)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Both faces from one fontconfig configuration (loading it is most of the cost).
FontFiles fontconfig_files() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FontFiles found{fontconfig_file(config, "Book"), fontconfig_file(config, "Bold")};
    FcConfigDestroy(config);
    return found;
}
#endif

}  // namespace

FontFiles find_fonts(const std::filesystem::path& usual_dir) {
    // The usual folder is also where the web build's virtual file system puts them.
    std::filesystem::path dir = usual_dir;
    const char* env = std::getenv("FINBITE_FONT_DIR");
    if (env && *env) dir = env;
    FontFiles files{dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf"};
#ifdef FINBITE_HAVE_FONTCONFIG
    // Where Debian puts them is looked at first, two file checks; fontconfig, which takes
    // milliseconds to load its configuration, only when they are not there.
    if (!(env && *env) && !(is_file(files.regular) && is_file(files.bold))) {
        FontFiles found = fontconfig_files();
        if (is_file(found.regular) && is_file(found.bold)) return found;
    }
#endif
    for (const auto& f : {files.regular, files.bold}) {
        if (!is_file(f))
            throw FontError("font not found: " + f.string() +
                            " (install the Debian package fonts-dejavu-core, or point "
                            "FINBITE_FONT_DIR at a folder with DejaVuSans.ttf and "
                            "DejaVuSans-Bold.ttf)");
    }
    return files;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface), m_textures(renderer), m_picture_cache(m_textures) {
    if (!m_renderer) throw SdlError("SdlRenderer: no renderer");
    try {
        m_font_files = find_fonts();
        ttf_acquire();
    } catch (...) {
        if (m_surface) {
            SDL_DestroyRenderer(m_renderer);
            SDL_FreeSurface(m_surface);
        }
        throw;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_picture_cache.prepare();
    // Both faces opened now, with the renderer, rather than by the first frame that has text
    // (reading and parsing the files is a good part of a millisecond); resized on demand.
    font(false, kFirstFontSize);
    font(true, kFirstFontSize);
}

std::unique_ptr<SdlRenderer> SdlRenderer::create_offscreen(glm::ivec2 size_px) {
    size_px = glm::max(size_px, glm::ivec2(1));
    // The software path's pixels (pixel_math.h), opaque from the start: every way of drawing
    // into the frame keeps its alpha at 255, so a web canvas can show it as it is.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size_px.x, size_px.y, 32, kSdlFrameFormat);
    if (!surface) throw SdlError(sdl_error("cannot create an offscreen surface"));
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw SdlError(sdl_error("cannot create the software renderer"));
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    m_picture_cache.clear();
    for (auto& [key, t] : m_text_cache) {
        SDL_DestroyTexture(t.texture);
        if (t.mask) SDL_FreeSurface(t.mask);
    }
    for (FontSlot& slot : m_fonts)
        if (slot.font) TTF_CloseFont(slot.font);
    TTF_Quit();
    if (m_surface) {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
}

glm::ivec2 SdlRenderer::output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {w, h};
}

void SdlRenderer::render(const DrawList& list, Rgba clear, glm::vec2 scale) {
    if (scale == glm::vec2(1.0f)) return render(list, clear);
    const glm::mat3 by = glm::mat3(glm::vec3(scale.x, 0.0f, 0.0f), glm::vec3(0.0f, scale.y, 0.0f),
                                   glm::vec3(0.0f, 0.0f, 1.0f));
    // Text keeps its proportions: its size follows the smaller of the two (they differ by
    // the rounding of the frame's size only).
    const float text = std::min(scale.x, scale.y);
    m_scaled.clear();
    // The commands ahead too (DrawList::ahead): what they make is made at the scale drawn.
    for (const bool ahead : {false, true})
        for (const DrawCommand& c : ahead ? list.ahead() : list.commands()) {
            switch (c.kind) {
                case DrawCommand::Kind::Picture: {
                    DrawPicture p = c.picture;
                    p.transform = by * p.transform;
                    if (ahead)
                        m_scaled.add_ahead_picture(std::move(p), c.layer);
                    else
                        m_scaled.add_picture(std::move(p), c.layer);
                    break;
                }
                case DrawCommand::Kind::Rect: {
                    DrawRect r = c.rect;
                    r.min *= scale;
                    r.max *= scale;
                    r.corner_radius *= text;
                    if (ahead)
                        m_scaled.add_ahead_rect(r, c.layer);
                    else
                        m_scaled.add_rect(r, c.layer);
                    break;
                }
                case DrawCommand::Kind::Text: {
                    DrawText t = c.text;
                    t.min *= scale;
                    t.max *= scale;
                    t.size_px *= text;
                    if (ahead)
                        m_scaled.add_ahead_text(std::move(t), c.layer);
                    else
                        m_scaled.add_text(std::move(t), c.layer);
                    break;
                }
            }
        }
    render(m_scaled, clear);
}

void SdlRenderer::render(const DrawList& list, Rgba clear) {
    ++m_frame;
    m_lines_made = 0;
    m_output = output_size();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_textures.set_frame_surface(software_target());

    const auto& commands = list.commands();
    m_order.resize(commands.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        return commands[a].layer < commands[b].layer;
    });
    // The world starts with an opaque rectangle over the whole window: clearing first would
    // only be painted over.
    const bool covered = [&] {
        if (m_order.empty()) return false;
        const DrawCommand& c = commands[m_order.front()];
        return c.kind == DrawCommand::Kind::Rect && c.rect.color.a == 255 &&
               c.rect.corner_radius <= 0.0f && c.rect.min.x <= 0.0f && c.rect.min.y <= 0.0f &&
               c.rect.max.x >= static_cast<float>(m_output.x) &&
               c.rect.max.y >= static_cast<float>(m_output.y);
    }();
    // A picture that covers the window from cached opaque textures (the sea) hides what is
    // drawn before it: that is skipped, and so is the clearing.
    std::size_t first = 0;
    if (m_use_picture_cache)
        for (std::size_t k = 0; k < std::min<std::size_t>(m_order.size(), 3); ++k) {
            const DrawCommand& c = commands[m_order[k]];
            if (c.kind == DrawCommand::Kind::Picture && m_picture_cache.covers(c.picture, m_output))
                first = k;
        }
    if (!covered && first == 0) {
        SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(m_renderer);
    }
    for (std::size_t i : std::span(m_order).subspan(first)) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Picture:
                draw_picture(c.picture);
                break;
            case DrawCommand::Kind::Rect:
                draw_rect(c.rect);
                break;
            case DrawCommand::Kind::Text:
                draw_text(c.text);
                break;
        }
    }
    make_ahead(list.ahead());
    evict_old_text();
    evict_old_rects();
    m_picture_cache.end_frame();
}

void SdlRenderer::make_ahead(const std::vector<DrawCommand>& ahead) {
    if (!m_use_picture_cache || ahead.empty()) return;
    // Made only in a frame that made nothing else, a little at a time, so that the frames of a
    // menu stay smooth while they make what the game behind it will show. What is made
    // already is kept as if drawn.
    const bool idle = m_picture_cache.frame_texels() == 0 && m_lines_made == 0;
    std::size_t texels = 0;
    int lines = 0;
    for (const DrawCommand& c : ahead) {
        const bool make = idle && texels < kAheadTexelsPerFrame && lines < kAheadLinesPerFrame;
        switch (c.kind) {
            case DrawCommand::Kind::Picture:
                if (c.picture.picture)
                    texels += m_picture_cache.make_ahead(c.picture, m_output, make);
                break;
            case DrawCommand::Kind::Rect:
                texels += make_rect_ahead(c.rect, make);
                break;
            case DrawCommand::Kind::Text:
                if (c.text.text.empty() || c.text.color.a == 0) break;
                if (!text_texture(c.text, false) && make && text_texture(c.text)) ++lines;
                break;
        }
    }
}

std::size_t SdlRenderer::make_rect_ahead(const DrawRect& r, bool make) {
    const glm::vec2 size = r.max - r.min;
    if (r.color.a == 0 || !(size.x > 0.0f && size.y > 0.0f)) return 0;
    // Plain ones are filled or blended in place: nothing to make.
    if (r.corner_radius <= 0.0f && (r.color.a == 255 || m_textures.frame())) return 0;
    DrawPicture pictures[2];
    DrawRect middle;
    const int count = rect_pictures(r, pictures, middle);
    std::size_t texels = 0;
    for (int i = 0; i < count; ++i)
        texels += m_picture_cache.make_ahead(pictures[i], m_output, make);
    return texels;
}

void SdlRenderer::draw_triangles(std::size_t count, const PictureVertex* vertices,
                                 const std::uint32_t* indices, std::size_t index_count, Rgba tint) {
    // Triangle by triangle in mesh order; runs of opaque triangles are drawn without
    // blending, which puts down the same pixels and spares the software renderer a scratch
    // surface per blended triangle.
    m_vertices.clear();
    bool run_opaque = true;
    auto flush = [&] {
        if (m_vertices.empty()) return;
        SDL_SetRenderDrawBlendMode(m_renderer,
                                   run_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(),
                           static_cast<int>(m_vertices.size()), nullptr, 0);
        m_vertices.clear();
    };
    for (std::size_t i = 0; i + 2 < index_count; i += 3) {
        SDL_Vertex tri[3];
        bool opaque = true;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t at = indices[i + static_cast<std::size_t>(k)];
            if (at >= count) {
                valid = false;
                break;
            }
            const Rgba c = modulate(vertices[at].color, tint);
            opaque = opaque && c.a == 255;
            tri[k].position = SDL_FPoint{vertices[at].position.x, vertices[at].position.y};
            tri[k].color = sdl_color(c);
            tri[k].tex_coord = SDL_FPoint{0.0f, 0.0f};
        }
        if (!valid) continue;
        if (opaque != run_opaque) {
            flush();
            run_opaque = opaque;
        }
        m_vertices.insert(m_vertices.end(), tri, tri + 3);
    }
    flush();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::draw_picture(const DrawPicture& p) {
    if (!p.picture) return;
    if (m_use_picture_cache && m_picture_cache.draw(p, m_output) != PictureCache::Outcome::Declined)
        return;
    draw_picture_triangles(p);
}

void SdlRenderer::draw_picture_triangles(const DrawPicture& p) {
    const PictureMesh* mesh = &p.picture->mesh();
    PictureMesh clipped;
    if (p.fill < 1.0f) {
        if (p.fill <= 0.0f) return;
        clipped = clip_mesh_left_of(*mesh, fill_cut_x(*p.picture, p.fill));
        mesh = &clipped;
    }
    m_mesh_scratch.vertices.resize(mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const PictureVertex& v = mesh->vertices[i];
        const glm::vec3 w = p.transform * glm::vec3(v.position, 1.0f);
        m_mesh_scratch.vertices[i] = PictureVertex{{w.x, w.y}, v.color};
    }
    draw_triangles(m_mesh_scratch.vertices.size(), m_mesh_scratch.vertices.data(),
                   mesh->indices.data(), mesh->indices.size(), p.tint);
}

void SdlRenderer::draw_rect(const DrawRect& r) {
    if (r.color.a == 0) return;
    const glm::vec2 size = r.max - r.min;
    if (!(size.x > 0.0f && size.y > 0.0f)) return;
    if (r.corner_radius <= 0.0f && r.color.a == 255) {
        // An opaque rectangle blended or copied gives the same pixels; copying is faster.
        const SDL_FRect rect{r.min.x, r.min.y, size.x, size.y};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_RenderFillRectF(m_renderer, &rect);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    if (r.corner_radius <= 0.0f && blend_rect_in_place(r)) return;
    DrawPicture pictures[2];
    DrawRect middle;
    const int count = rect_pictures(r, pictures, middle);
    for (int i = 0; i < count; ++i) draw_picture(pictures[i]);
    if (count == 2) draw_rect(middle);
}

int SdlRenderer::rect_pictures(const DrawRect& r, DrawPicture (&pictures)[2], DrawRect& middle) {
    if (r.corner_radius > 0.0f && rect_bands(r, pictures, middle)) return 2;
    // Rounded or translucent: a picture of its own (by size, radius and colour), so that the
    // picture cache copies it from a texture instead of blending it pixel by pixel.
    const glm::vec2 size = r.max - r.min;
    const RectKey key{static_cast<std::int32_t>(std::lround(size.x * 64.0f)),
                      static_cast<std::int32_t>(std::lround(size.y * 64.0f)),
                      static_cast<std::int32_t>(std::lround(r.corner_radius * 64.0f)),
                      packed(r.color)};
    DrawPicture& p = pictures[0];
    p.picture = rect_picture(key, size, r.corner_radius, r.color);
    const glm::vec2 centre = 0.5f * (r.min + r.max);
    p.transform = glm::mat3(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                            glm::vec3(centre.x, centre.y, 1.0f));
    return 1;
}

const PictureRef& SdlRenderer::rect_picture(const RectKey& key, glm::vec2 size, float radius,
                                            Rgba color) {
    auto it = m_rect_pictures.find(key);
    if (it == m_rect_pictures.end()) {
        PictureMesh mesh;
        if (key.part == 0) {
            append_rounded_rect(mesh, -0.5f * size, 0.5f * size, radius, Paint(color));
        } else {
            // A band: the outline of a rounded rectangle twice the band's height, its other
            // half pressed flat onto the band's straight edge, moved to be centred.
            std::vector<glm::vec2> outline =
                rounded_rect_outline({-0.5f * size.x, -size.y}, {0.5f * size.x, size.y}, radius);
            for (glm::vec2& q : outline)
                q.y = key.part == 1 ? std::max(q.y, 0.0f) - 0.5f * size.y
                                    : std::min(q.y, 0.0f) + 0.5f * size.y;
            append_polygon(mesh, outline, Paint(color));
        }
        auto picture = std::make_shared<const Picture>("rect", size, 1.0f, std::move(mesh));
        it = m_rect_pictures.emplace(key, RectPicture{std::move(picture), m_frame}).first;
    }
    it->second.last_used = m_frame;
    return it->second.picture;
}

bool SdlRenderer::rect_bands(const DrawRect& r, DrawPicture (&bands)[2], DrawRect& middle) {
    // Only where it pays: with the cache, and for rectangles much taller than their corners.
    if (!m_use_picture_cache) return false;
    // Whole pixels, so that the bands and the middle meet without a gap or an overlap.
    const float x0 = std::round(r.min.x), x1 = std::round(r.max.x);
    const float y0 = std::round(r.min.y), y1 = std::round(r.max.y);
    const float radius = std::min({r.corner_radius, 0.5f * (x1 - x0), 0.5f * (y1 - y0)});
    const float band = std::ceil(radius);
    if (!(radius > 0.0f) || (x1 - x0) * (y1 - y0) < 128.0f * 128.0f || y1 - y0 < 4.0f * band)
        return false;
    const glm::vec2 size(x1 - x0, band);
    const std::uint32_t color = packed(r.color);
    const auto w = static_cast<std::int32_t>(std::lround(size.x * 64.0f));
    const auto h = static_cast<std::int32_t>(std::lround(size.y * 64.0f));
    const auto rad = static_cast<std::int32_t>(std::lround(radius * 64.0f));
    const float cx = 0.5f * (x0 + x1);
    for (const int part : {1, 2}) {
        DrawPicture& p = bands[part - 1];
        p.picture = rect_picture(RectKey{w, h, rad, color, part}, size, radius, r.color);
        const float cy = part == 1 ? y0 + 0.5f * band : y1 - 0.5f * band;
        p.transform = glm::mat3(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                                glm::vec3(cx, cy, 1.0f));
    }
    middle = DrawRect{{x0, y0 + band}, {x1, y1 - band}, r.color, 0.0f};
    return true;
}

SDL_Surface* SdlRenderer::software_target() const {
    if (m_surface) return m_surface;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(m_renderer);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool SdlRenderer::blend_rect_in_place(const DrawRect& r) {
    // A translucent rectangle (the dimming behind a card covers the whole window) blended
    // straight into the frame in memory: one pass of integer arithmetic per pixel, several
    // times faster than SDL's general blending. The same code serves windows and offscreen
    // frames, so both keep the same pixels.
    if (!m_use_picture_cache) return false;
    SoftwareFrame* frame = m_textures.frame();
    if (!frame) return false;
    // The pixels SDL would fill for this rectangle: its corner and size truncated.
    const int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
    const PixelRect rect{x0, y0, std::max(1, static_cast<int>(r.max.x - r.min.x)),
                         std::max(1, static_cast<int>(r.max.y - r.min.y))};
    if (frame->clip(rect).empty()) return true;
    SDL_RenderFlush(m_renderer);
    frame->blend_color(rect, r.color);
    return true;
}

TTF_Font* SdlRenderer::font(bool bold, int size_px) {
    // One open font per face, resized on demand: sizes follow the window's scale, so a
    // font per size would pile up while the window is resized. Only cache misses get here.
    FontSlot& slot = m_fonts[bold ? 1 : 0];
    if (slot.failed) return nullptr;
    if (!slot.font) {
        const std::filesystem::path& file = bold ? m_font_files.bold : m_font_files.regular;
        slot.font = TTF_OpenFont(file.string().c_str(), size_px);
        if (!slot.font) {
            // Logged once: text in this face is skipped, the frame goes on.
            Log::error("text: cannot open the font " + file.string() + ": " + TTF_GetError());
            slot.failed = true;
            return nullptr;
        }
        slot.size = size_px;
        // Unhinted outlines: hinting runs each glyph's own program at every size, which took
        // 40 % of a line's first drawing, and at the game's sizes (11 points and more, on
        // dense phone screens too) the outlines alone look as sharp.
        TTF_SetFontHinting(slot.font, TTF_HINTING_NONE);
    } else if (slot.size != size_px && TTF_SetFontSize(slot.font, size_px) == 0) {
        slot.size = size_px;
    }
    return slot.font;
}

SdlRenderer::CachedText* SdlRenderer::text_texture(const DrawText& t, bool make) {
    const int size = std::max(1, static_cast<int>(std::lround(t.size_px)));
    const int box_w = static_cast<int>(t.max.x - t.min.x);
    std::string key = std::to_string(size) + (t.bold ? "b" : "r") + std::to_string(box_w) + "a" +
                      std::to_string(static_cast<int>(t.align)) + "|" + t.text;
    if (auto it = m_text_cache.find(key); it != m_text_cache.end()) {
        CachedText& c = it->second;
        if (c.last_used != m_frame && c.frames < kSteadyTextFrames) ++c.frames;
        c.last_used = m_frame;
        return &c;
    }
    if (!make) return nullptr;
    ++m_lines_made;
    TTF_Font* f = font(t.bold, size);
    if (!f) return nullptr;
    // One line when it fits the box; otherwise wrapped to the box's width. Line breaks in the
    // text always break (a wrap length of 0 breaks at them only).
    // Rendered in white; the command's colour is applied as the texture's colour and alpha
    // modulation, so one texture serves every colour. A single line is rendered first and
    // measured afterwards: shaping it once more only to measure it would cost as much again.
    const SDL_Color white{255, 255, 255, 255};
    const bool multi_line = t.text.find('\n') != std::string::npos;
    SDL_Surface* s = multi_line ? nullptr : TTF_RenderUTF8_Blended(f, t.text.c_str(), white);
    int w = 0, h = 0;
    const bool fits =
        box_w < 1 || (multi_line ? TTF_SizeUTF8(f, t.text.c_str(), &w, &h) == 0 && w <= box_w
                                 : s && s->w <= box_w);
    if (!fits || multi_line) {
        SDL_FreeSurface(s);
        TTF_SetFontWrappedAlign(f, t.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : t.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                  : TTF_WRAPPED_ALIGN_RIGHT);
        s = TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white,
                                           static_cast<Uint32>(fits ? 0 : box_w));
    }
    if (!s) return nullptr;
    // Drawn into the frame's memory, the line keeps its mask and gets a texture only if it
    // is ever drawn otherwise (see draw_text).
    if (m_textures.frame() && s->format->format == SDL_PIXELFORMAT_ARGB8888)
        return &(m_text_cache[key] = CachedText{nullptr, s, s->w, s->h, m_frame, 1});
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s);
    const CachedText entry{tex, nullptr, s->w, s->h, m_frame, 1};
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &(m_text_cache[key] = entry);
}

void SdlRenderer::draw_text(const DrawText& t) {
    if (t.text.empty() || t.color.a == 0) return;
    const glm::vec2 box = t.max - t.min;
    CachedText* c = text_texture(t);
    if (!c) return;
    float x = t.min.x;
    if (t.align == TextAlign::Center) x = t.min.x + 0.5f * (box.x - static_cast<float>(c->w));
    if (t.align == TextAlign::Right) x = t.max.x - static_cast<float>(c->w);
    // Centred vertically in its box.
    const float y = t.min.y + 0.5f * (box.y - static_cast<float>(c->h));
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(c->w),
                        static_cast<float>(c->h)};
    if (c->mask && draw_mask(*c->mask, static_cast<int>(dst.x), static_cast<int>(dst.y), t.color))
        return;
    if (!c->texture && c->mask) {
        c->texture = SDL_CreateTextureFromSurface(m_renderer, c->mask);
        if (c->texture) SDL_SetTextureBlendMode(c->texture, SDL_BLENDMODE_BLEND);
    }
    if (!c->texture) return;
    SDL_SetTextureColorMod(c->texture, t.color.r, t.color.g, t.color.b);
    SDL_SetTextureAlphaMod(c->texture, t.color.a);
    SDL_RenderCopyF(m_renderer, c->texture, nullptr, &dst);
}

bool SdlRenderer::draw_mask(SDL_Surface& mask, int x, int y, Rgba color) {
    SoftwareFrame* frame = m_textures.frame();
    if (!frame) return false;
    const PixelView pixels{static_cast<std::uint32_t*>(mask.pixels), mask.w, mask.h, mask.pitch};
    if (frame->clip({x, y, mask.w, mask.h}).empty()) return true;
    SDL_RenderFlush(m_renderer);
    frame->blend_mask(pixels, x, y, color);
    return true;
}

void SdlRenderer::evict_old_rects() {
    m_dropped_rects.clear();
    for (auto it = m_rect_pictures.begin(); it != m_rect_pictures.end();) {
        if (m_frame - it->second.last_used > kRectKeepFrames) {
            m_dropped_rects.push_back(it->second.picture.get());
            it = m_rect_pictures.erase(it);
        } else {
            ++it;
        }
    }
    m_picture_cache.forget(m_dropped_rects);
}

void SdlRenderer::evict_old_text() {
    const bool over = m_text_cache.size() > kTextCacheLimit;
    for (auto it = m_text_cache.begin(); it != m_text_cache.end();) {
        const CachedText& t = it->second;
        const std::uint64_t age = m_frame - t.last_used;
        const std::uint64_t keep =
            t.frames < kSteadyTextFrames ? kPassingTextKeepFrames : kTextKeepFrames;
        if (age > keep || (over && age > 0)) {
            SDL_DestroyTexture(it->second.texture);
            if (it->second.mask) SDL_FreeSurface(it->second.mask);
            it = m_text_cache.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::uint8_t> SdlRenderer::read_pixels() const {
    const glm::ivec2 size = output_size();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) *
                                     static_cast<std::size_t>(size.y) * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             size.x * 4) != 0)
        throw SdlError(sdl_error("cannot read the frame's pixels"));
    return pixels;
}

bool SdlRenderer::save_png(const std::filesystem::path& path, std::string* error) const {
    std::vector<std::uint8_t> pixels;
    try {
        pixels = read_pixels();
    } catch (const SdlError& e) {
        if (error) *error = "cannot write the screenshot " + path.string() + ": " + e.what();
        return false;
    }
    const glm::ivec2 size = output_size();
    return write_png(path, size.x, size.y, pixels, error);
}

}  // namespace fb
