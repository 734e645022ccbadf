/*
 * Creates the background music's object and returns its audio source, set up at volume 0.6, for
 * build_managers to pass on.
 */
#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

fb::Handle<fb::AudioSource> build_music(fb::Engine& engine) {
    fb::Handle<fb::SceneObject> music = engine.create_object("BgSound");
    auto bg_sound = music->add_component<fb::AudioSource>(nullptr, true);
    art::set_music(*bg_sound);
    bg_sound->set_volume(0.6f);
    return bg_sound;
}

}  // namespace game::gameplay
