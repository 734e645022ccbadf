#pragma once
// What the picture cache needs of the renderer it draws with: textures to make, fill, keep
// and copy, and, where the renderer draws in memory, the frame itself. The SDL backend
// implements it with SDL textures (sdl/sdl_textures.h); the cache's tests with textures in
// plain memory.

#include <glm/glm.hpp>

#include "platform/render/software_frame.h"

namespace fb {

// A texture of the target's; only the target looks inside.
struct Texture;

enum class TextureKind : std::uint8_t {
    Writable,  // straight 0xAARRGGBB pixels the cache writes through lock() and reads back
    Opaque,    // pixels without alpha, given once by upload()
    Blended,   // straight 0xAARRGGBB pixels, given once by upload()
};

class TextureTarget {
  public:
    virtual ~TextureTarget() = default;

    // Whether textures are memory that the cache writes and reads itself (Writable ones): a
    // renderer that draws in memory. Otherwise they are made with upload().
    virtual bool writable_textures() const = 0;
    // A new texture (null when the target cannot make one); set_blending before it is copied.
    virtual Texture* make(int width, int height, TextureKind kind) = 0;
    virtual void destroy(Texture* texture) = 0;
    virtual glm::ivec2 size(const Texture* texture) const = 0;
    // A Writable texture's pixels, until unlock(); false when they cannot be had.
    virtual bool lock(Texture* texture, PixelView& texels) = 0;
    virtual void unlock(Texture* texture) = 0;
    // All of the texture's pixels, rows without gaps.
    virtual void upload(Texture* texture, const std::uint32_t* pixels) = 0;
    // Whether copies blend the texture over the frame or replace what they cover.
    virtual void set_blending(Texture* texture, bool blend) = 0;

    // Copies `src` of the texture to `dst` of the frame.
    virtual void copy(Texture* texture, const PixelRect& src, const PixelRect& dst) = 0;
    // Copies `src` of the texture turned by `degrees` (clockwise on screen) about its centre,
    // into a rectangle of `size` pixels centred on `centre`.
    virtual void copy_turned(Texture* texture, const PixelRect& src, glm::vec2 centre,
                             glm::vec2 size, double degrees) = 0;

    // The frame in memory, when this frame is drawn there (else null). Before the cache
    // writes into it, flush() draws whatever the target has queued, so that it lies beneath.
    virtual SoftwareFrame* frame() = 0;
    virtual void flush() = 0;
};

}  // namespace fb
