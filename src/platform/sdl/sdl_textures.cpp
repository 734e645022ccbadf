/*
 * Implements the texture operations as calls on one SDL renderer, and decides whether drawing may
 * bypass SDL and write straight into a surface's memory. The constructor settles once whether the
 * renderer is a software one; set_frame_surface then combines that answer with the surface it is
 * given and attaches or detaches the frame in memory. Texture handles are SDL pointers under
 * another type, so they pass through without any lookup.
 */
#include "platform/sdl/sdl_textures.h"

#include <SDL.h>

namespace fb {
namespace {

// A Texture is the SDL texture itself.
SDL_Texture* sdl(Texture* t) {
    return reinterpret_cast<SDL_Texture*>(t);
}

SDL_Rect sdl_rect(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info{};
    // A null renderer or a failed query leaves this false, and then no surface is ever attached.
    m_software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlTextures::set_frame_surface(SDL_Surface* surface) {
    // The software path's own pixel order (pixel_math.h), the alpha byte used or not.
    const bool usable = surface &&
                        (surface->format->format == kSdlPixelFormat ||
                         surface->format->format == kSdlOpaquePixelFormat) &&
                        !SDL_MUSTLOCK(surface);
    // The view borrows the surface's pixels without owning them. Detaching otherwise matters,
    // since a view from an earlier call would still point at the previous surface.
    if (m_software && usable)
        m_frame.attach(PixelView{static_cast<std::uint32_t*>(surface->pixels), surface->w,
                                 surface->h, surface->pitch});
    else
        m_frame.detach();
}

Texture* SdlTextures::make(int width, int height, TextureKind kind) {
    const bool writable = kind == TextureKind::Writable;
    // SDL locks only textures made with streaming access, so lock depends on the Writable kind
    // chosen here.
    SDL_Texture* t = SDL_CreateTexture(
        m_renderer, kind == TextureKind::Opaque ? kSdlOpaquePixelFormat : kSdlPixelFormat,
        writable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    return reinterpret_cast<Texture*>(t);
}

void SdlTextures::destroy(Texture* texture) {
    SDL_DestroyTexture(sdl(texture));
}

glm::ivec2 SdlTextures::size(const Texture* texture) const {
    int w = 0, h = 0;
    SDL_QueryTexture(sdl(const_cast<Texture*>(texture)), nullptr, nullptr, &w, &h);
    return {w, h};
}

bool SdlTextures::lock(Texture* texture, PixelView& texels) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl(texture), nullptr, &pixels, &pitch) != 0) return false;
    const glm::ivec2 at = size(texture);
    texels = PixelView{static_cast<std::uint32_t*>(pixels), at.x, at.y, pitch};
    return true;
}

void SdlTextures::unlock(Texture* texture) {
    SDL_UnlockTexture(sdl(texture));
}

void SdlTextures::upload(Texture* texture, const std::uint32_t* pixels) {
    // The pitch is in bytes: rows are tightly packed at four bytes a pixel, so a 100 pixel wide
    // texture reads 400 bytes a row.
    SDL_UpdateTexture(sdl(texture), nullptr, pixels, size(texture).x * 4);
}

void SdlTextures::set_blending(Texture* texture, bool blend) {
    SDL_SetTextureBlendMode(sdl(texture), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void SdlTextures::copy(Texture* texture, const PixelRect& src, const PixelRect& dst) {
    const SDL_Rect s = sdl_rect(src), d = sdl_rect(dst);
    SDL_RenderCopy(m_renderer, sdl(texture), &s, &d);
}

void SdlTextures::copy_turned(Texture* texture, const PixelRect& src, glm::vec2 centre,
                              glm::vec2 size, double degrees) {
    const SDL_Rect s = sdl_rect(src);
    // SDL wants the corner of the unturned rectangle: centre (100, 50) with size (40, 20) starts
    // at (80, 40). The null pivot below makes SDL turn it about its middle, so the centre stays
    // put.
    const SDL_FRect d{centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
    SDL_RenderCopyExF(m_renderer, sdl(texture), &s, &d, degrees, nullptr, SDL_FLIP_NONE);
}

void SdlTextures::flush() {
    // SDL may queue draw calls; this carries them out, so that pixels touched directly afterwards
    // keep their place in the drawing order.
    SDL_RenderFlush(m_renderer);
}

}  // namespace fb
