// Tessellation of vector pictures: filled paths (concave ones too) cover exactly their area,
// circles, rounded rectangles and strokes come out the right size, gradients colour the
// vertices, pictures made from a function draw once when first asked, and the horizontal fill
// cuts meshes along the fill line.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/render/fill_clip.h"
#include "platform/render/vector_art.h"

namespace fb {
namespace {

// One outline and the most triangles it may give. The bound counts corners that matter, so the
// last case lists seven points but allows two triangles, as its repeats and the point in the
// middle of an edge add nothing to a four-cornered shape.
struct PathCase {
    const char* name;
    std::vector<glm::vec2> points;
    std::size_t max_triangles;  // n - 2, fewer when clipping leaves points on a line
};

// Every triangle turns counter-clockwise (y up) and lies inside the polygon: its centroid
// is inside, and its area adds up with the others to the polygon's area.
bool point_in_polygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // Even-odd rule: a ray towards +x flips the answer at each edge it crosses. The first test
        // skips horizontal edges, so the division is never by zero. For (5, 5) in the 10 x 10
        // square the right edge is crossed at x = 10 and the left one, at x = 0, is not: one flip,
        // inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(Tessellation, PathsCoverExactlyTheirArea) {
    const PathCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2},
        {"L shape", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}, 4},
        {"star",
         {{0, 10}, {2, 3}, {9, 3}, {3, -1}, {6, -8}, {0, -4}, {-6, -8}, {-3, -1}, {-9, 3}, {-2, 3}},
         8},
        {"comb",
         {{0, 0},
          {30, 0},
          {30, 10},
          {25, 10},
          {25, 2},
          {20, 2},
          {20, 10},
          {15, 10},
          {15, 2},
          {10, 2},
          {10, 10},
          {0, 10}},
         10},
        {"repeated and collinear points",
         {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         2},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        PictureMesh mesh;
        append_polygon(mesh, c.points, Paint(rgb(0xff0000)));
        EXPECT_LE(mesh.indices.size(), 3 * c.max_triangles);
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        // The absolute value takes the winding out of the comparison, as one square is listed
        // clockwise. An equal area could still hide an overlap that makes up for a gap, hence the
        // checks on each triangle below.
        EXPECT_NEAR(mesh_area(mesh), std::abs(polygon_area(c.points)), 1e-3f);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec2 d = mesh.vertices[mesh.indices[i + 2]].position;
            // The cross product is twice the signed area. Strictly above zero rules out flat
            // slivers as well as clockwise triangles.
            EXPECT_GT((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0.0f);
            // The centroid lies strictly within its triangle, which keeps the even-odd test away
            // from corners and shared edges, where rounding could decide it.
            EXPECT_TRUE(point_in_polygon((a + b + d) / 3.0f, c.points));
        }
    }
}

