/*
 * Builds the engine session, hangs the game's services on it, and drives it frame by frame. The ad
 * service, world renderer and UI system draw into one list, either the caller's or the app's own,
 * so their set-up has to agree on who clears it. Construction registers both scenes but loads
 * neither; the first scene comes with start(), which run_frames() calls too.
 */
#include "app/game_app.h"

#include "game/art/art.h"
#include "game/art/effects.h"
#include "game/flow/game_settings.h"
#include "game/meta/ads_manager.h"
#include "game/scenes/first_scene.h"
#include "game/scenes/gameplay_scene.h"
#include "game/state/class_wide.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace game {

fb::AdSettings windowed_ad_settings() {
    fb::AdSettings s;
    s.banner_loaded = s.interstitial_loaded = s.rewarded_loaded = true;
    s.duration_s = 5.0;
    s.close_when_done = false;
    return s;
}

fb::AdSettings headless_ad_settings() {
    fb::AdSettings s;
    s.banner_loaded = s.interstitial_loaded = s.rewarded_loaded = false;
    s.duration_s = 2.0;
    s.close_when_done = true;
    return s;
}

GameApp::GameApp(const GameAppOptions& options, fb::DrawList* list)
    : m_session(std::make_unique<fb::HeadlessSession>(options.session)),
      m_list(list ? list : &m_own_list) {
    fb::Log::line("finbite " FINBITE_VERSION ", data folder " + m_session->data_dir().string());
    reset_class_wide_state();
    GameSettings::load(m_session->data_dir());
    art::register_all();
    m_analytics = std::make_unique<fb::AnalyticsLogger>(m_session->data_dir() / "analytics.jsonl");

    fb::Engine& e = m_session->engine();
    m_physics = std::make_unique<fb::PhysicsWorld>(e);
    m_ads = std::make_unique<fb::AdService>(options.ads);
    m_ads->set_draw_list(m_list);
    m_ads->set_frame_gate(&e.frame_gate());
    // Added by hand, which is why the destructor also takes it out by hand before freeing it.
    e.add_system(m_ads.get());
    m_world = std::make_unique<fb::WorldRenderer>(e, *m_list);
    m_ui = std::make_unique<fb::UiSystem>(e, m_list);
    m_ui->set_clear_on_draw(false);  // the world renderer clears the list and draws first
    m_ui->set_world_to_screen(
        [](const glm::vec3& world) { return fb::world_to_drawn_window(world); });

    AdsManager::service = m_ads.get();
    AdsManager::analytics = m_analytics.get();
    fb::Button::set_click_feedback([] { art::play_effect(art::kClick); });

    // The consent scene is index 0 and the gameplay scene index 1: reloads go by index.
    e.register_scene(std::string(kFirstSceneName), build_first_scene);
    e.register_scene(std::string(kGameplaySceneName), build_gameplay_scene);
}

GameApp::~GameApp() {
    // The click callback and the static pointers outlive this object, so they are cleared before
    // the services behind them are destroyed.
    fb::Button::set_click_feedback({});
    AdsManager::service = nullptr;
    AdsManager::analytics = nullptr;
    // Systems go before the engine they are registered with.
    m_ui.reset();
    m_world.reset();
    if (m_ads) m_session->engine().remove_system(m_ads.get());
    m_ads.reset();
    m_physics.reset();
    m_session.reset();
}

void GameApp::start() {
    // Later calls do nothing, so run_frames() can call this every time without reloading the
    // scene. The flag is set before the load, so a load that throws is not tried again.
    if (m_started) return;
    m_started = true;
    engine().load_scene_now(kFirstSceneName);
}

void GameApp::run_frames(int count) {
    start();
    m_session->run_frames(count);
}

}  // namespace game
