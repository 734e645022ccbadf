// The SDL backend without a display (the dummy video and audio drivers): event translation
// into fb::Input, the frame loop drawing the world offscreen, the window's fall-back to the
// software renderer, and the minimised window that runs no frames.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/pixel_math.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/vector_art.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_input.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

void use_dummy_drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class InputTranslation : public ::testing::Test {
  protected:
    InputTranslation() { Input::reset(); }
    ~InputTranslation() override { Input::reset(); }

    std::vector<std::pair<PointerEvent::Kind, glm::vec2>> drain() {
        std::vector<std::pair<PointerEvent::Kind, glm::vec2>> out;
        for (PointerEvent e; Input::pop_pointer(e);) out.emplace_back(e.kind, e.position);
        return out;
    }

    SdlInput input;
    // A high-DPI window: 640 x 360 points drawn at 1280 x 720 pixels.
    const glm::vec2 points{640, 360};
    const glm::vec2 pixels{1280, 720};
};

TEST_F(InputTranslation, MouseBecomesPointerEventsInDrawingPixels) {
    input.handle(mouse_motion(5, 5), points, pixels);  // not pressed: nothing
    input.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50), points, pixels);
    input.handle(mouse_motion(110, 60), points, pixels);
    input.handle(mouse_button(SDL_MOUSEBUTTONUP, 120, 70), points, pixels);
    // Mouse events that SDL makes from touches are left to the finger events.
    input.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), points, pixels);
    using K = PointerEvent::Kind;
    const auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(K::Down, glm::vec2(200, 100)));
    EXPECT_EQ(got[1], std::make_pair(K::Drag, glm::vec2(220, 120)));
    EXPECT_EQ(got[2], std::make_pair(K::Up, glm::vec2(240, 140)));
}

// The first finger owns the pointer; a second one gives only its press and release, marked
// finger 1 (for buttons); a third is ignored; once the first lifts, a new finger is the pointer.
TEST_F(InputTranslation, TheFirstFingerIsThePointerAndASecondOnePressesAside) {
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), points, pixels);
    input.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), points, pixels);  // a second finger
    input.handle(finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f), points, pixels);  // a third
    input.handle(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), points, pixels);
    input.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), points, pixels);
    input.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 3, 3), points, pixels);  // the finger owns it
    input.handle(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), points, pixels);
    input.handle(finger(SDL_FINGERUP, 9, 0.3f, 0.3f), points, pixels);
    input.handle(finger(SDL_FINGERUP, 7, 0.25f, 1.0f), points, pixels);
    input.handle(finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f), points, pixels);  // now it may
    using K = PointerEvent::Kind;
    std::vector<std::tuple<K, glm::vec2, int>> got;
    for (PointerEvent e; Input::pop_pointer(e);) got.emplace_back(e.kind, e.position, e.finger);
    const std::vector<std::tuple<K, glm::vec2, int>> expected = {
        {K::Down, {640, 360}, 0}, {K::Down, {128, 72}, 1}, {K::Drag, {320, 360}, 0},
        {K::Up, {256, 144}, 1},   {K::Up, {320, 720}, 0},  {K::Down, {0, 0}, 0},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(InputTranslation, KeysSetHeldNamesAndAxes) {
    struct Case {
        std::vector<SDL_Keycode> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},        {{SDLK_RIGHT}, 1, 0},
        {{SDLK_a}, -1, 0}, {{SDLK_UP, SDLK_d}, 1, 1},
        {{SDLK_s}, 0, -1}, {{SDLK_LEFT, SDLK_RIGHT}, 0, 0},
    };
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.held) input.handle(key(SDL_KEYDOWN, k), points, pixels);
        input.update_axes();
        EXPECT_EQ(Input::raw_axis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::raw_axis("Vertical"), c.vertical);
        for (SDL_Keycode k : c.held) input.handle(key(SDL_KEYUP, k), points, pixels);
    }
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE), points, pixels);
    EXPECT_TRUE(Input::key_held("space"));
    input.handle(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10), points, pixels);
    drain();
    // Losing the focus lets go of everything, so that nothing stays stuck.
    input.release_all();
    EXPECT_FALSE(Input::key_held("space"));
    const auto got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, PointerEvent::Kind::Up);
}

class Backend : public EngineTest {
  protected:
    static void SetUpTestSuite() { use_dummy_drivers(); }
    Backend() { Input::reset(); }
    ~Backend() override {
        Input::reset();
        Screen::reset();
    }

