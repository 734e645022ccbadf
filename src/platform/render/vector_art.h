#pragma once
// Vector drawing for the game's own pictures: filled paths (concave ones too), circles and
// ellipses, rounded rectangles and strokes, in solid colours or with vertical and radial
// gradients. Shapes are tessellated at once into coloured triangles (a PictureMesh), in the
// picture's mesh coordinates: pixels from the picture's centre, x right, y up. Gradients are
// per-vertex colours, so they come out as the triangles' colour interpolation.
//
//     VectorArt art({128, 64}, 100.0f);          // 128 x 64 px, 100 px per world unit
//     art.fill_ellipse({0, 0}, {60, 28}, Paint::radial({0, 8}, 60, rgb(0xffd060), rgb(0xe07020)));
//     art.fill_circle({30, 6}, 5, rgb(0x202020));
//     library.add(art.build("Fish_Orange"));
//
// Later shapes draw over earlier ones (the mesh keeps the order of its triangles).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"

namespace fb {

// 0xRRGGBB, opaque, or with an explicit alpha.
constexpr Rgba rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return Rgba{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex), alpha};
}
// Component-wise blend, t in 0..1 (clamped).
Rgba mix(Rgba a, Rgba b, float t);
// Multiplies colour by tint (both 0..255 per channel), as sprites and images are tinted.
Rgba modulate(Rgba color, Rgba tint);

// How a shape is coloured: one colour, a vertical gradient (from `from` at y0 to `to` at y1,
// clamped beyond), or a radial one (from `from` at the centre to `to` at the radius).
struct Paint {
    enum class Kind { Solid, Vertical, Radial } kind = Kind::Solid;
    Rgba from;
    Rgba to;
    glm::vec2 center{0.0f};      // radial
    float radius = 1.0f;         // radial
    float y0 = 0.0f, y1 = 1.0f;  // vertical

    Paint() = default;
    Paint(Rgba solid) : from(solid), to(solid) {}  // NOLINT: a colour is a paint
    static Paint vertical(float y_from, Rgba from_color, float y_to, Rgba to_color);
    static Paint radial(glm::vec2 center, float radius, Rgba inner, Rgba outer);

    Rgba at(glm::vec2 p) const;
};

// Ear-clipping triangulation of a simple polygon (no self-crossings; concave allowed; either
// winding). Returns indices into `points`, three per triangle. Repeated points and points on
// a straight line are tolerated; fewer than three usable points give no triangles.
std::vector<std::uint32_t> triangulate(std::span<const glm::vec2> points);

// Signed area of a polygon (positive counter-clockwise, y up).
float polygon_area(std::span<const glm::vec2> points);
// Sum of the unsigned areas of a mesh's triangles.
float mesh_area(const PictureMesh& mesh);

// Appends shapes to a mesh; VectorArt uses these, and so does the SDL backend for rounded
// rectangles in window pixels.
void append_polygon(PictureMesh& mesh, std::span<const glm::vec2> points, const Paint& paint);
void append_ellipse(PictureMesh& mesh, glm::vec2 center, glm::vec2 radii, const Paint& paint,
                    int segments = 0);
void append_rounded_rect(PictureMesh& mesh, glm::vec2 min, glm::vec2 max, float radius,
                         const Paint& paint, int corner_segments = 0);
void append_stroke(PictureMesh& mesh, std::span<const glm::vec2> points, float width,
                   const Paint& paint, bool closed = false);

// The points of a rounded rectangle's outline, counter-clockwise (y up) from the bottom left
// corner. A radius of 0 gives the four corners; the radius is limited to half the shorter side.
std::vector<glm::vec2> rounded_rect_outline(glm::vec2 min, glm::vec2 max, float radius,
                                            int corner_segments = 0);

// One picture made of several, each stretched over its own rectangle (world units, centre
// and size) and drawn in the order given: a scene that never moves within itself (a backdrop
// of layers) drawn as one picture, so a renderer rasterises the layers together once and
// copies the result, opaque wherever a layer below is, instead of blending every layer over
// the others each frame. The result is as large as the rectangles' bounds, at
// `pixels_per_unit`; `centre` (world units) is the middle of those bounds, where a sprite of
// it at scale 1 puts every layer where its own rectangle says.
struct PictureLayer {
    PictureRef picture;
    glm::vec2 centre{0.0f};
    glm::vec2 size{1.0f};
};
struct ComposedPicture {
    PictureRef picture;
    glm::vec2 centre{0.0f};
};
ComposedPicture compose_pictures(std::string name, float pixels_per_unit,
                                 std::span<const PictureLayer> layers);

class VectorArt {
  public:
    explicit VectorArt(glm::vec2 native_size_px, float pixels_per_unit = 100.0f);

    VectorArt& fill_path(std::span<const glm::vec2> points, const Paint& paint);
    VectorArt& fill_path(std::initializer_list<glm::vec2> points, const Paint& paint) {
        return fill_path(std::span<const glm::vec2>(points.begin(), points.size()), paint);
    }
    // segments 0: chosen from the size, so that edges stay smooth.
    VectorArt& fill_circle(glm::vec2 center, float radius, const Paint& paint, int segments = 0);
    VectorArt& fill_ellipse(glm::vec2 center, glm::vec2 radii, const Paint& paint,
                            int segments = 0);
    VectorArt& fill_rounded_rect(glm::vec2 min, glm::vec2 max, float radius, const Paint& paint);
    // A polyline of the given width (pixels): square-ended segments with round joins.
    VectorArt& stroke(std::span<const glm::vec2> points, float width, const Paint& paint,
                      bool closed = false);
    VectorArt& stroke(std::initializer_list<glm::vec2> points, float width, const Paint& paint,
                      bool closed = false) {
        return stroke(std::span<const glm::vec2>(points.begin(), points.size()), width, paint,
                      closed);
    }

    const PictureMesh& mesh() const { return m_mesh; }
    glm::vec2 native_size() const { return m_native_size; }
    PictureRef build(std::string name) const;

  private:
    glm::vec2 m_native_size;
    float m_pixels_per_unit;
    PictureMesh m_mesh;
};

// Pictures by name, for scene data and game code. add() replaces a picture of the same name.
class PictureLibrary {
  public:
    void add(PictureRef picture);
    // None when no picture has that name.
    PictureRef find(std::string_view name) const;
    // Throws std::out_of_range naming the picture when it is missing.
    PictureRef get(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    std::size_t size() const { return m_pictures.size(); }
    void clear() { m_pictures.clear(); }

    // The application's library (the game's art registers here at start-up).
    static PictureLibrary& shared();

  private:
    std::map<std::string, PictureRef, std::less<>> m_pictures;
};

}  // namespace fb