TEST(Tessellation, DegeneratePathsGiveNoTriangles) {
    // No point, one, two, three on a line, and one point repeated: none encloses any area.
    const std::vector<std::vector<glm::vec2>> cases = {
        {}, {{1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}};
    for (const auto& points : cases) EXPECT_TRUE(triangulate(points).empty());
}

TEST(Tessellation, CircleIsRoundAndCentred) {
    VectorArt art({64, 64}, 32.0f);
    art.fill_circle({0, 0}, 30.0f, Paint(rgb(0x3080ff)));
    const PictureRef pic = art.build("Ball");
    EXPECT_EQ(pic->name(), "Ball");
    // 64 px at 32 px per unit make 2 units.
    EXPECT_EQ(pic->world_size(), glm::vec2(2.0f, 2.0f));
    const float full = std::numbers::pi_v<float> * 30.0f * 30.0f;
    // A regular polygon inside the circle needs about 26 sides to come within 1% of its area, so a
    // coarser circle fails here.
    EXPECT_NEAR(mesh_area(pic->mesh()), full, 0.01f * full);
    EXPECT_LE(mesh_area(pic->mesh()), full);  // an inscribed polygon
    for (const PictureVertex& v : pic->mesh().vertices) {
        EXPECT_LE(glm::length(v.position), 30.0f + 1e-3f);
        EXPECT_EQ(v.color, rgb(0x3080ff));
    }
}

TEST(Tessellation, RoundedRectangleAndStrokeAreas) {
    PictureMesh rect;
    append_rounded_rect(rect, {0, 0}, {40, 20}, 5.0f, Paint(rgb(0xffffff)), 16);
    // Each 5 x 5 corner square keeps a quarter disc, so the four lose 100 - 78.5 = 21.5 of the
    // 800. The 1% tolerance is about 7.8, so square corners would not pass.
    const float expected = 40.0f * 20.0f - (4.0f - std::numbers::pi_v<float>)*25.0f;
    EXPECT_NEAR(mesh_area(rect), expected, 0.01f * expected);
    // A radius beyond half the short side is limited to it: a stadium shape.
    PictureMesh stadium;
    append_rounded_rect(stadium, {0, 0}, {40, 20}, 100.0f, Paint(rgb(0xffffff)), 32);
    // The radius becomes 10, half the short side: a 20 x 20 middle and two half discs, 400 + 314.2
    // = 714.2.
    EXPECT_NEAR(mesh_area(stadium), 20.0f * 20.0f + std::numbers::pi_v<float> * 100.0f, 2.0f);

    PictureMesh line;
    append_stroke(line, std::vector<glm::vec2>{{0, 0}, {30, 0}}, 4.0f, Paint(rgb(0)));
    // 30 long by 4 wide is exactly 120, so the ends are cut square at the end points and add no
    // caps.
    EXPECT_NEAR(mesh_area(line), 120.0f, 1e-3f);
    for (const PictureVertex& v : line.vertices) EXPECT_NEAR(std::abs(v.position.y), 2.0f, 1e-4f);
}

TEST(Tessellation, GradientsColourTheVertices) {
    const Paint vertical = Paint::vertical(-10.0f, rgb(0x000000), 10.0f, rgb(0xffffff));
    EXPECT_EQ(vertical.at({0, -10}), rgb(0x000000));
    EXPECT_EQ(vertical.at({5, 10}), rgb(0xffffff));
    // Halfway between 0 and 255 is 127.5, which must round up to 128 (0x80).
    EXPECT_EQ(vertical.at({0, 0}), rgb(0x808080));
    EXPECT_EQ(vertical.at({0, 50}), rgb(0xffffff));  // clamped beyond the ends

    VectorArt art({40, 40});
    art.fill_circle({0, 0}, 20.0f, Paint::radial({0, 0}, 20.0f, rgb(0xff0000), rgb(0x0000ff)));
    const PictureMesh& mesh = art.mesh();
    ASSERT_FALSE(mesh.vertices.empty());
    // The centre must be a vertex, and the first one: with rim vertices alone every corner would
    // be blue and the gradient would vanish.
    EXPECT_EQ(mesh.vertices.front().color, rgb(0xff0000));  // the centre
    for (const PictureVertex& v : mesh.vertices) {
        // The margin below 20 lets rim points through that rounding left slightly inside the
        // radius.
        if (glm::length(v.position) > 19.99f) {
            EXPECT_EQ(v.color, rgb(0x0000ff));
        }
    }
}

TEST(PictureLibrary, FindsPicturesByName) {
    PictureLibrary library;
    library.add(VectorArt({8, 8}).fill_circle({0, 0}, 4, Paint(rgb(1))).build("Dot"));
    EXPECT_TRUE(library.contains("Dot"));
    EXPECT_EQ(library.get("Dot")->native_size(), glm::vec2(8, 8));
    EXPECT_EQ(library.find("Missing"), nullptr);
    EXPECT_THROW(library.get("Missing"), std::out_of_range);
    // Art without any shape still builds a picture with its size, which is enough to tell the new
    // entry from the old.
    library.add(VectorArt({16, 16}).build("Dot"));  // replaces
    EXPECT_EQ(library.size(), 1u);
    EXPECT_EQ(library.get("Dot")->native_size(), glm::vec2(16, 16));
}

// A picture given the function that makes its triangles has its name and sizes at once and
// makes the triangles only when they are first asked for, once, whichever thread asks.
TEST(Picture, TrianglesFromAMakerAreMadeOnceWhenFirstAskedFor) {
    // Atomic because the maker runs on whichever asking thread comes first.
    std::atomic<int> made{0};
    const Picture picture("Dot", {8, 8}, 4.0f, [&made] {
        ++made;
        // The lambda's return type is deduced as a value, so the mesh is complete in itself before
        // the temporary art is destroyed.
        return VectorArt({8, 8}).fill_circle({0, 0}, 4, Paint(rgb(1))).mesh();
    });
    EXPECT_EQ(picture.name(), "Dot");
    EXPECT_EQ(picture.world_size(), glm::vec2(2, 2));
    EXPECT_EQ(made, 0);
    std::vector<std::thread> askers;
    // Sized before the threads start, so no slot moves and each thread writes its own without a
    // lock.
    std::vector<const PictureMesh*> seen(4);
    for (std::size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&, i] { seen[i] = &picture.mesh(); });
    // Joining makes the threads' writes to seen visible to the checks that follow.
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(made, 1);
    // Equal addresses show that all callers share one stored mesh instead of getting copies.
    for (const PictureMesh* mesh : seen) EXPECT_EQ(mesh, &picture.mesh());
    EXPECT_FALSE(picture.mesh().indices.empty());
}

