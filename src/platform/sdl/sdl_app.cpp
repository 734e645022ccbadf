#include "platform/sdl/sdl_app.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window_manager.h"

namespace fb {
namespace {

// The name of the OpenGL renderer of the current context when it is one of Mesa's that
// rasterise on the processor (llvmpipe, softpipe, the software rasteriser), else empty.
std::string cpu_rasteriser() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get(kGlRenderer);
    if (!name) return {};
    std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(cpu) != std::string::npos) return renderer;
    return {};
}

// Whether this machine has a GPU that OpenGL could draw with. On Linux a GPU shows as a
// device node (a DRM render node, or the NVIDIA driver's own); without one, OpenGL is
// Mesa's processor rasteriser, whose start alone costs tens of megabytes. Elsewhere: yes.
bool gpu_present() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    for (const char* dir : {"/dev/dri", "/dev"}) {
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0 ||
                name.rfind("nvidia", 0) == 0 || name == "dxg")
                return true;
        }
        ec.clear();
    }
    return false;
#else
    return true;
#endif
}

std::string rect_text(const WindowRect& r) {
    return std::to_string(r.size.x) + "x" + std::to_string(r.size.y) + " at (" +
           std::to_string(r.position.x) + ", " + std::to_string(r.position.y) + ")";
}

WindowRect to_rect(const SDL_Rect& r) {
    return {{r.x, r.y}, {r.w, r.h}};
}

// The screens as SDL sees them, the first the primary one.
std::vector<DisplayArea> displays() {
    std::vector<DisplayArea> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = bounds;
        out.push_back({to_rect(bounds), to_rect(usable)});
    }
    return out;
}

}  // namespace

void SdlApp::open_window(const SdlAppOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowRect rect{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED}, options.window_size};
    const std::vector<DisplayArea> screens = displays();
    for (std::size_t i = 0; i < screens.size(); ++i)
        m_start_lines.emplace_back(
            LogLevel::diagnostic,
            "display " + std::to_string(i + 1) + " of " + std::to_string(screens.size()) + ": " +
                rect_text(screens[i].bounds) + ", usable " + rect_text(screens[i].usable));
    if (options.fit_to_display) {
        const WindowPlacement placed =
            place_window(screens, options.remembered, options.window_size);
        // The player's own window, not where it was: worth a line on the console.
        if (!placed.note.empty())
            m_start_lines.emplace_back(LogLevel::info, "window: " + placed.note);
        rect = placed.rect;
    }
    m_window = SDL_CreateWindow(options.title.c_str(), rect.position.x, rect.position.y,
                                rect.size.x, rect.size.y, flags);
    if (!m_window) throw SdlError(std::string("cannot open the window: ") + SDL_GetError());
    note_windowed_rect();
    const char* driver = SDL_GetCurrentVideoDriver();
    m_start_lines.emplace_back(
        LogLevel::diagnostic,
        "window: " + rect_text(m_windowed) + ", video driver " + (driver ? driver : "none"));
}

