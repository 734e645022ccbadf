// game_bench: the real game (game::GameApp) on the whole engine, release build, one core.
//
//   BM_PlayFrame/L        one headless frame of play on level L (0, 3 and 5) with the autoplay
//                         bot steering: logic, physics and UI; nothing draws, so no draw list
//                         is built (as in the headless demo and the soak run). A level that
//                         ends (completed or lost) is played again from its start, untimed.
//   BM_LevelBuild         the gameplay scene built outside a frame (load_scene_now).
//   BM_SceneReload        a reload requested in play and the frame that applies it, then the
//                         new scene's first frame (headless).
//   BM_FirstLevel         the first level a process shows, as a player reaches it: a new
//                         software renderer at 1920 x 1080 (made untimed, as the window's
//                         comes with the process) draws the main menu of the first level for a
//                         second, with the music not yet composed; timed: the frame that
//                         presses Play and its drawing. "menu_ms" is the slowest drawing of a menu
//                         frame after the first two (which draw the sea in view), while the
//                         menu's frames make the level's pictures ahead (CPU time).
//   BM_LevelChange/first  a level change straight into play drawn by a new renderer (made
//                         untimed: nothing cached yet) with the music not yet composed.
//   BM_LevelChange/later  a level change drawn by the renderer that drew the level before.
//   BM_Start/headless     a new GameApp on a data folder where consent is stored, up to the
//                         end of the first frame of the gameplay scene.
//   BM_Start/rendered     the same with an offscreen software renderer drawing each frame.
//
// Counters: "objects" and "components" are the engine's after the run, "commands" the draw
// list's length, "restarts" the levels played again during the run.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "game/art/art.h"
#include "game/art/sound_library.h"
#include "game/feel/effects.h"
#include "game/scenes/gameplay_scene.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

constexpr glm::ivec2 kSize{1920, 1080};

std::filesystem::path data_dir() {
    return std::filesystem::temp_directory_path() /
           ("finbite-game-bench-" + std::to_string(static_cast<long>(::getpid())));
}

void quiet_environment() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fb::Log::set_stderr_enabled(false);
    fb::Screen::set_window_size(glm::vec2(kSize));
}

std::unique_ptr<game::GameApp> make_app(bool fresh_data, fb::DrawList* list = nullptr) {
    quiet_environment();
    if (fresh_data) std::filesystem::remove_all(data_dir());
    game::GameAppOptions options;
    options.session.data_dir = data_dir();
    options.session.seed = 3;
    options.session.log_to_file = false;
    options.ads = game::headless_ad_settings();
    return std::make_unique<game::GameApp>(options, list);
}

void run_script(game::GameApp& app, const std::string& text) {
    std::ostringstream out;
    fb::scenario::Runner runner(app, out);
    runner.run(fb::scenario::parse_script(text));
}

// Tutorials seen, consent given, on level `level`; the bot has pressed Play and played a second.
std::unique_ptr<game::GameApp> app_in_play(int level) {
    auto app = make_app(true);
    run_script(*app, "key isConsentYes 1\nkey Tutorial 1\nkey BossTutorial 1\nkey LevelNumber " +
                         std::to_string(level) +
                         "\nframes 2\nuntil scene == \"Gameplay\" 2\nframes 1\nautoplay 1\n");
    return app;
}

int gameplay_index(game::GameApp& app) {
    return app.engine().scene_index(game::kGameplaySceneName);
}

// The level `level` reloaded and played until the bot has pressed Play.
void restart_level(game::GameApp& app, fb::AutoplayBot& bot, int level) {
    bot.release();
    app.store().set(game::keys::LevelNumber, level);
    app.engine().load_scene(gameplay_index(app));
    app.run_frames(2);
    for (int i = 0; i < 30; ++i) {
        bot.steer();
        app.run_frames(1);
    }
}

void count_engine(benchmark::State& state, game::GameApp& app) {
    state.counters["objects"] = static_cast<double>(app.engine().object_count());
    state.counters["components"] = static_cast<double>(app.engine().all_components().size());
    state.counters["commands"] = static_cast<double>(app.draw_list().commands().size());
}

void BM_PlayFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto app = app_in_play(level);
    app->engine().set_drawing(false);
    fb::AutoplayBot bot(*app);
    int restarts = 0;
    for (auto _ : state) {
        bot.steer();
        app->run_frames(1);
        if (bot.level_over()) {
            state.PauseTiming();
            restart_level(*app, bot, level);
            ++restarts;
            state.ResumeTiming();
        }
    }
    count_engine(state, *app);
    state.counters["restarts"] = restarts;
}