// ------------------------------------------------------------------ horizontal fill

TEST(FillClip, KeepsExactlyTheAreaLeftOfTheLine) {
    VectorArt art({100, 20});
    art.fill_rounded_rect({-50, -10}, {50, 10}, 0.0f,
                          Paint::vertical(-10, rgb(0), 10, rgb(0xffffff)));
    const PictureRef bar = art.build("Bar");
    struct Case {
        float fill;
        float area;
    } cases[] = {{0.0f, 0.0f},    {0.25f, 500.0f}, {0.5f, 1000.0f}, {0.9f, 1800.0f},
                 {1.0f, 2000.0f}, {3.0f, 2000.0f}, {-1.0f, 0.0f}};
    // The bar is 100 x 20, 2000 in area. A fill of 0.25 puts the line at x = -25 and keeps 25 x 20
    // = 500; fills of 3 and -1 must act as 1 and 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const float cut = fill_cut_x(*bar, c.fill);
        const PictureMesh kept = clip_mesh_left_of(bar->mesh(), cut);
        EXPECT_NEAR(mesh_area(kept), c.area, 1e-2f);
        for (const PictureVertex& v : kept.vertices) EXPECT_LE(v.position.x, cut + 1e-4f);
    }
}

TEST(FillClip, CutVerticesTakeInterpolatedColours) {
    PictureMesh tri;
    tri.vertices = {{{0, 0}, rgb(0x000000)}, {{10, 0}, rgb(0xffffff)}, {{0, 10}, rgb(0x000000)}};
    tri.indices = {0, 1, 2};
    const PictureMesh kept = clip_mesh_left_of(tri, 5.0f);
    // The line cuts off the corner (5, 0), (10, 0), (5, 5), with legs of 5 and an area of 12.5,
    // from a triangle of 50.
    EXPECT_NEAR(mesh_area(kept), 50.0f - 12.5f, 1e-4f);
    // Without this flag the loop would pass even if no vertex had been made at the cut.
    bool found = false;
    for (const PictureVertex& v : kept.vertices)
        if (v.position == glm::vec2(5, 0)) {
            EXPECT_EQ(v.color, rgb(0x808080));
            found = true;
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace fb