    // A camera over a green world with one white square in the middle.
    std::unique_ptr<WorldRenderer> world_in(SdlApp& app) {
        auto cam = make("Camera")->add_component<Camera>();
        cam->set_background(rgb(0x108040));
        make("Square")->add_component<SpriteRenderer>(
            VectorArt({100, 100})
                .fill_rounded_rect({-50, -50}, {50, 50}, 0, Paint(rgb(0xffffff)))
                .build("Square"));
        return std::make_unique<WorldRenderer>(engine(), app.draw_list());
    }
    static Rgba pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

TEST_F(Backend, OffscreenFramesDrawTheWorldAndSaveScreenshots) {
    SdlAppOptions options;
    options.offscreen = true;
    options.window_size = {400, 300};
    SdlApp app(options);
    EXPECT_FALSE(app.has_window());
    EXPECT_TRUE(app.audio_open());  // the dummy audio driver opens
    auto world = world_in(app);

    const std::filesystem::path shot =
        std::filesystem::path(std::getenv("FINBITE_TEST_TMP") ? std::getenv("FINBITE_TEST_TMP")
                                                              : "/tmp") /
        "render" / "backend_frame.png";
    std::filesystem::create_directories(shot.parent_path());  // the writer makes no folders
    std::filesystem::remove(shot);
    app.request_screenshot(shot, 3);  // after the last of the three frames
    EXPECT_EQ(app.run(engine(), 2), 2);
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(app.run(engine(), 1), 1);
    EXPECT_EQ(engine().clock().frame_count(), 3u);
    EXPECT_EQ(Screen::window_size(), glm::vec2(400, 300));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(log.count("screenshot saved to " + shot.string()), 1u);

    const std::vector<std::uint8_t> px = app.renderer().read_pixels();
    EXPECT_EQ(pixel(px, 400, 200, 150), rgb(0xffffff));  // the square at the camera's centre
    EXPECT_EQ(pixel(px, 400, 5, 5), rgb(0x108040));      // the camera's background

    engine().request_quit();
    EXPECT_FALSE(app.step(engine()));
    EXPECT_EQ(engine().clock().frame_count(), 3u);
}

TEST_F(Backend, APassThatReplacedItsSceneIsNotDrawn) {
    // The first scene asks for the next one at once (the consent scene with an answer
    // stored): the frame it drew is never shown, the next scene's first frame is.
    engine().register_scene("Leaving", [](Engine& e) {
        e.create_object("Camera")->add_component<Camera>()->set_background(rgb(0xff0000));
        e.load_scene("Arriving");
    });
    engine().register_scene("Arriving", [](Engine& e) {
        e.create_object("Camera")->add_component<Camera>()->set_background(rgb(0x0000ff));
    });
    engine().load_scene("Leaving");
    SdlAppOptions options;
    options.offscreen = true;
    options.window_size = {64, 48};
    options.audio = false;
    SdlApp app(options);
    WorldRenderer world(engine(), app.draw_list());
    app.renderer().render(DrawList{}, rgb(0x00ff00));  // what the window shows before
    EXPECT_TRUE(app.step(engine()));
    EXPECT_EQ(engine().active_scene_name(), "Arriving");
    EXPECT_EQ(pixel(app.renderer().read_pixels(), 64, 5, 5), rgb(0x00ff00)) << "not drawn";
    EXPECT_TRUE(app.step(engine()));
    EXPECT_EQ(pixel(app.renderer().read_pixels(), 64, 5, 5), rgb(0x0000ff));
}

TEST_F(Backend, WindowFallsBackToTheSoftwareRenderer) {
    SdlAppOptions options;
    options.window_size = {320, 240};
    options.audio = false;
    unsetenv("SDL_RENDER_DRIVER");  // let the window ask for a hardware renderer first
    SdlApp app(options);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    EXPECT_TRUE(app.has_window());
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(app.renderer().sdl_renderer(), &info), 0);
    EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE) << info.name;
    // The start's lines wait for the first pass, when a session's log file is open.
    EXPECT_TRUE(log.lines().empty());
    auto world = world_in(app);
    EXPECT_TRUE(app.step(engine()));
    // Why, in one line: no GPU on the machine, or none the dummy display offers.
    std::vector<std::string> why;
    for (const std::string& line : log.lines())
        if (line.rfind("render: no ", 0) == 0) why.push_back(line);
    ASSERT_EQ(why.size(), 1u);
    EXPECT_NE(why[0].find("drawing with the software renderer"), std::string::npos);
    EXPECT_EQ(Screen::window_size(), glm::vec2(320, 240));
    // The window shows the frame in its own pixel format: the colours come through as they
    // were drawn (red stays red, whatever order the window's surface keeps its bytes in).
    SDL_Surface* shown = SDL_GetWindowSurface(app.window());
    ASSERT_NE(shown, nullptr);
    const auto shown_at = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], shown->format, &r, &g, &b);
        return Rgba{r, g, b, 255};
    };
    EXPECT_EQ(shown_at(5, 5), rgb(0x108040));
    EXPECT_EQ(shown_at(160, 120), rgb(0xffffff));
    // F11: full screen (the dummy display's whole desktop) and back.
    SDL_Event f11 = key(SDL_KEYDOWN, SDLK_F11);
    SDL_PushEvent(&f11);
    EXPECT_TRUE(app.step(engine()));
    EXPECT_NE(SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_PushEvent(&f11);
    EXPECT_TRUE(app.step(engine()));
    EXPECT_EQ(SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Closing the window ends the loop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.step(engine()));
    EXPECT_EQ(engine().clock().frame_count(), 3u);
}

