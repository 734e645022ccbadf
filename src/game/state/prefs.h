#pragma once
// The game's view of the persistent store: the four operations it uses, on the store of the
// running engine.

#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace game::prefs {

inline std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
    return fb::Engine::current().store().get(key, fallback);
}
inline std::int32_t GetInt(std::string_view key) {
    return GetInt(key, 0);
}
inline void SetInt(std::string_view key, std::int32_t value) {
    fb::Engine::current().store().set(key, value);
}
inline bool HasKey(std::string_view key) {
    return fb::Engine::current().store().has(key);
}

}  // namespace game::prefs
