/*
 * Turns SDL events into pointer events, key states and two raw axes. Events change the held state
 * as they arrive and mostly go straight on to Input, while the axes are worked out from that state
 * when update_axes runs, so it belongs after the pass's events. Mouse and first finger share one
 * pointer, and whichever presses first keeps the other out until it lifts. release_all ends
 * whatever is still held.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/input/input.h"

namespace fb {
namespace {

constexpr float kStickDeadZone = 0.2f;

// Lower case makes SDL's "Left" match the "left" that update_axes looks up. The lambda takes
// unsigned char because tolower is undefined for negative values, which bytes of a non-ASCII name
// could give.
std::string key_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// SDL's axis runs from -32768 to 32767, so full left gives slightly less than -1 and is clamped.
// Values inside the dead zone become 0, so a resting stick doesn't drift; 0.2 and above pass
// unscaled.
float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
    if (!c) return 0.0f;
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

SdlInput::~SdlInput() {
    if (m_controller) SDL_GameControllerClose(m_controller);
}

// Remembers the position because release_all has no event to take one from.
void SdlInput::pointer(int kind, glm::vec2 position_px) {
    m_last_pointer = position_px;
    Input::push_pointer(PointerEvent{static_cast<PointerEvent::Kind>(kind), position_px});
}

void SdlInput::handle(const SDL_Event& e, glm::vec2 window_points, glm::vec2 output_px) {
    // Mouse positions come in points: a 1280-point window with 2560 pixels gives a scale of 2. The
    // lower bound of 1 avoids dividing by a zero size.
    const glm::vec2 scale = output_px / glm::max(window_points, glm::vec2(1.0f));
    constexpr int kDown = static_cast<int>(PointerEvent::Kind::Down);
    constexpr int kDrag = static_cast<int>(PointerEvent::Kind::Drag);
    constexpr int kUp = static_cast<int>(PointerEvent::Kind::Up);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events below handle them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (m_finger_down || m_mouse_down) break;
            m_mouse_down = true;
            pointer(kDown, glm::vec2(e.button.x, e.button.y) * scale);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouse_down) break;
            pointer(kDrag, glm::vec2(e.motion.x, e.motion.y) * scale);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!m_mouse_down) break;
            m_mouse_down = false;
            pointer(kUp, glm::vec2(e.button.x, e.button.y) * scale);
            break;
        // The first finger owns the pointer until it lifts; meanwhile a second one can
        // press buttons.
        case SDL_FINGERDOWN:
            // The second finger skips pointer(), so m_last_pointer stays with the first. Its
            // events carry a 1 as third value, and only its press and lift are reported, not its
            // movement. Finger positions are fractions of the window, so 0.5 of 2560 pixels is
            // 1280.
            if (m_finger_down && !m_second_down && e.tfinger.fingerId != m_finger) {
                m_second_down = true;
                m_second = e.tfinger.fingerId;
                m_second_at = glm::vec2(e.tfinger.x, e.tfinger.y) * output_px;
                Input::push_pointer({PointerEvent::Kind::Down, m_second_at, 1});
                break;
            }
            if (m_finger_down || m_mouse_down) break;
            m_finger_down = true;
            m_finger = e.tfinger.fingerId;
            pointer(kDown, glm::vec2(e.tfinger.x, e.tfinger.y) * output_px);
            break;
        case SDL_FINGERMOTION:
            if (!m_finger_down || e.tfinger.fingerId != m_finger) break;
            pointer(kDrag, glm::vec2(e.tfinger.x, e.tfinger.y) * output_px);
            break;
        case SDL_FINGERUP:
            if (m_second_down && e.tfinger.fingerId == m_second) {
                m_second_down = false;
                m_second_at = glm::vec2(e.tfinger.x, e.tfinger.y) * output_px;
                Input::push_pointer({PointerEvent::Kind::Up, m_second_at, 1});
                break;
            }
            if (!m_finger_down || e.tfinger.fingerId != m_finger) break;
            m_finger_down = false;
            pointer(kUp, glm::vec2(e.tfinger.x, e.tfinger.y) * output_px);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = key_name(e.key.keysym.sym);
            // SDL gives an empty name for a key it has no name for.
            if (name.empty()) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down) {
                m_keys.insert(name);
            } else {
                m_keys.erase(name);
            }
            Input::set_key(name, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The first controller stays in use; later ones are ignored while it is open. Here
            // `which` is a device index, but on removal it is an instance id, so that id is stored
            // for the comparison.
            if (!m_controller) {
                m_controller = SDL_GameControllerOpen(e.cdevice.which);
                if (m_controller)
                    m_controller_id =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_controller && e.cdevice.which == m_controller_id) {
                SDL_GameControllerClose(m_controller);
                m_controller = nullptr;
                m_controller_id = -1;
            }
            break;
        default:
            break;
    }
}

void SdlInput::update_axes() {
    // Opposite keys cancel: right with a gives 1 - 1 = 0, and the stick then decides that axis.
    const float kx = static_cast<float>((held("right") || held("d")) - (held("left") || held("a")));
    const float ky = static_cast<float>((held("up") || held("w")) - (held("down") || held("s")));
    // The stick's y grows downwards; the world's up is +1.
    const float sx = stick(m_controller, SDL_CONTROLLER_AXIS_LEFTX);
    const float sy = -stick(m_controller, SDL_CONTROLLER_AXIS_LEFTY);
    Input::set_raw_axis("Horizontal", kx != 0.0f ? kx : sx);
    Input::set_raw_axis("Vertical", ky != 0.0f ? ky : sy);
}

void SdlInput::release_all() {
    // Input must hear of each release before the set that lists the keys is cleared.
    for (const std::string& k : m_keys) Input::set_key(k, false);
    m_keys.clear();
    if (m_second_down) {
        m_second_down = false;
        Input::push_pointer({PointerEvent::Kind::Up, m_second_at, 1});
    }
    // Mouse and first finger are never down together, so one Up is enough. With the flags cleared,
    // a late drag or lift from the same press is ignored.
    if (m_mouse_down || m_finger_down) {
        m_mouse_down = m_finger_down = false;
        pointer(static_cast<int>(PointerEvent::Kind::Up), m_last_pointer);
    }
}

}  // namespace fb
