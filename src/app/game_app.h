#pragma once
// The game put together: the engine session (data folder, store, log), the game settings,
// the art, the two scenes, and the engine systems in the order the frame needs them:
//   1. the physics world (trigger contacts after each fixed step),
//   2. the ad service (it takes every pointer event while its card is up, and draws last),
//   3. the world renderer (clears the frame's draw list and draws the sea),
//   4. the UI system (canvases, world-space labels, overlay, pointer routing).
// Windowed and headless runs differ only in who drives the frames and what draws the list.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics.h"
#include "platform/headless/headless_session.h"
#include "platform/render/draw_list.h"

namespace fb {
class PhysicsWorld;
class WorldRenderer;
class UiSystem;
}  // namespace fb

namespace game {

struct GameAppOptions {
    fb::HeadlessOptions session;
    fb::AdSettings ads;
};

// Ad settings for a window: every format loaded, so a player can always revive and unlock;
// the player closes the card.
fb::AdSettings windowed_ad_settings();
// Ad settings for headless runs: nothing loaded until a script turns a format on; an
// advertisement plays 2 s and then closes itself.
fb::AdSettings headless_ad_settings();

class GameApp {
  public:
    // Draws into `list` when given (a window's), else into a list of its own.
    explicit GameApp(const GameAppOptions& options, fb::DrawList* list = nullptr);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Loads the first scene (the consent scene); frames may run after this.
    void start();
    bool started() const { return m_started; }
    void run_frames(int count);

    fb::Engine& engine() { return m_session->engine(); }
    fb::Store& store() { return m_session->store(); }
    fb::AdService& ads() { return *m_ads; }
    fb::DrawList& draw_list() { return *m_list; }
    fb::UiSystem& ui() { return *m_ui; }
    const std::filesystem::path& data_dir() const { return m_session->data_dir(); }

  private:
    std::unique_ptr<fb::HeadlessSession> m_session;
    std::unique_ptr<fb::AnalyticsLogger> m_analytics;
    fb::DrawList m_own_list;
    fb::DrawList* m_list;
    std::unique_ptr<fb::PhysicsWorld> m_physics;
    std::unique_ptr<fb::AdService> m_ads;
    std::unique_ptr<fb::WorldRenderer> m_world;
    std::unique_ptr<fb::UiSystem> m_ui;
    bool m_started = false;
};

}  // namespace game
