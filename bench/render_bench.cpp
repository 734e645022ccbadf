// render_bench: one frame of the gameplay scene drawn offscreen with the software renderer at
// 1920 x 1080, the way the windowed game draws it under a display without a GPU.
//
// The scene: the real game (game::GameApp) on a fresh data folder at the fourth level (the
// first with a boss), Play pressed and the autoplay bot playing for three seconds, so that the
// draw list holds the backdrop layers, the fish in view, the boss, the bars, the joystick and
// the labels of a level in play.
//
//   BM_Frame/cached   the same draw list again and again: every picture from its cached
//                     textures (the steady state of a frame)
//   BM_Frame/direct   the same list with the cache off: every picture's triangles each frame
//                     (as before the cache, but opaque triangles are no longer blended)
//   BM_Playing        the game advancing one frame between draws (untimed): the camera and the
//                     fish move, tiles of the backdrop come into view, levels change
//   BM_PlayingWithEffects  the same with a bite's burst and a pickup's ring every sixth frame
//   BM_FirstFrame     a new renderer for every draw: everything in view rasterised (what a
//                     level start costs when nothing is cached yet)
//   BM_FullFrameBlit  the machine's floor: one full-screen texture copied onto the cleared
//                     frame and presented, with nothing else drawn
//
// Counters: "commands" is the draw list's length, "pictures" the picture commands in it,
// "textures" and "MB" the cache's textures and their size after the run, "rasterised" the
// tiles rasterised per iteration. Run it from a Release build.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "game/feel/effects.h"
#include "game/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_textures.h"

#include <SDL.h>

namespace {

constexpr glm::ivec2 kSize{1920, 1080};

// The game in play, built once for the whole run.
game::GameApp& gameplay() {
    static std::unique_ptr<game::GameApp> app = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fb::Log::set_stderr_enabled(false);
        fb::Screen::set_window_size(glm::vec2(kSize));
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / "finbite-render-bench";
        std::filesystem::remove_all(data);
        game::GameAppOptions options;
        options.session.data_dir = data;
        options.session.seed = 3;
        options.session.log_to_file = false;
        options.ads = game::headless_ad_settings();
        auto a = std::make_unique<game::GameApp>(options);
        std::ostringstream out;
        fb::scenario::Runner runner(*a, out);
        // The fourth level (it has a boss), tutorials seen, three seconds into play.
        runner.run(
            fb::scenario::parse_script("key isConsentYes 1\n"
                                       "key Tutorial 1\n"
                                       "key BossTutorial 1\n"
                                       "key LevelNumber 3\n"
                                       "frames 2\n"
                                       "until scene == \"Gameplay\" 2\n"
                                       "frames 1\n"
                                       "autoplay 3\n"));
        return a;
    }();
    return *app;
}

void count_list(benchmark::State& state, const fb::DrawList& list) {
    std::size_t pictures = 0;
    for (const fb::DrawCommand& c : list.commands())
        pictures += c.kind == fb::DrawCommand::Kind::Picture ? 1 : 0;
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.counters["pictures"] = static_cast<double>(pictures);
}

void count_cache(benchmark::State& state, const fb::SdlRenderer& renderer,
                 std::uint64_t rasterised_before) {
    const fb::PictureCacheStats& st = renderer.picture_cache().stats();
    state.counters["textures"] = static_cast<double>(st.textures);
    state.counters["MB"] = static_cast<double>(st.bytes) / (1024.0 * 1024.0);
    state.counters["rasterised"] = benchmark::Counter(
        static_cast<double>(st.rasterised - rasterised_before), benchmark::Counter::kAvgIterations);
}

void BM_Frame(benchmark::State& state, bool cached) {
    game::GameApp& app = gameplay();
    auto renderer = fb::SdlRenderer::create_offscreen(kSize);
    renderer->set_picture_cache_enabled(cached);
    // Warm: fonts, text, the pictures' textures and the tiles rasterised ahead around the view.
    for (int i = 0; i < 120; ++i) renderer->render(app.draw_list());
    const std::uint64_t before = renderer->picture_cache().stats().rasterised;
    for (auto _ : state) {
        renderer->render(app.draw_list());
        benchmark::DoNotOptimize(renderer.get());
    }
    count_list(state, app.draw_list());
    count_cache(state, *renderer, before);
}

// Frames of play: the game advances one frame between draws (untimed, after `before_frame`
// with the frame's number), and only the drawing is timed.
template <class BeforeFrame>
void play_and_draw(benchmark::State& state, BeforeFrame before_frame) {
    game::GameApp& app = gameplay();
    auto renderer = fb::SdlRenderer::create_offscreen(kSize);
    renderer->render(app.draw_list());
    const std::uint64_t before = renderer->picture_cache().stats().rasterised;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before_frame(++frame);
        app.run_frames(1);
        state.ResumeTiming();
        renderer->render(app.draw_list());
        benchmark::DoNotOptimize(renderer.get());
    }
    count_list(state, app.draw_list());
    count_cache(state, *renderer, before);
}

void BM_Playing(benchmark::State& state) {
    play_and_draw(state, [](int) {});
}

// Frames of play as BM_Playing, drawn while bursts keep coming: an objective bite's burst and
// a pickup's ring every sixth frame (the pools full, pop-ups rising), timing the drawing only.
void BM_PlayingWithEffects(benchmark::State& state) {
    play_and_draw(state, [](int frame) {
        if (frame % 6 != 0) return;
        if (game::Effects* fx = game::Effects::Instance.get()) {
            fb::SceneObject& fish = game::GameManager::Instance->player_fish();
            fx->bite(fish, true);
            fx->pickup(fish, false);
        }
    });
    if (const game::Effects* fx = game::Effects::Instance.get())
        state.counters["particles"] = fx->live_particles();
}

void BM_FirstFrame(benchmark::State& state) {
    game::GameApp& app = gameplay();
    {
        auto warm = fb::SdlRenderer::create_offscreen(kSize);
        warm->render(app.draw_list());
    }
    std::uint64_t rasterised = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = fb::SdlRenderer::create_offscreen(kSize);
        state.ResumeTiming();
        renderer->render(app.draw_list());
        state.PauseTiming();
        rasterised += renderer->picture_cache().stats().rasterised;
        renderer.reset();
        state.ResumeTiming();
    }
    count_list(state, app.draw_list());
    state.counters["rasterised"] =
        benchmark::Counter(static_cast<double>(rasterised), benchmark::Counter::kAvgIterations);
}

void BM_FullFrameBlit(benchmark::State& state) {
    auto renderer = fb::SdlRenderer::create_offscreen(kSize);
    SDL_Renderer* r = renderer->sdl_renderer();
    SDL_Texture* frame =
        SDL_CreateTexture(r, fb::kSdlOpaquePixelFormat, SDL_TEXTUREACCESS_STATIC, kSize.x, kSize.y);
    if (!frame) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize.x) * kSize.y);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    SDL_UpdateTexture(frame, nullptr, pixels.data(), kSize.x * 4);
    for (auto _ : state) {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, frame, nullptr, nullptr);
        SDL_RenderPresent(r);
        benchmark::DoNotOptimize(r);
    }
    SDL_DestroyTexture(frame);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Frame, cached, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, direct, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Playing)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PlayingWithEffects)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameBlit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