SdlApp::SdlApp(const SdlAppOptions& options) : m_pixel_ratio(options.pixel_ratio) {
    // Touches must not come back as a second, synthesised mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw SdlError(std::string("cannot start SDL video: ") + SDL_GetError());
    try {
        if (options.offscreen) {
            m_renderer = SdlRenderer::create_offscreen(options.window_size);
            m_start_lines.emplace_back(LogLevel::diagnostic, "render: software, offscreen");
        } else {
            open_window(options);
            m_present_offscreen = options.present_offscreen;
            if (m_present_offscreen) {
                set_render_scale(options.render_scale);
                int w = 0, h = 0;
                SDL_GetWindowSizeInPixels(m_window, &w, &h);
                m_renderer = SdlRenderer::create_offscreen(glm::max(
                    glm::ivec2(glm::round(glm::vec2(w, h) * m_render_scale)), glm::ivec2(1)));
            }
            const bool gpu = gpu_present();
            if (!gpu && !m_present_offscreen && !options.software)
                m_start_lines.emplace_back(
                    LogLevel::diagnostic,
                    "render: no GPU on this machine; drawing with the software renderer");
            if (!m_present_offscreen && !options.software && gpu) {
                Uint32 rflags = SDL_RENDERER_ACCELERATED;
                if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
                m_sdl_renderer = SDL_CreateRenderer(m_window, -1, rflags);
                if (!m_sdl_renderer) {
                    m_start_lines.emplace_back(LogLevel::diagnostic,
                                               std::string("render: no hardware renderer (") +
                                                   SDL_GetError() +
                                                   "); drawing with the software renderer");
                } else if (const std::string cpu = cpu_rasteriser(); !cpu.empty()) {
                    // OpenGL drawn by the processor (no GPU): our own software drawing is
                    // faster there and needs a fraction of the memory.
                    m_start_lines.emplace_back(
                        LogLevel::diagnostic,
                        "render: OpenGL here is " + cpu +
                            ", drawn by the processor; drawing with the software "
                            "renderer");
                    SDL_DestroyRenderer(m_sdl_renderer);
                    m_sdl_renderer = nullptr;
                }
            }
            if (!m_present_offscreen && !m_sdl_renderer) {
                // The software renderer draws into the window's surface, whose pixels are
                // the software path's own (pixel_math.h): the frame is drawn where it is
                // shown, with no copy of it. Left to itself SDL may show that surface through
                // an OpenGL texture, which without a GPU (llvmpipe under Xvfb) costs more per
                // frame than drawing it; the window system's own image transfer (X11: shared
                // memory) is much cheaper.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                m_sdl_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!m_renderer && !m_sdl_renderer)
                throw SdlError(std::string("cannot create a renderer: ") + SDL_GetError());
            if (!m_renderer) m_renderer = std::make_unique<SdlRenderer>(m_sdl_renderer);
            SDL_RendererInfo info{};
            if (m_sdl_renderer && SDL_GetRendererInfo(m_sdl_renderer, &info) == 0)
                m_start_lines.emplace_back(
                    LogLevel::diagnostic,
                    std::string("render: SDL's ") + info.name + " renderer" +
                        ((info.flags & SDL_RENDERER_ACCELERATED) ? " (GPU)" : ""));
            else if (options.present_offscreen)
                m_start_lines.emplace_back(LogLevel::diagnostic,
                                           "render: software, copied into the page");
        }
    } catch (...) {
        if (m_sdl_renderer) SDL_DestroyRenderer(m_sdl_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_Quit();
        throw;
    }
    m_input = std::make_unique<SdlInput>();
    if (options.audio) m_audio = std::make_unique<SdlAudioDevice>();
    m_device = std::make_unique<SdlDevice>();
    Device::set_backend(m_device.get());
    update_screen_size();
}

SdlApp::~SdlApp() {
    Device::set_backend(nullptr);
    m_device.reset();
    m_audio.reset();
    m_input.reset();
    m_renderer.reset();
    if (m_sdl_renderer) SDL_DestroyRenderer(m_sdl_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

void SdlApp::open_audio() {
    if (!m_audio) m_audio = std::make_unique<SdlAudioDevice>();
}

bool SdlApp::audio_open() const {
    return m_audio && m_audio->is_open();
}

void SdlApp::update_screen_size() {
    if (m_present_offscreen) {
        // The surface follows the window (the canvas follows the page and its pixel ratio),
        // at the render scale.
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
        if (w > 0 && h > 0) {
            m_full_px = {w, h};
            const glm::ivec2 drawn = glm::max(
                glm::ivec2(glm::round(glm::vec2(m_full_px) * m_render_scale)), glm::ivec2(1));
            if (drawn != m_renderer->output_size())
                m_renderer = SdlRenderer::create_offscreen(drawn);
        }
    }
    const glm::ivec2 out =
        m_present_offscreen && m_full_px.x > 0 ? m_full_px : m_renderer->output_size();
    glm::vec2 points = out;
    if (m_window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w > 0 && h > 0) points = {w, h};
    }
    const glm::vec2 size = out;
    const float scale = m_pixel_ratio > 0.0f ? m_pixel_ratio
                        : points.y > 0.0f    ? size.y / points.y
                                             : 1.0f;
    Screen::set_window_size(size, scale);
    if (size != m_size_px) {
        m_size_px = size;
        if (m_size_listener) m_size_listener(size, scale);
    }
}

bool SdlApp::fullscreen() const {
    return m_window && (m_own_fullscreen ||
                        (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlApp::note_windowed_rect() {
    if (!m_window || fullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(m_window, &m_windowed.position.x, &m_windowed.position.y);
    SDL_GetWindowSize(m_window, &m_windowed.size.x, &m_windowed.size.y);
}

std::optional<WindowRect> SdlApp::windowed_rect() const {
    if (!m_window) return std::nullopt;
    return m_windowed;
}

void SdlApp::toggle_fullscreen() {
    if (!m_window) return;
    if (m_own_fullscreen) {
        m_own_fullscreen = false;
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowed.size.x, m_windowed.size.y);
        SDL_SetWindowPosition(m_window, m_windowed.position.x, m_windowed.position.y);
        return;
    }
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full && !window_manager_does_full_screen(m_window)) {
        // Nobody would resize the window, while SDL would draw at the screen's size into it:
        // the window covers its screen itself.
        note_windowed_rect();
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &screen) != 0) {
            Log::warning(std::string("window: cannot change full screen: ") + SDL_GetError());
            return;
        }
        m_own_fullscreen = true;
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, screen.x, screen.y);
        SDL_SetWindowSize(m_window, screen.w, screen.h);
        return;
    }
    if (!full) note_windowed_rect();
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::warning(std::string("window: cannot change full screen: ") + SDL_GetError());
}

void SdlApp::handle(const SDL_Event& e, Engine& engine) {
    FrameGate& gate = engine.frame_gate();
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_input->release_all();
                    gate.hold(HoldReason::Minimised);
                    gate.request_pause(PauseRequest::Pause);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    gate.release(HoldReason::Minimised);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_input->release_all();
                    gate.request_pause(PauseRequest::Pause);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    m_quit = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    note_windowed_rect();
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                toggle_fullscreen();
                return;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
                gate.request_pause(PauseRequest::Toggle);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                gate.request_pause(PauseRequest::Toggle);
            break;
        default:
            break;
    }
    glm::vec2 points = m_size_px;
    if (m_window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        points = {w, h};
    }
    m_input->handle(e, points, m_size_px);
    // A controller's rumble stands in for vibration when there is no haptic device.
    if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED)
        m_device->set_controller(m_input->controller());
}

