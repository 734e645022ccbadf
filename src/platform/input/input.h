#pragma once
// Input as the engine sees it, whatever produced it (the SDL backend, the scenario runner,
// a test). Pointer events are queued and dispatched to the UI in the input phase of the next
// frame; keys and axes are state that components read during their steps.
//
// The pointer is the mouse or the first finger down: it owns the press until it lifts. While
// it is down, one second finger can press buttons (a phone player steers with one thumb and
// taps with the other); that finger's events carry finger = 1.
//
// Input includes nothing of the UI; the UI (platform/ui, the on-screen joystick among it)
// reads this state and drains the pointer queue.

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include <glm/glm.hpp>

namespace fb {

struct PointerEvent {
    enum class Kind { Down, Drag, Up } kind;
    glm::vec2 position;  // window pixels, origin at the top left, y down
    int finger = 0;      // 0: the pointer; 1: a second finger (buttons only)
};

class Input {
  public:
    // --- pointer
    static void push_pointer(PointerEvent e) { state().pointer_queue.push_back(e); }
    static bool pop_pointer(PointerEvent& out) {
        auto& q = state().pointer_queue;
        if (q.empty()) return false;
        out = q.front();
        q.pop_front();
        return true;
    }
    // Off by default, as the game wants; kept for a game that turns it on.
    static void set_multi_touch(bool enabled) { state().multi_touch = enabled; }
    static bool multi_touch() { return state().multi_touch; }

    // --- keys ("space", "left", "a", ...) held down now
    static void set_key(std::string_view key, bool down) {
        if (down) {
            state().keys.insert(std::string(key));
        } else {
            state().keys.erase(std::string(key));
        }
    }
    static bool key_held(std::string_view key) { return state().keys.count(std::string(key)) > 0; }

    // --- axes "Horizontal" and "Vertical" in -1..1: raw is the keys or stick as they are,
    // smoothed eases towards raw (the backend calls update_axes once per frame).
    static void set_raw_axis(std::string_view axis, float value);
    static float raw_axis(std::string_view axis);
    static float axis(std::string_view axis);
    static void update_axes(float frame_seconds);

    static void reset() { state() = State{}; }

  private:
    struct State {
        std::deque<PointerEvent> pointer_queue;
        std::unordered_set<std::string> keys;
        bool multi_touch = false;
        glm::vec2 raw{0.0f};
        glm::vec2 smooth{0.0f};
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace fb
