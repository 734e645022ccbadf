#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/core/log.h"
#include "platform/render/fill_clip.h"
#include "platform/render/png_writer.h"
#include "platform/render/vector_art.h"

namespace fb {
namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu";
// Rendered lines of text not drawn for this many frames are dropped from the cache.
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr std::size_t kTextCacheLimit = 512;

SDL_Color sdl_color(Rgba c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

std::string sdl_error(const std::string& what) {
    return what + ": " + SDL_GetError();
}

void ttf_acquire() {
    if (TTF_Init() != 0) throw FontError(sdl_error("cannot start SDL2_ttf"));
}

}  // namespace

FontFiles find_fonts() {
    std::filesystem::path dir = kDebianFontDir;
    if (const char* env = std::getenv("FINBITE_FONT_DIR"); env && *env) dir = env;
    FontFiles files{dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf"};
    for (const auto& f : {files.regular, files.bold}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec))
            throw FontError("font not found: " + f.string() +
                            " (install the Debian package fonts-dejavu-core, or point "
                            "FINBITE_FONT_DIR at a folder with DejaVuSans.ttf and "
                            "DejaVuSans-Bold.ttf)");
    }
    return files;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {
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
}

std::unique_ptr<SdlRenderer> SdlRenderer::create_offscreen(glm::ivec2 size_px) {
    size_px = glm::max(size_px, glm::ivec2(1));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size_px.x, size_px.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw SdlError(sdl_error("cannot create an offscreen surface"));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw SdlError(sdl_error("cannot create the software renderer"));
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : m_text_cache) SDL_DestroyTexture(t.texture);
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

void SdlRenderer::render(const DrawList& list, Rgba clear) {
    ++m_frame;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);

    const auto& commands = list.commands();
    std::vector<std::size_t> order(commands.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return commands[a].layer < commands[b].layer;
    });
    for (std::size_t i : order) {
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
    evict_old_text();
}

void SdlRenderer::draw_geometry() {
    if (m_indices.empty()) return;
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
}

void SdlRenderer::draw_picture(const DrawPicture& p) {
    if (!p.picture) return;
    const PictureMesh* mesh = &p.picture->mesh();
    PictureMesh clipped;
    if (p.fill < 1.0f) {
        if (p.fill <= 0.0f) return;
        clipped = clip_mesh_left_of(*mesh, fill_cut_x(*p.picture, p.fill));
        mesh = &clipped;
    }
    m_vertices.resize(mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const PictureVertex& v = mesh->vertices[i];
        const glm::vec3 w = p.transform * glm::vec3(v.position, 1.0f);
        m_vertices[i].position = SDL_FPoint{w.x, w.y};
        m_vertices[i].color = sdl_color(modulate(v.color, p.tint));
        m_vertices[i].tex_coord = SDL_FPoint{0.0f, 0.0f};
    }
    m_indices.assign(mesh->indices.begin(), mesh->indices.end());
    draw_geometry();
}

void SdlRenderer::draw_rect(const DrawRect& r) {
    if (r.color.a == 0) return;
    if (r.corner_radius <= 0.0f) {
        const SDL_FRect rect{r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y};
        SDL_SetRenderDrawColor(m_renderer, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    PictureMesh mesh;
    append_rounded_rect(mesh, r.min, r.max, r.corner_radius, Paint(r.color));
    m_vertices.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        m_vertices[i].position =
            SDL_FPoint{mesh.vertices[i].position.x, mesh.vertices[i].position.y};
        m_vertices[i].color = sdl_color(r.color);
        m_vertices[i].tex_coord = SDL_FPoint{0.0f, 0.0f};
    }
    m_indices.assign(mesh.indices.begin(), mesh.indices.end());
    draw_geometry();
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
            Log::line("text: cannot open the font " + file.string() + ": " + TTF_GetError());
            slot.failed = true;
            return nullptr;
        }
        slot.size = size_px;
    } else if (slot.size != size_px && TTF_SetFontSize(slot.font, size_px) == 0) {
        slot.size = size_px;
    }
    return slot.font;
}

const SdlRenderer::CachedText* SdlRenderer::text_texture(const DrawText& t) {
    const int size = std::max(1, static_cast<int>(std::lround(t.size_px)));
    const int box_w = static_cast<int>(t.max.x - t.min.x);
    std::string key = std::to_string(size) + (t.bold ? "b" : "r") + std::to_string(box_w) + "a" +
                      std::to_string(static_cast<int>(t.align)) + "|" + t.text;
    if (auto it = m_text_cache.find(key); it != m_text_cache.end()) {
        it->second.last_used = m_frame;
        return &it->second;
    }
    TTF_Font* f = font(t.bold, size);
    if (!f) return nullptr;
    // One line when it fits the box; otherwise wrapped to the box's width. Line breaks in the
    // text always break (a wrap length of 0 breaks at them only).
    int w = 0, h = 0;
    const bool fits = box_w < 1 || (TTF_SizeUTF8(f, t.text.c_str(), &w, &h) == 0 && w <= box_w);
    const bool multi_line = t.text.find('\n') != std::string::npos;
    // Rendered in white; the command's colour is applied as the texture's colour and alpha
    // modulation, so one texture serves every colour.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (multi_line || !fits) {
        TTF_SetFontWrappedAlign(f, t.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : t.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                  : TTF_WRAPPED_ALIGN_RIGHT);
        s = TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white,
                                           static_cast<Uint32>(fits ? 0 : box_w));
    } else {
        s = TTF_RenderUTF8_Blended(f, t.text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s);
    CachedText entry{tex, s->w, s->h, m_frame};
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &(m_text_cache[key] = entry);
}

void SdlRenderer::draw_text(const DrawText& t) {
    if (t.text.empty() || t.color.a == 0) return;
    const glm::vec2 box = t.max - t.min;
    const CachedText* c = text_texture(t);
    if (!c) return;
    float x = t.min.x;
    if (t.align == TextAlign::Center) x = t.min.x + 0.5f * (box.x - static_cast<float>(c->w));
    if (t.align == TextAlign::Right) x = t.max.x - static_cast<float>(c->w);
    // Centred vertically in its box.
    const float y = t.min.y + 0.5f * (box.y - static_cast<float>(c->h));
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(c->w),
                        static_cast<float>(c->h)};
    SDL_SetTextureColorMod(c->texture, t.color.r, t.color.g, t.color.b);
    SDL_SetTextureAlphaMod(c->texture, t.color.a);
    SDL_RenderCopyF(m_renderer, c->texture, nullptr, &dst);
}

void SdlRenderer::evict_old_text() {
    const bool over = m_text_cache.size() > kTextCacheLimit;
    for (auto it = m_text_cache.begin(); it != m_text_cache.end();) {
        const std::uint64_t age = m_frame - it->second.last_used;
        if (age > kTextKeepFrames || (over && age > 0)) {
            SDL_DestroyTexture(it->second.texture);
            it = m_text_cache.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::uint8_t> SdlRenderer::read_pixels() const {
    const glm::ivec2 size = output_size();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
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
