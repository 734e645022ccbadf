#pragma once
// A picture: a named vector drawing of our own, already tessellated into coloured triangles,
// so the game needs no image files. It has a native size in pixels and a number of pixels per
// world unit (a sprite of the picture is native_size / pixels_per_unit world units large).
// Mesh coordinates are pixels with the origin at the picture's centre, x right, y up.
//
// A picture may be given the function that makes its triangles instead of the triangles: they
// are then made the first time they are asked for, so a run that draws nothing (headless)
// never holds them. Its name and sizes are known from the start.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace fb {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct PictureVertex {
    glm::vec2 position;  // pixels from the centre, y up
    Rgba color;
};

struct PictureMesh {
    std::vector<PictureVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class Picture {
  public:
    using MeshMaker = std::function<PictureMesh()>;

    Picture(std::string name, glm::vec2 native_size_px, float pixels_per_unit, PictureMesh mesh)
        : m_name(std::move(name)),
          m_native_size(native_size_px),
          m_pixels_per_unit(pixels_per_unit),
          m_mesh(std::move(mesh)) {}
    // The triangles come from `make_mesh`, called once, by the first mesh() call.
    Picture(std::string name, glm::vec2 native_size_px, float pixels_per_unit, MeshMaker make_mesh)
        : m_name(std::move(name)),
          m_native_size(native_size_px),
          m_pixels_per_unit(pixels_per_unit),
          m_make_mesh(std::move(make_mesh)) {}

    const std::string& name() const { return m_name; }
    glm::vec2 native_size() const { return m_native_size; }
    float pixels_per_unit() const { return m_pixels_per_unit; }
    // Size in world units when drawn as a sprite at scale 1.
    glm::vec2 world_size() const { return m_native_size / m_pixels_per_unit; }
    // Made here on the first call when the picture was given a maker (one thread makes it,
    // any others asking at the same time wait for it).
    const PictureMesh& mesh() const;

  private:
    std::string m_name;
    glm::vec2 m_native_size;
    float m_pixels_per_unit;
    mutable std::once_flag m_made;
    mutable MeshMaker m_make_mesh;  // dropped once it has run
    mutable PictureMesh m_mesh;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace fb
