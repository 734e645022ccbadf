/*
 * Fills the shared picture and sound libraries and answers look-ups by name from them.
 * register_all stores picture objects but only recipes for sounds, so a clip is composed when it
 * is first asked for. picture and sound search those libraries and, when a name is missing, log it
 * once and hand out a single fallback object; both therefore need register_all to have run.
 * set_music takes its clip through a future instead, so the caller does not wait. The name
 * builders at the end turn table indexes into the keys under which fish_art.cpp makes its
 * pictures.
 */
#include "game/art/art.h"

#include <cctype>
#include <chrono>
#include <future>
#include <set>
#include <vector>

#include "game/art/art_parts.h"
#include "game/art/fish_kinds.h"
#include "game/art/sound_library.h"
#include "game/art/sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/render/vector_art.h"

namespace game::art {
namespace {

// std::tolower is undefined for negative values, which a plain char may hold, hence the cast to
// unsigned char first.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Every picture, made once per run (its triangles drawn when first needed); register_all puts
// back any the library lost since.
const detail::Pictures& all_pictures() {
    static const detail::Pictures pictures = [] {
        detail::Pictures out;
        detail::make_fish_pictures(out);
        detail::make_world_pictures(out);
        detail::make_ui_pictures(out);
        return out;
    }();
    return pictures;
}

// The clip under the library's name, so that a playing sound says what it is.
fb::AudioClipRef renamed(const fb::AudioClipRef& clip, std::string_view name) {
    // The clip is copied, samples included, so the object the maker returned keeps its own name.
    auto copy = std::make_shared<fb::AudioClip>(*clip);
    copy->name = std::string(name);
    return copy;
}

void add_sound(SoundLibrary& sounds, std::string_view name, fb::AudioClipRef (*make)(int),
               int sample_rate = 44100) {
    if (sounds.contains(name)) return;
    // The recipe keeps `name` as a view, so its text must outlive the library; the constants of
    // art.h do.
    sounds.add(std::string(name), SoundLibrary::Recipe([make, name, sample_rate] {
                   return renamed(make(sample_rate), name);
               }));
}

// Logs a missing name once, however often it is asked for.
bool first_miss(std::string_view kind, std::string_view name) {
    static std::set<std::string, std::less<>> reported;
    // insert reports true only for a new entry; the kind in front keeps a picture and a sound of
    // the same name apart.
    return reported.insert(std::string(kind) + ":" + std::string(name)).second;
}

}  // namespace

void register_all() {
    fb::PictureLibrary& library = fb::PictureLibrary::shared();
    for (const fb::PictureRef& p : all_pictures())
        if (!library.contains(p->name())) library.add(p);

    SoundLibrary& clips = SoundLibrary::shared();
    // The music is soft: half the rate is plenty, and half the time and memory.
    add_sound(clips, kMusic, &sounds::underwater_music, 22050);
    add_sound(clips, kBite, &sounds::bite);
    add_sound(clips, kPowerUp, &sounds::power_up);
    add_sound(clips, kDeath, &sounds::death);
    add_sound(clips, kLevelComplete, &sounds::level_complete);
    add_sound(clips, kClick, &sounds::click);
}

fb::PictureRef picture(std::string_view name) {
    if (fb::PictureRef p = fb::PictureLibrary::shared().find(name)) return p;
    if (first_miss("picture", name))
        fb::Log::line("art: no picture named \"" + std::string(name) + "\"");
    static const fb::PictureRef missing = [] {
        fb::VectorArt art({64.0f, 64.0f}, 64.0f);
        art.fill_rounded_rect({-32.0f, -32.0f}, {32.0f, 32.0f}, 0.0f, fb::rgb(0xff00ff));
        return art.build("missing");
    }();
    return missing;
}

void set_music(fb::AudioSource& source) {
    if (!fb::Audio::output_open()) {
        static const fb::AudioClipRef silence = [] {
            auto clip = std::make_shared<fb::AudioClip>();
            clip->name = std::string(kMusic);
            clip->sample_rate = 8000;
            // 800 samples at 8000 Hz make 0.1 s of silence.
            clip->samples.assign(800, 0.0f);
            return clip;
        }();
        source.set_clip(silence);
        return;
    }
    std::shared_future<fb::AudioClipRef> music = SoundLibrary::shared().find_later(kMusic);
    // A wait of zero seconds only asks whether the clip is there and does not block.
    if (music.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        source.set_clip(music.get());
        // A source created before this call may have passed its moment to start by itself, so it
        // is started here unless it is already playing.
        if (source.is_created() && source.play_on_create() && !source.is_playing()) source.play();
    } else {
        source.set_clip_when_ready(std::move(music));
    }
}

fb::AudioClipRef sound(std::string_view name) {
    if (fb::AudioClipRef clip = SoundLibrary::shared().find(name)) return clip;
    if (first_miss("sound", name))
        fb::Log::line("art: no sound named \"" + std::string(name) + "\"");
    static const fb::AudioClipRef silence = [] {
        auto clip = std::make_shared<fb::AudioClip>();
        clip->name = "missing";
        clip->sample_rate = 44100;
        clip->samples.assign(4410, 0.0f);
        return clip;
    }();
    return silence;
}

// `kind` is not checked: it must be a valid index of kFishKinds.
std::string fish_picture(int kind, bool second_frame) {
    return "fish_" + lower(kFishKinds[kind].name) + (second_frame ? "_b" : "");
}

std::string boss_picture(int boss, bool second_frame) {
    return "boss_" + lower(kBossNames[boss]) + (second_frame ? "_b" : "");
}

std::string playable_preview(int index) {
    return std::string(kPlayableNames[index]);
}

std::string playable_icon(int index) {
    return "icon_" + std::string(kPlayableNames[index]);
}

std::string playable_picture(int index, bool second_frame) {
    return "player_" + lower(kPlayableNames[index]) + (second_frame ? "_b" : "");
}

}  // namespace game::art
