/*
 * Simulates an advertising service: banners are drawn over the game, and interstitial or rewarded
 * cards cover it while a timer runs. Requests and closings change the state at once but only queue
 * their events; update() ages the card and then delivers the queue to the handler for each format.
 * Both input entry points read the pointer before they call update(), so a press on the close
 * button is reported in the same pass. At most one card exists at a time, and its presence is
 * mirrored in the frame gate as a hold, while a banner holds nothing.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/render/text_estimate.h"

namespace fb {

// The names go into error texts and into the labels of guarded handler calls; a value outside the
// enumerators gives "?".
const char* to_string(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

// The generator is seeded from the settings, so the same sequence of requests meets the same
// simulated failures.
AdService::AdService(AdSettings settings) : m_settings(settings), m_rng(settings.seed) {}

// Only raises a flag: the callback runs from the next update(), never inside this call. Repeated
// calls before that update give one callback.
void AdService::initialize() {
    m_init_pending = true;
}

// Showing a banner while one is up moves it to the new alignment and queues another opened event.
void AdService::show_banner(int alignment) {
    if (!m_settings.banner_loaded) {
        queue(AdFormat::Banner, ad_event::kError, "no banner is loaded");
        return;
    }
    m_banner_alignment = alignment;
    queue(AdFormat::Banner, ad_event::kOpened);
}

// Without a banner this does nothing, so a closed event always follows an actual removal.
void AdService::hide_banner() {
    if (!m_banner_alignment) return;
    m_banner_alignment.reset();
    queue(AdFormat::Banner, ad_event::kClosed);
}

void AdService::show_interstitial() {
    show_card(AdFormat::Interstitial, std::nullopt);
}

void AdService::show_rewarded(const std::optional<std::string>& placement) {
    show_card(AdFormat::Rewarded, placement);
}

// Both card formats come through here. A refusal leaves the current card untouched and reaches the
// requester as an error event for the format asked for, not as a return value.
void AdService::show_card(AdFormat format, std::optional<std::string> placement) {
    bool loaded = format == AdFormat::Interstitial ? m_settings.interstitial_loaded
                                                   : m_settings.rewarded_loaded;
    if (m_card) {
        queue(format, ad_event::kError, "an advertisement is already showing");
        return;
    }
    if (!loaded) {
        queue(format, ad_event::kError, std::string("no ") + to_string(format) + " is loaded");
        return;
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // The draw lies in [0, 1), so a rate of 0.25 fails about one request in four. Requests refused
    // above, and a rate of 0, take no number from the seeded sequence.
    if (m_settings.error_rate > 0.0 && chance(m_rng) < m_settings.error_rate) {
        queue(format, ad_event::kError, "the simulated advertisement failed to play");
        return;
    }
    set_card(Card{format, std::move(placement), 0.0, false});
    queue(format, ad_event::kOpened);
}

// Every appearance or removal of the card goes through here, which keeps the gate's hold in step
// with m_card. Assigning m_card directly would leave the hold stale.
void AdService::set_card(std::optional<Card> card) {
    m_card = std::move(card);
    if (m_gate) m_gate->set_held(HoldReason::AdCard, m_card.has_value());
}

// The previous gate is released first so that it does not stay held by a card it no longer hears
// about. The new one takes over the present state, even with a card already up; null detaches.
void AdService::set_frame_gate(FrameGate* gate) {
    if (m_gate && m_gate != gate) m_gate->release(HoldReason::AdCard);
    m_gate = gate;
    if (m_gate) m_gate->set_held(HoldReason::AdCard, m_card.has_value());
}

bool AdService::close_button_ready() const {
    if (!m_card) return false;
    // A rewarded video may be skipped at any time (and then pays nothing); an interstitial
    // can be closed once it has played.
    return m_card->format == AdFormat::Rewarded || m_card->elapsed_s >= m_settings.duration_s;
}

void AdService::close() {
    if (!m_card || !close_button_ready()) return;
    // Copied before set_card() destroys the card it is read from.
    AdFormat format = m_card->format;
    set_card(std::nullopt);
    // By the time this event is delivered the card is gone, so a handler can open the next
    // advertisement from it.
    queue(format, ad_event::kClosed);
}

void AdService::update(double real_seconds) {
    if (m_init_pending) {
        m_init_pending = false;
        m_initialized = true;
        if (m_on_init) guarded(nullptr, "ad service initialised", [&] { m_on_init(true, ""); });
    }
    if (m_card) {
        m_card->elapsed_s += real_seconds;
        if (m_card->elapsed_s >= m_settings.duration_s) {
            // The condition above stays true on every update while the finished card remains, so
            // the flag limits the reward to one. The reward is queued before any closing, and
            // handlers see them in that order; a skipped video queues only the closing.
            if (m_card->format == AdFormat::Rewarded && !m_card->rewarded) {
                m_card->rewarded = true;
                queue(AdFormat::Rewarded, ad_event::kRewarded);
            }
            if (m_settings.close_when_done) close();
        }
    }
    deliver();
}

void AdService::queue(AdFormat format, int code, std::string error) {
    m_events.push_back(Event{format, code, std::move(error)});
}

void AdService::deliver() {
    // Handlers may show another advertisement (and so queue more): take the batch first.
    std::vector<Event> batch;
    // Events queued by a handler land in the emptied m_events and wait for the next update(), so a
    // handler that keeps requesting advertisements cannot loop here.
    batch.swap(m_events);
    for (const Event& e : batch) {
        const EventHandler& h = e.format == AdFormat::Banner         ? m_on_banner
                                : e.format == AdFormat::Interstitial ? m_on_interstitial
                                                                     : m_on_rewarded;
        // An event whose format has no handler is dropped, not kept for later.
        if (!h) continue;
        guarded(nullptr, std::string(to_string(e.format)) + " event " + std::to_string(e.code),
                [&] { h(e.code, e.error); });
    }
}

// Window pixels as left, top, right, bottom, used for both drawing and hit testing. A 1920 x 1080
// window gives a size of 97.2 and a margin of 38.88, so the button spans about 1667 to 1881 across
// and 39 to 136 down.
glm::vec4 AdService::close_button_rect() const {
    float size = std::max(64.0f, m_viewport.y * 0.09f);
    float margin = size * 0.4f;
    return {m_viewport.x - margin - size * 2.2f, margin, m_viewport.x - margin, margin + size};
}

std::optional<AdService::CloseButton> AdService::close_button() const {
    if (!close_button_ready()) return std::nullopt;
    // A rewarded card offers "Skip" until its reward is queued, then "Close"; an interstitial has
    // no button before its time is up.
    const bool skip = m_card->format == AdFormat::Rewarded && !m_card->rewarded;
    return CloseButton{close_button_rect(), skip ? "Skip" : "Close"};
}

void AdService::take_pointer_events() {
    m_viewport = Screen::window_size();
    if (!m_card) return;
    // The card covers the game: it takes every pointer event; a release on the close button
    // closes it.
    PointerEvent e;
    // The loop drains the queue even after a release has closed the card, so the remaining events
    // of that pass do not reach the game.
    while (Input::pop_pointer(e)) {
        glm::vec4 r = close_button_rect();
        bool on_button = e.position.x >= r.x && e.position.x <= r.z && e.position.y >= r.y &&
                         e.position.y <= r.w;
        if (e.kind == PointerEvent::Kind::Up && on_button) close();
    }
}

void AdService::dispatch_input() {
    take_pointer_events();
    // Unscaled time keeps the card running when game time is slowed or stopped. Without a current
    // engine the card does not age, but queued events are still delivered.
    double dt = Engine::has_current() ? Engine::current().clock().unscaled_frame_time() : 0.0;
    update(dt);
}

// The same steps as dispatch_input(), with the elapsed time given by the caller instead of read
// from the engine's clock.
void AdService::held_input(double real_seconds) {
    take_pointer_events();
    update(real_seconds);
}

void AdService::present() {
    if (!m_draw_list) return;
    m_viewport = Screen::window_size();
    constexpr int kLayer = 10'000;  // over everything the game draws
    if (m_banner_alignment) {
        // At 1920 x 1080 the banner is 86.4 high and 691.2 wide; a narrow window limits it to its
        // own width.
        float h = std::max(50.0f, m_viewport.y * 0.08f), w = std::min(m_viewport.x, h * 8.0f);
        int a = *m_banner_alignment;
        // Left wins over right and top over middle when both bits are set. With no bit set the
        // banner sits centred at the bottom.
        float x = (a & banner_align::kLeft)    ? 0.0f
                  : (a & banner_align::kRight) ? m_viewport.x - w
                                               : (m_viewport.x - w) / 2;
        float y = (a & banner_align::kTop)      ? 0.0f
                  : (a & banner_align::kMiddle) ? (m_viewport.y - h) / 2
                                                : m_viewport.y - h;
        m_draw_list->add_rect(DrawRect{{x, y}, {x + w, y + h}, Rgba{250, 245, 230, 255}, 8.0f},
                              kLayer);
        m_draw_list->add_text(DrawText{"Simulated banner advertisement",
                                       {x, y},
                                       {x + w, y + h},
                                       h * 0.4f,
                                       Rgba{60, 60, 60, 255},
                                       TextAlign::Center,
                                       false},
                              kLayer);
    }
    if (!m_card) return;
    glm::vec2 v = m_viewport;
    // Every text of the card at the largest size up to its own at which it keeps its words
    // whole and fits its box: a narrow phone held upright gets smaller, wrapped words.
    const auto card_text = [this](std::string text, glm::vec2 lo, glm::vec2 hi, float size,
                                  Rgba color, bool bold) {
        // Measured before the text is moved into the draw call. The factor leaves 4% of the box
        // free on each side.
        const float fitted =
            text_estimate::fitted_size(text, size, bold, (hi.x - lo.x) * 0.92f, hi.y - lo.y);
        m_draw_list->add_text(
            DrawText{std::move(text), lo, hi, fitted, color, TextAlign::Center, bold}, kLayer);
    };
    m_draw_list->add_rect(DrawRect{{0, 0}, v, Rgba{12, 18, 34, 240}, 0.0f}, kLayer);
    glm::vec2 c0{v.x * 0.18f, v.y * 0.2f}, c1{v.x * 0.82f, v.y * 0.8f};
    m_draw_list->add_rect(DrawRect{c0, c1, Rgba{245, 240, 225, 255}, v.y * 0.03f}, kLayer);
    float line = v.y * 0.06f;
    std::string title = m_card->format == AdFormat::Rewarded ? "Simulated rewarded video"
                                                             : "Simulated advertisement";
    card_text(title, {c0.x, c0.y + line * 0.6f}, {c1.x, c0.y + line * 1.8f}, line,
              Rgba{30, 40, 70, 255}, true);
    card_text("This is not a real advertisement: this build shows a stand-in card.",
              {c0.x, c0.y + line * 2.2f}, {c1.x, c0.y + line * 3.2f}, line * 0.45f,
              Rgba{70, 70, 80, 255}, false);
    double left = std::max(0.0, m_settings.duration_s - m_card->elapsed_s);
    char text[64];
    if (left > 0.0) {
        // Rounded up, so 4.2 seconds left shows 5 and the count never shows 0 before the closing
        // words replace it.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::ceil(left)));
    } else {
        std::snprintf(text, sizeof text, "%s",
                      m_card->format == AdFormat::Rewarded ? "Reward earned!" : "Done");
    }
    card_text(text, {c0.x, v.y * 0.42f}, {c1.x, v.y * 0.59f}, line * 1.6f, Rgba{230, 120, 40, 255},
              true);
    const char* caption =
        left > 0.0 ? (m_card->format == AdFormat::Rewarded ? "Watch to the end for your reward"
                                                           : "The game goes on in a moment")
                   : "Thanks for watching";
    card_text(caption, {c0.x, v.y * 0.59f}, {c1.x, v.y * 0.66f}, line * 0.5f, Rgba{70, 70, 80, 255},
              false);
    // How far the advertisement has played: a progress bar along the bottom of the card.
    float done = m_settings.duration_s > 0.0
                     ? static_cast<float>(std::min(1.0, m_card->elapsed_s / m_settings.duration_s))
                     : 1.0f;
    glm::vec2 b0{c0.x + line, c1.y - line * 1.4f}, b1{c1.x - line, c1.y - line};
    float radius = (b1.y - b0.y) / 2;
    m_draw_list->add_rect(DrawRect{b0, b1, Rgba{214, 206, 190, 255}, radius}, kLayer);
    // The fill is at least two radii wide, so its rounded ends keep their shape at the start; at
    // zero progress nothing is drawn.
    if (done > 0.0f)
        m_draw_list->add_rect(DrawRect{b0,
                                       {b0.x + std::max(2 * radius, (b1.x - b0.x) * done), b1.y},
                                       Rgba{230, 120, 40, 255},
                                       radius},
                              kLayer);
    if (auto button = close_button()) {
        const glm::vec4 r = button->rect;
        m_draw_list->add_rect(
            DrawRect{{r.x, r.y}, {r.z, r.w}, Rgba{255, 255, 255, 230}, (r.w - r.y) / 2}, kLayer);
        m_draw_list->add_text(DrawText{button->caption,
                                       {r.x, r.y},
                                       {r.z, r.w},
                                       (r.w - r.y) * 0.45f,
                                       Rgba{20, 20, 30, 255},
                                       TextAlign::Center,
                                       true},
                              kLayer);
    }
}

}  // namespace fb
