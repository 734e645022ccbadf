#pragma once
// The game's sounds by name. A sound can be added as a recipe that is made the first time it
// is looked up, so that start-up does not wait for the long music loop to be composed.

#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace game::art {

class SoundLibrary {
  public:
    using Recipe = std::function<fb::AudioClipRef()>;

    // Replaces a sound of the same name.
    void add(std::string name, fb::AudioClipRef clip);
    void add(std::string name, Recipe recipe);
    // None when no sound has that name; a recipe is made here once and kept (waiting for
    // it when find_later has started making it).
    fb::AudioClipRef find(std::string_view name);
    // The sound, made on another thread when it has not been made yet (once: later calls
    // share the same result). Invalid when no sound has that name.
    std::shared_future<fb::AudioClipRef> find_later(std::string_view name);
    bool contains(std::string_view name) const { return m_sounds.contains(name); }
    std::vector<std::string> names() const;
    std::size_t size() const { return m_sounds.size(); }
    void clear() { m_sounds.clear(); }

    // The application's sounds (register_all fills it).
    static SoundLibrary& shared();

  private:
    struct Entry {
        fb::AudioClipRef clip;
        Recipe recipe;
        std::shared_future<fb::AudioClipRef> making;  // started by find_later
    };
    std::map<std::string, Entry, std::less<>> m_sounds;
};

}  // namespace game::art
