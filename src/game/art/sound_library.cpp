/*
 * Keeps named sounds that are either ready clips or recipes run on first demand. An entry's recipe
 * is used up by find, which makes the clip in place, or by find_later, which leaves a shared
 * future that find later collects. The map has no lock, so calls must not overlap; only the recipe
 * runs on another thread.
 */
#include "game/art/sound_library.h"

namespace game::art {

void SoundLibrary::add(std::string name, fb::AudioClipRef clip) {
    m_sounds[std::move(name)] = Entry{std::move(clip), nullptr, {}};
}

void SoundLibrary::add(std::string name, Recipe recipe) {
    m_sounds[std::move(name)] = Entry{nullptr, std::move(recipe), {}};
}

fb::AudioClipRef SoundLibrary::find(std::string_view name) {
    auto it = m_sounds.find(name);
    if (it == m_sounds.end()) return nullptr;
    Entry& entry = it->second;
    // Blocks until a recipe started by find_later is done, then keeps its clip and drops the
    // future.
    if (!entry.clip && entry.making.valid()) {
        entry.clip = entry.making.get();
        entry.making = {};
    }
    if (!entry.clip && entry.recipe) {
        entry.clip = entry.recipe();
        entry.recipe = nullptr;
    }
    return entry.clip;
}

std::shared_future<fb::AudioClipRef> SoundLibrary::find_later(std::string_view name) {
    auto it = m_sounds.find(name);
    if (it == m_sounds.end()) return {};
    Entry& entry = it->second;
    if (entry.clip) {
        std::promise<fb::AudioClipRef> ready;
        ready.set_value(entry.clip);
        return ready.get_future().share();
    }
    if (!entry.making.valid() && entry.recipe) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // No threads in the browser build: composed now, ready at once.
        std::promise<fb::AudioClipRef> made;
        made.set_value(entry.recipe());
        entry.making = made.get_future().share();
#else
        entry.making = std::async(std::launch::async, std::move(entry.recipe)).share();
#endif
        // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep
        // the recipe from being run twice.
        entry.recipe = nullptr;
    }
    return entry.making;
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : m_sounds) out.push_back(name);
    return out;
}

SoundLibrary& SoundLibrary::shared() {
    static SoundLibrary library;
    return library;
}

}  // namespace game::art
