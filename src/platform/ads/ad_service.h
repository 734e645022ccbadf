#pragma once
// The ad service: what the game's ads facade talks to. This build carries a local service
// that shows a clearly marked simulated advertisement over the game: a full-screen card with
// a countdown and a close button. A rewarded video pays out only when watched to the end.
//
// A full-screen card covers the app as a real advertisement does: while it is up the service
// holds the frame gate (AdCard), so the game gets no frames and no game time passes until it
// closes. The card itself stays live: it counts real time, takes every pointer event (nothing
// behind it can be pressed) and delivers its events on the main thread, in the input phase
// of each frame or held pass (it is an EngineSystem; add it before the UI system).
//
// Whether each format is loaded, how long an advertisement plays, an error rate and whether a
// finished advertisement closes itself are settings, so that every path of the facade can be
// reached in the running game and in tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace fb {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* to_string(AdFormat format);

// Event codes of the service's own enumeration.
namespace ad_event {
inline constexpr int kError = -1;
inline constexpr int kOpened = 1001;
inline constexpr int kClosed = 1002;
inline constexpr int kRewarded = 2001;
}  // namespace ad_event

// Banner alignment bit flags.
namespace banner_align {
inline constexpr int kLeft = 1, kCenter = 2, kRight = 4, kTop = 8, kMiddle = 16, kBottom = 32;
}

struct AdSettings {
    bool banner_loaded = true;
    bool interstitial_loaded = true;
    bool rewarded_loaded = true;
    double duration_s = 5.0;       // real seconds an advertisement plays
    double error_rate = 0.0;       // chance in 0..1 that a show fails with an error event
    bool close_when_done = false;  // a finished advertisement closes itself (headless runs)
    std::uint64_t seed = 7;        // for the error draws; apart from the game's generator
};

struct PrivacyFlags {
    bool gdpr = false;
    bool coppa = false;
    bool ccpa = false;
};

class AdService : public EngineSystem {
  public:
    using EventHandler = std::function<void(int code, const std::string& error)>;
    using InitHandler = std::function<void(bool success, const std::string& error)>;

    explicit AdService(AdSettings settings = {});

    // --- the service's calls
    void set_gdpr(bool consent) { m_privacy.gdpr = consent; }
    void set_coppa(bool child_directed) { m_privacy.coppa = child_directed; }
    void set_ccpa(bool do_not_sell) { m_privacy.ccpa = do_not_sell; }
    const PrivacyFlags& privacy() const { return m_privacy; }

    void set_init_handler(InitHandler h) { m_on_init = std::move(h); }
    void initialize();
    bool initialized() const { return m_initialized; }
    void set_banner_handler(EventHandler h) { m_on_banner = std::move(h); }
    void set_interstitial_handler(EventHandler h) { m_on_interstitial = std::move(h); }
    void set_rewarded_handler(EventHandler h) { m_on_rewarded = std::move(h); }

    bool is_banner_loaded() const { return m_settings.banner_loaded; }
    bool is_interstitial_loaded() const { return m_settings.interstitial_loaded && !m_card; }
    bool is_rewarded_loaded() const { return m_settings.rewarded_loaded && !m_card; }

    void show_banner(int alignment);
    void hide_banner();
    void show_interstitial();
    void show_rewarded(const std::optional<std::string>& placement = std::nullopt);

    // --- the simulated advertisement
    struct Card {
        AdFormat format;
        std::optional<std::string> placement;
        double elapsed_s = 0.0;
        bool rewarded = false;
    };
    const std::optional<Card>& card() const { return m_card; }
    bool banner_showing() const { return m_banner_alignment.has_value(); }
    // Presses the card's close button (a player's tap, or a script).
    void close();
    // Advances the card by real time and delivers the queued events (the engine calls this
    // through dispatch_input with the frame's unscaled time).
    void update(double real_seconds);

    // Where the card's close button is (window pixels) and what it reads ("Skip" before a
    // rewarded video has paid out, else "Close"); nullopt while it cannot be pressed.
    struct CloseButton {
        glm::vec4 rect;  // x0, y0, x1, y1
        std::string caption;
    };
    std::optional<CloseButton> close_button() const;

    AdSettings& settings() { return m_settings; }
    void set_draw_list(DrawList* list) { m_draw_list = list; }
    // The gate the card holds while it is up (the engine's); none: the card holds nothing.
    void set_frame_gate(FrameGate* gate);

    // EngineSystem. The banner and the card are added when the frame is complete, after every
    // system and overlay has drawn (the world renderer starts the frame by clearing the list),
    // so that they cover the game.
    void dispatch_input() override;
    void held_input(double real_seconds) override;
    void present() override;

  private:
    struct Event {
        AdFormat format;
        int code;
        std::string error;
    };
    void show_card(AdFormat format, std::optional<std::string> placement);
    void queue(AdFormat format, int code, std::string error = {});
    void deliver();
    void take_pointer_events();
    void set_card(std::optional<Card> card);
    bool close_button_ready() const;
    glm::vec4 close_button_rect() const;  // x0, y0, x1, y1 in window pixels

    AdSettings m_settings;
    PrivacyFlags m_privacy;
    bool m_initialized = false;
    bool m_init_pending = false;
    InitHandler m_on_init;
    EventHandler m_on_banner, m_on_interstitial, m_on_rewarded;
    std::optional<Card> m_card;
    std::optional<int> m_banner_alignment;
    std::vector<Event> m_events;
    std::mt19937_64 m_rng;
    glm::vec2 m_viewport{1920.0f, 1080.0f};  // the window size (Screen), read each frame
    DrawList* m_draw_list = nullptr;
    FrameGate* m_gate = nullptr;
};

}  // namespace fb
