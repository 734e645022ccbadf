// make_desktop_icon OUT.png SIZE: the program's icon, drawn at build time by the game's own art and
// the SDL backend's offscreen renderer: the first playable fish's framed tile on the sea's
// colour, SIZE x SIZE pixels. cmake --install puts it beside the .desktop file.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "game/art/art.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_renderer.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: make_desktop_icon OUT.png SIZE   (SIZE 16..2048 pixels)\n");
        return 2;
    }
    try {
        game::art::register_all();
        const fb::PictureRef tile = game::art::picture(game::art::playable_icon(0));
        // The tile fills 90 % of the icon, centred; the picture's y axis points up.
        const float s = 0.9f * static_cast<float>(size) / tile->native_size().x;
        const float centre = 0.5f * static_cast<float>(size);
        fb::DrawPicture picture;
        picture.picture = tile;
        picture.transform = glm::mat3(s, 0.0f, 0.0f, 0.0f, -s, 0.0f, centre, centre, 1.0f);
        fb::DrawList list;
        list.add_picture(picture);

        auto renderer = fb::SdlRenderer::create_offscreen({size, size});
        renderer->render(list, fb::Rgba{0x0a, 0x3a, 0x5a, 255});
        std::string error;
        if (!renderer->save_png(argv[1], &error)) {
            std::fprintf(stderr, "make_desktop_icon: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_desktop_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