TEST_F(Backend, CarriesOnSilentlyWithoutASoundDevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAppOptions options;
    options.offscreen = true;
    SdlApp app(options);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(app.audio_open());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("audio: ", 0), 0u);
    EXPECT_NE(log.lines()[0].find("carries on silently"), std::string::npos);
    EXPECT_EQ(app.run(engine(), 2), 2);
}

TEST_F(Backend, AFrameDrawnSmallerKeepsTheWindowsSizeForTheGame) {
    // The web page's way: frames drawn offscreen for a window and handed to a presenter.
    SdlAppOptions options;
    options.window_size = {320, 240};
    options.audio = false;
    options.present_offscreen = true;
    options.render_scale = 0.5f;  // from the first frame on
    SdlApp app(options);
    std::vector<glm::ivec2> presented;
    std::vector<Rgba> centre, corner;
    app.set_presenter([&](const SDL_Surface& frame) {
        presented.emplace_back(frame.w, frame.h);
        const auto at = [&](int x, int y) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(frame.pixels) + y * frame.pitch)[x];
            // Alpha as the frame's format has it: 255 where it keeps none (the desktop's).
            Uint8 alpha = 255;
            if (frame.format->Amask) alpha = pixel_alpha(p);
            return Rgba{pixel_red(p), pixel_green(p), pixel_blue(p), alpha};
        };
        centre.push_back(at(frame.w / 2, frame.h / 2));
        corner.push_back(at(2, 2));
    });
    auto world = world_in(app);
    ASSERT_TRUE(app.step(engine()));
    EXPECT_EQ(Screen::render_scale(), 0.5f);
    app.set_render_scale(7.0f);  // above 1: the full size
    ASSERT_TRUE(app.step(engine()));
    EXPECT_EQ(Screen::render_scale(), 1.0f);
    app.set_render_scale(0.5f);
    ASSERT_TRUE(app.step(engine()));
    EXPECT_EQ(presented, (std::vector<glm::ivec2>{{160, 120}, {320, 240}, {160, 120}}));
    // The same picture at every size: the square in the middle, the sea around it, opaque.
    for (std::size_t i = 0; i < presented.size(); ++i) {
        EXPECT_EQ(centre[i], rgb(0xffffff)) << i;
        EXPECT_EQ(corner[i], rgb(0x108040)) << i;
    }
    // The game laid out at the window's size all along; the dump's scale is the one in use.
    EXPECT_EQ(Screen::window_size(), glm::vec2(320, 240));
    EXPECT_EQ(Screen::render_scale(), 0.5f);
    EXPECT_TRUE(app.drew_last_step());
}

TEST_F(Backend, MinimisedWindowRunsNoFrames) {
    SdlAppOptions options;
    options.window_size = {320, 240};
    options.audio = false;
    SdlApp app(options);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the wait for the window to come back ends with the quit
    EXPECT_FALSE(app.step(engine()));
    EXPECT_EQ(engine().clock().frame_count(), 0u);
}

TEST_F(Backend, PauseKeysAndLostAttentionAskTheGameToPause) {
    SdlAppOptions options;
    options.offscreen = true;
    options.audio = false;
    SdlApp app(options);
    std::vector<PauseRequest> seen;
    FrameGate& gate = engine().frame_gate();
    gate.set_pause_handler([&](PauseRequest r) {
        seen.push_back(r);
        gate.set_held(HoldReason::Paused,
                      r == PauseRequest::Pause || !gate.held_by(HoldReason::Paused));
    });
    auto window_event = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    struct Case {
        SDL_Event event;
        PauseRequest request;
        bool paused_after;
    };
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), PauseRequest::Toggle, true},
        {key(SDL_KEYDOWN, SDLK_ESCAPE), PauseRequest::Toggle, false},
        {start, PauseRequest::Toggle, true},
        {start, PauseRequest::Toggle, false},
        {window_event(SDL_WINDOWEVENT_FOCUS_LOST), PauseRequest::Pause, true},
    };
    std::uint64_t frames_run = 0;
    for (const Case& c : cases) {
        seen.clear();
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        const auto before = engine().clock().frame_count();
        EXPECT_TRUE(app.step(engine()));
        frames_run += engine().clock().frame_count() - before;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.request);
        EXPECT_EQ(gate.held_by(HoldReason::Paused), c.paused_after);
        // A pass while paused runs no frame.
        EXPECT_EQ(engine().clock().frame_count() - before, c.paused_after ? 0u : 1u);
    }
    EXPECT_EQ(frames_run, 2u);
    // Minimised: the game is asked to pause and the window waits; restored, the game stays
    // paused until the player resumes it.
    gate.release(HoldReason::Paused);
    seen.clear();
    SDL_Event minimised = window_event(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event restored = window_event(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&minimised);
    SDL_PushEvent(&restored);
    EXPECT_TRUE(app.step(engine()));
    EXPECT_EQ(seen, (std::vector<PauseRequest>{PauseRequest::Pause}));
    EXPECT_FALSE(gate.held_by(HoldReason::Minimised));
    EXPECT_TRUE(gate.held_by(HoldReason::Paused));
}

}  // namespace
}  // namespace fb::test