// A frame of play with the effects busy: besides the bot's own bites, an objective bite's
// burst and a pickup's ring every sixth frame, so the pools stay full.
void BM_PlayFrameWithEffects(benchmark::State& state) {
    auto app = app_in_play(3);
    fb::AutoplayBot bot(*app);
    int frame = 0;
    for (auto _ : state) {
        bot.steer();
        if (++frame % 6 == 0)
            if (game::Effects* fx = game::Effects::Instance.get()) {
                fb::SceneObject& fish = game::GameManager::Instance->player_fish();
                fx->bite(fish, true);
                fx->pickup(fish, false);
            }
        app->run_frames(1);
        if (bot.level_over()) {
            state.PauseTiming();
            restart_level(*app, bot, 3);
            state.ResumeTiming();
        }
    }
    count_engine(state, *app);
    if (const game::Effects* fx = game::Effects::Instance.get())
        state.counters["particles"] = fx->live_particles();
}

void BM_LevelBuild(benchmark::State& state) {
    auto app = app_in_play(3);
    for (auto _ : state) app->engine().load_scene_now(game::kGameplaySceneName);
    count_engine(state, *app);
}

void BM_SceneReload(benchmark::State& state) {
    auto app = app_in_play(3);
    const int index = gameplay_index(*app);
    for (auto _ : state) {
        app->engine().load_scene(index);
        app->run_frames(2);
    }
    count_engine(state, *app);
}

// Requests level `level` and runs the frames up to the new level's first frame, then draws it.
void change_level(game::GameApp& app, fb::SdlRenderer& renderer, int level) {
    app.store().set(game::keys::LevelNumber, level);
    app.engine().load_scene(gameplay_index(app));
    app.run_frames(2);
    renderer.render(app.draw_list());
}

void BM_LevelChange(benchmark::State& state, bool first) {
    auto app = app_in_play(0);
    auto renderer = fb::SdlRenderer::create_offscreen(kSize);
    renderer->render(app->draw_list());
    int level = 0;
    for (auto _ : state) {
        level = (level + 1) % 6;
        if (first) {
            state.PauseTiming();
            renderer.reset();
            game::art::SoundLibrary::shared().clear();
            game::art::register_all();
            // The window's renderer comes with the process, before its first level: made
            // outside the timing, and empty.
            renderer = fb::SdlRenderer::create_offscreen(kSize);
            state.ResumeTiming();
        }
        change_level(*app, *renderer, level);
    }
    count_engine(state, *app);
}

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_FirstLevel(benchmark::State& state) {
    auto app = app_in_play(0);
    double slowest_menu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        game::art::SoundLibrary::shared().clear();
        game::art::register_all();
        auto renderer = fb::SdlRenderer::create_offscreen(kSize);
        // Home reloads the scene to the main menu, which the player looks at for a second.
        run_script(*app, "call GameManager.Home\nframes 2\n");
        for (int i = 0; i < 60; ++i) {
            app->run_frames(1);
            const double start = thread_cpu_ms();
            renderer->render(app->draw_list());
            // The first two draw the sea in view; the later ones make the level's pictures.
            if (i >= 2) slowest_menu = std::max(slowest_menu, thread_cpu_ms() - start);
        }
        state.ResumeTiming();
        run_script(*app, "tap Play\n");
        renderer->render(app->draw_list());
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    count_engine(state, *app);
    state.counters["menu_ms"] = slowest_menu;
}

void BM_Start(benchmark::State& state, bool rendered) {
    // Consent stored once; every start then goes straight from the consent scene to play.
    {
        auto app = make_app(true);
        run_script(*app, "key isConsentYes 1\nkey Tutorial 1\nkey BossTutorial 1\n");
    }
    for (auto _ : state) {
        state.PauseTiming();
        game::art::SoundLibrary::shared().clear();
        state.ResumeTiming();
        std::unique_ptr<fb::SdlRenderer> renderer;
        if (rendered) renderer = fb::SdlRenderer::create_offscreen(kSize);
        auto app = make_app(false);
        app->start();
        bool gameplay_seen = false;
        for (int frame = 0; frame < 600 && !gameplay_seen; ++frame) {
            gameplay_seen = app->engine().active_scene_name() == game::kGameplaySceneName;
            app->run_frames(1);
            // As the window does: a frame on its way to another scene is not drawn.
            if (renderer && !app->engine().last_pass_replaced_its_scene())
                renderer->render(app->draw_list());
        }
        state.PauseTiming();
        if (!gameplay_seen) state.SkipWithError("the gameplay scene never loaded");
        app.reset();
        renderer.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameWithEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLevel)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK_CAPTURE(BM_LevelChange, first, true)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK_CAPTURE(BM_LevelChange, later, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, headless, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Start, rendered, true)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(data_dir());
    return 0;
}