bool SdlApp::step(Engine& engine) {
    for (const auto& [level, line] : m_start_lines) Log::write(level, line);
    m_start_lines.clear();
    m_drew = false;
    SDL_Event e;
#ifndef __EMSCRIPTEN__
    // Held (paused, an advertisement card): nothing moves, so wait a little for the player.
    // (A browser delivers events only between passes: waiting there would only block it.)
    if (engine.frame_gate().held() && SDL_WaitEventTimeout(&e, 33)) handle(e, engine);
#endif
    while (SDL_PollEvent(&e)) handle(e, engine);
    // Minimised: no passes at all, only waiting for the event that brings the window back.
    bool waited = false;
#ifdef __EMSCRIPTEN__
    // In a browser the page calls again; a hidden page (or a locked phone) runs no pass and
    // lets no game time pass, and the first frame back starts the clock afresh.
    if (engine.frame_gate().held_by(HoldReason::Minimised)) {
        m_last_counter = 0;
        return !m_quit;
    }
#else
    while (engine.frame_gate().held_by(HoldReason::Minimised) && !m_quit) {
        if (SDL_WaitEvent(&e)) handle(e, engine);
        waited = true;
    }
#endif
    if (m_quit || engine.quit_requested()) return false;
    update_screen_size();

    const std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = engine.headless_frame_time();
    if (m_last_counter != 0 && !waited)
        dt = static_cast<double>(now - m_last_counter) /
             static_cast<double>(SDL_GetPerformanceFrequency());
    m_last_counter = now;

    m_input->update_axes();
    Input::update_axes(static_cast<float>(dt));
    engine.run_pass(dt);

    // A pass that asked for another scene drew one about to go (the consent scene on its
    // way to play, a level on its way to the next): it is neither drawn nor presented, and
    // the window keeps the frame before it. That spares the start and every level change a
    // frame of drawing.
    if (engine.last_pass_replaced_its_scene()) return !engine.quit_requested();
    m_drew = true;
    if (m_present_offscreen && m_full_px.x > 0)
        m_renderer->render(m_list, m_clear,
                           glm::vec2(m_renderer->output_size()) / glm::vec2(m_full_px));
    else
        m_renderer->render(m_list, m_clear);
    if (m_screenshot && --m_screenshot_in <= 0) {
        std::string error;
        m_screenshot_saved = m_renderer->save_png(*m_screenshot, &error);
        if (*m_screenshot_saved) {
            Log::info("screenshot saved to " + m_screenshot->string());
        } else {
            Log::error(error);
        }
        m_screenshot.reset();
    }
    if (m_present_offscreen) {
        if (m_presenter && m_renderer->surface()) m_presenter(*m_renderer->surface());
    } else if (m_window) {
        SDL_RenderPresent(m_sdl_renderer);
    }
    release_dropped_pictures();
    return !engine.quit_requested();
}

void SdlApp::set_render_scale(float scale) {
    m_render_scale = m_present_offscreen && scale > 0.0f ? std::min(scale, 1.0f) : 1.0f;
    Screen::set_render_scale(m_render_scale);
}

// Cached pictures come and go as the view moves; the allocator keeps the memory they leave
// between other allocations, so the process would grow over a long game though what it holds
// stays bounded. Once the cache has dropped half its limit since the last time, the free
// pages are given back (about a millisecond, after the frame is presented).
void SdlApp::release_dropped_pictures() {
    const PictureCache& cache = m_renderer->picture_cache();
    const std::uint64_t dropped = cache.stats().dropped_bytes;
    if (dropped - m_dropped_at_trim < cache.byte_limit() / 2) return;
    m_dropped_at_trim = dropped;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int SdlApp::run(Engine& engine, int max_frames) {
    const std::uint64_t first = engine.clock().frame_count();
    auto ran = [&] { return static_cast<int>(engine.clock().frame_count() - first); };
    while ((max_frames < 0 || ran() < max_frames) && step(engine)) {
    }
    return ran();
}

}  // namespace fb
