#pragma once
// The picture cache's textures as SDL textures of one renderer (in the software path's byte
// order, pixel_math.h, opaque ones without alpha), and the frame in memory when
// that renderer is SDL's software renderer drawing into an offscreen surface of the software
// path's pixels: then the cache's textures are streaming textures whose pixels it
// writes and reads itself, and what it draws goes straight into the surface's pixels.

#include <SDL_pixels.h>

#include "platform/render/pixel_math.h"
#include "platform/render/texture_target.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace fb {

// SDL's names for the software path's pixels (pixel_math.h): with alpha, and with the alpha
// byte unused (opaque textures, and most windows' surfaces).
inline constexpr Uint32 kSdlPixelFormat =
    kRedShift == 0 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
inline constexpr Uint32 kSdlOpaquePixelFormat =
    kRedShift == 0 ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGB888;
// The frame drawn offscreen: on the web with its alpha byte, kept at 255, since a canvas
// takes all four bytes; on the desktop without, as a window's surface is, so that SDL copies
// the cache's opaque textures into it as they are rather than through a conversion.
inline constexpr Uint32 kSdlFrameFormat = kRedShift == 0 ? kSdlPixelFormat : kSdlOpaquePixelFormat;

class SdlTextures final : public TextureTarget {
  public:
    explicit SdlTextures(SDL_Renderer* renderer);

    // The surface this frame is drawn into, or none: its pixels become the frame in memory
    // when the renderer is the software one and the surface holds the software path's pixels
    // (kSdlPixelFormat, or kSdlOpaquePixelFormat as a window's surface does) and needs no
    // locking. Set for every frame.
    void set_frame_surface(SDL_Surface* surface);

    bool writable_textures() const override { return m_software; }
    Texture* make(int width, int height, TextureKind kind) override;
    void destroy(Texture* texture) override;
    glm::ivec2 size(const Texture* texture) const override;
    bool lock(Texture* texture, PixelView& texels) override;
    void unlock(Texture* texture) override;
    void upload(Texture* texture, const std::uint32_t* pixels) override;
    void set_blending(Texture* texture, bool blend) override;
    void copy(Texture* texture, const PixelRect& src, const PixelRect& dst) override;
    void copy_turned(Texture* texture, const PixelRect& src, glm::vec2 centre, glm::vec2 size,
                     double degrees) override;
    SoftwareFrame* frame() override { return m_frame.attached() ? &m_frame : nullptr; }
    void flush() override;

  private:
    SDL_Renderer* m_renderer;
    bool m_software = false;
    SoftwareFrame m_frame;
};

}  // namespace fb
