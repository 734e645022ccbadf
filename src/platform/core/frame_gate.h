#pragma once
// Whether the app runs frames. The app, not the game, decides when frames run: while
// anything holds the gate (a full-screen advertisement, the player's pause, a minimised
// window, a hidden page) each pass of the app's loop runs no frame. No game time passes and
// no start, fixed, frame or delayed step runs; only what stays live over a held game (the
// advertisement card, the pause card's buttons) takes its input, and the picture is drawn
// again (Engine::run_pass). The game's time scale belongs to the game and is never used for
// this, so the game's own rules about it hold whatever the gate does.
//
// Each reason is either held or not: holding it twice is holding it once, and one release
// lets it go. When the last reason is released the next pass runs a frame; the clock goes on
// from where it stood (the app measures every pass, held or not, so the first frame after a
// hold is one pass long, never the length of the hold).
//
// Pause requests come from outside the game (the pause key, a controller's Start button, the
// window losing focus or being minimised, the page being hidden). The app passes them on; the
// game's pause handler decides whether it can pause now and what pausing shows, and holds
// Paused while its pause card is up. Without a handler a request does nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace fb {

enum class HoldReason : std::uint8_t { AdCard = 1, Paused = 2, Minimised = 4, Hidden = 8 };

enum class PauseRequest {
    Toggle,  // the player's pause key or button: pause, or resume when paused
    Pause,   // the app lost the player's attention (focus, minimised, hidden): pause only
};

class FrameGate {
  public:
    void hold(HoldReason reason) { m_reasons |= bit(reason); }
    void release(HoldReason reason) { m_reasons &= static_cast<std::uint8_t>(~bit(reason)); }
    void set_held(HoldReason reason, bool held) { held ? hold(reason) : release(reason); }
    bool held() const { return m_reasons != 0; }
    bool held_by(HoldReason reason) const { return (m_reasons & bit(reason)) != 0; }
    // The reasons held now, as names joined by "+" ("" when none), for dumps and logs.
    std::string reasons() const;

    using PauseHandler = std::function<void(PauseRequest)>;
    // One handler at a time (the loaded scene's pause menu); an empty one removes it.
    void set_pause_handler(PauseHandler handler) { m_pause_handler = std::move(handler); }
    bool has_pause_handler() const { return static_cast<bool>(m_pause_handler); }
    // Runs the handler under the callback guard; a failure is one log line.
    void request_pause(PauseRequest request);

  private:
    static std::uint8_t bit(HoldReason r) { return static_cast<std::uint8_t>(r); }
    std::uint8_t m_reasons = 0;
    PauseHandler m_pause_handler;
};

}  // namespace fb
