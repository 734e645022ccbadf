// make_icon: draws the page's home-screen icon from the game's own art, at build time.
//     make_icon OUT.png SIZE
// The first playable fish's framed tile, on the sea colour, rasterised from its triangles
// with 4 x 4 samples a pixel.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/art/art.h"
#include "platform/render/png_writer.h"

namespace {

constexpr int kSamples = 4;  // per pixel, in each direction

// A square image stored row by row from the top: pixel (x, y) is at y * size + x. The vector must
// hold size * size entries before draw() runs.
struct Canvas {
    int size;
    std::vector<glm::vec4> px;  // premultiplied-free RGBA in 0..1
};

// Twice the signed area of triangle a, b, p: zero when p is on the line through a and b, with
// opposite signs on its two sides. For a (0,0), b (4,0), p (0,3) it is 4 * 3 = 12.
float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

glm::vec4 color(const fb::Rgba& c) {
    return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

// Draws the picture's triangles centred, `scale` canvas pixels per picture pixel.
void draw(Canvas& canvas, const fb::Picture& picture, float scale) {
    const fb::PictureMesh& mesh = picture.mesh();
    const float half = static_cast<float>(canvas.size) * 0.5f;
    auto at = [&](const fb::PictureVertex& v) {  // y up around the centre -> y down
        return glm::vec2(half + v.position.x * scale, half - v.position.y * scale);
    };
    // Three indices make a triangle; an incomplete group at the end is left out.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const fb::PictureVertex& va = mesh.vertices[mesh.indices[i]];
        const fb::PictureVertex& vb = mesh.vertices[mesh.indices[i + 1]];
        const fb::PictureVertex& vc = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec2 a = at(va), b = at(vb), c = at(vc);
        const float area = edge(a, b, c);
        // A triangle without area covers nothing and would make the weights below divide by zero.
        if (area == 0.0f) continue;
        // The bounding box is cut to the canvas, so the pixel index stays in range; a triangle
        // wholly outside draws nothing.
        const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x})));
        const int x1 = std::min(canvas.size - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
        const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y})));
        const int y1 = std::min(canvas.size - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Each vertex is weighted by the part of the area opposite it, and the three sum
                // to 1. Dividing by the signed area makes the weights positive inside for either
                // winding.
                const float wa = edge(b, c, p) / area, wb = edge(c, a, p) / area,
                            wc = edge(a, b, p) / area;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                const glm::vec4 src =
                    color(va.color) * wa + color(vb.color) * wb + color(vc.color) * wc;
                glm::vec4& dst = canvas.px[static_cast<std::size_t>(y * canvas.size + x)];
                // Source-over blending with straight alpha. The colour mix ignores dst.a, which is
                // right here because main fills the canvas opaque: alpha 0.25 over 1 gives 0.25 +
                // 0.75 = 1.
                dst = glm::vec4(glm::mix(glm::vec3(dst), glm::vec3(src), src.a),
                                src.a + dst.a * (1.0f - src.a));
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    // atoi gives 0 for text that is no number, so this check rejects that too.
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "make_icon: SIZE must be 16..2048\n");
        return 2;
    }
    game::art::register_all();
    const fb::PictureRef tile = game::art::picture(game::art::playable_icon(0));

    Canvas big{size * kSamples, {}};
    // The opaque background must be in place before the tile is blended over it. SIZE 180 makes a
    // canvas 720 wide, and the tile spans 576 of it.
    big.px.assign(static_cast<std::size_t>(big.size * big.size),
                  glm::vec4(0x0a, 0x3a, 0x5a, 255) / 255.0f);
    // The tile fills 80 % of the icon, inside the area that home screens never mask away.
    const float scale = 0.8f * static_cast<float>(big.size) / tile->native_size().x;
    draw(big, *tile, scale);

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Averages the 16 samples of one output pixel, which smooths the edges: a tile
            // covering 4 of them adds a quarter of its colour.
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    sum += big.px[static_cast<std::size_t>((y * kSamples + sy) * big.size +
                                                           x * kSamples + sx)];
            sum /= static_cast<float>(kSamples * kSamples);
            // The cast cuts off the fraction, so adding 0.5 rounds to nearest: 0.5 becomes 127.5,
            // then 128.
            for (int k = 0; k < 4; ++k)
                rgba[static_cast<std::size_t>((y * size + x) * 4 + k)] =
                    static_cast<std::uint8_t>(std::clamp(sum[k] * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    std::string error;
    if (!fb::write_png(argv[1], size, size, rgba, &error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
