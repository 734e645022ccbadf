#pragma once
// Translates SDL events into fb::Input: the mouse and the first finger into pointer events
// in drawing pixels (window points times the high-DPI scale), keys into held key names
// ("space", "left", "a", ...; SDL's key names in lower case), and arrow keys, WASD and a game
// controller's left stick into the raw axes "Horizontal" and "Vertical" (up is +1).

#include <SDL.h>

#include <set>
#include <string>

#include <glm/glm.hpp>

namespace fb {

class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // window_points: the window's size in points; output_px: its drawing size in pixels.
    void handle(const SDL_Event& e, glm::vec2 window_points, glm::vec2 output_px);
    // Sets the raw axes from the keys held and the stick (the keys win when both are used).
    void update_axes();
    // Lets go of every key and of the pointer (the window lost the focus).
    void release_all();

    SDL_GameController* controller() const { return m_controller; }

  private:
    void pointer(int kind, glm::vec2 position_px);
    bool held(const char* key) const { return m_keys.count(key) > 0; }

    std::set<std::string> m_keys;
    bool m_mouse_down = false;
    bool m_finger_down = false;
    SDL_FingerID m_finger = 0;
    bool m_second_down = false;  // a second finger, for buttons, while the first is down
    SDL_FingerID m_second = 0;
    glm::vec2 m_second_at{0.0f};
    glm::vec2 m_last_pointer{0.0f};
    SDL_GameController* m_controller = nullptr;
    SDL_JoystickID m_controller_id = -1;
};

}  // namespace fb
