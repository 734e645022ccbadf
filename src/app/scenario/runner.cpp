/*
 * Plays a parsed script against the game, one step after another, and reports to the given stream.
 * A step may advance frames, send pointer input, call a component's operation, change the store or
 * ad settings, or compare a field of a fresh dump with an expectation. The first failed step ends
 * the script. Joystick hold, the last autoplay result and the screenshot renderer live in the
 * runner, so they carry over between steps and between calls of run().
 */
#include "app/scenario/runner.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "app/autoplay.h"
#include "app/buttons.h"
#include "app/game_app.h"
#include "app/scenario/dump.h"
#include "app/stop_request.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "platform/core/guard.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace fb::scenario {

Runner::Runner(game::GameApp& app, std::ostream& out, ScreenshotRendererFactory screenshots)
    : m_app(app),
      m_out(out),
      m_bot(std::make_unique<AutoplayBot>(app)),
      m_screenshots(std::move(screenshots)) {}

Runner::~Runner() = default;

int Runner::run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (!step(s)) return 1;
        // Checked after the step because the loops inside step() leave early on a stop request and
        // still return true. Without this, an interrupted script could count as passed.
        if (stop_requested()) {
            m_out << "stopped at line " << s.line << ": interrupted by " << stop_signal_name()
                  << std::endl;
            return 1;
        }
    }
    return 0;
}

bool Runner::fail(const Step& s, const std::string& message) {
    m_out << "FAIL line " << s.line << ": " << message << std::endl;
    return false;
}

void Runner::frame() {
    m_app.run_frames(1);
}

bool Runner::step(const Step& s) {
    const Command& c = s.command;
    const double frame_s = m_app.engine().headless_frame_time();
    if (auto* f = std::get_if<Frames>(&c)) {
        for (int i = 0; i < f->count && !stop_requested(); ++i) frame();
    } else if (auto* sec = std::get_if<Seconds>(&c)) {
        // Real time is unscaled: frames times the frame time.
        long n = std::lround(sec->seconds / frame_s);
        // At a frame time of 1/60 s, 1.5 s becomes 90 frames. A span shorter than half a frame
        // rounds to none.
        for (long i = 0; i < n && !stop_requested(); ++i) frame();
    } else if (auto* t = std::get_if<Tap>(&c)) {
        return tap(s, t->caption);
    } else if (auto* call_cmd = std::get_if<Call>(&c)) {
        return this->call(s, *call_cmd);
    } else if (auto* j = std::get_if<Joystick>(&c)) {
        joystick(j->dx, j->dy);
    } else if (std::get_if<Release>(&c)) {
        release_joystick();
    } else if (auto* p = std::get_if<Pointer>(&c)) {
        PointerEvent::Kind kind = p->kind == Pointer::Kind::Down   ? PointerEvent::Kind::Down
                                  : p->kind == Pointer::Kind::Drag ? PointerEvent::Kind::Drag
                                                                   : PointerEvent::Kind::Up;
        // Runs no frame itself, unlike a tap, so the script has to advance frames after it.
        Input::push_pointer({kind, {p->x, p->y}});
    } else if (auto* a = std::get_if<Autoplay>(&c)) {
        m_app.start();
        double start = m_app.engine().clock().time();
        // Game time stands still behind an advertisement: bound the real time as well.
        long max_frames = std::lround(a->seconds / frame_s) * 4 + 600;
        for (long i = 0; i < max_frames && !stop_requested(); ++i) {
            if (m_app.engine().clock().time() - start >= a->seconds) break;
            // Steers before the frame, so that the frame runs with the bot's latest choice.
            m_bot->steer();
            frame();
            if (m_bot->level_over()) break;
        }
        m_bot->release();
        // A death is a level that is over but not complete. When time runs out both flags stay
        // false, and the step still succeeds: a script that needs a win has to check for it.
        m_autoplay = {true, m_bot->level_complete(),
                      m_bot->level_over() && !m_bot->level_complete(),
                      m_app.engine().clock().time() - start};
        m_out << (m_autoplay.level_complete ? "autoplay: level complete"
                  : m_autoplay.died         ? "autoplay: the player died"
                                            : "autoplay: time is up")
              << " after " << m_autoplay.seconds << " s" << std::endl;
    } else if (auto* k = std::get_if<Key>(&c)) {
        // Does not start the game, so a key set ahead of the first frame is in the store before
        // the first scene loads.
        m_app.store().set(k->name, k->value);
    } else if (auto* ad = std::get_if<AdsFormat>(&c)) {
        AdSettings& set = m_app.ads().settings();
        // "autoclose" is not a format, but it uses the same command to switch whether a card
        // closes by itself. A name that matches none of the four changes nothing.
        if (ad->format == "interstitial") set.interstitial_loaded = ad->loaded;
        if (ad->format == "rewarded") set.rewarded_loaded = ad->loaded;
        if (ad->format == "banner") set.banner_loaded = ad->loaded;
        if (ad->format == "autoclose") set.close_when_done = ad->loaded;
    } else if (auto* d = std::get_if<AdsDuration>(&c)) {
        m_app.ads().settings().duration_s = d->seconds;
    } else if (std::get_if<Dump>(&c)) {
        m_out << "DUMP " << json_text(make_dump(m_app)) << std::endl;
    } else if (auto* e = std::get_if<Expect>(&c)) {
        std::string why;
        if (!holds(e->expectation, lookup(make_dump(m_app), e->expectation.field), why))
            return fail(
                s, e->expectation.field + " is " + why + ", expected " + e->expectation.source);
    } else if (auto* u = std::get_if<Until>(&c)) {
        long n = std::lround(u->seconds / frame_s);
        std::string why;
        // Tests before each frame, so a condition that already holds costs no frame. With n = 60
        // it runs up to 60 frames and tests 61 times, the last time after the final frame. A stop
        // request leaves the loop without failing the step; run() reports it.
        for (long i = 0; !stop_requested(); ++i) {
            if (holds(u->expectation, lookup(make_dump(m_app), u->expectation.field), why)) break;
            if (i >= n)
                return fail(s, u->expectation.field + " is " + why + " after " +
                                   std::to_string(u->seconds) + " s, expected " +
                                   u->expectation.source);
            frame();
        }
    } else if (auto* shot = std::get_if<Screenshot>(&c)) {
        return screenshot(s, shot->file);
    }
    return true;
}

bool Runner::tap(const Step& s, const std::string& caption) {
    m_app.start();
    if (!tap_button(m_app, caption)) {
        std::string list;
        for (const auto& v : visible_button_captions(m_app))
            list += (list.empty() ? "\"" : ", \"") + v + "\"";
        const char* where = m_app.ads().card() ? " on the advertisement" : "";
        return fail(s, "no visible button \"" + caption + "\"" + where +
                           "; visible: " + (list.empty() ? "none" : list));
    }
    // One frame passes here, so the next step sees the game after the tap and not before it.
    frame();
    return true;
}

bool Runner::call(const Step& s, const Call& c) {
    m_app.start();
    Component* target = m_app.engine().find_component_by_type_name(c.class_name);
    if (!target) return fail(s, "the scene has no " + c.class_name);
    // Looked up before the call because the guarded call below cannot fail the step: this is where
    // a misspelt operation is caught, with the known names listed.
    if (!target->operations().find(c.operation)) {
        std::string names;
        for (const auto& n : target->operations().names()) names += (names.empty() ? "" : ", ") + n;
        return fail(s,
                    c.class_name + " has no operation " + c.operation + " (it has: " + names + ")");
    }
    OpArg arg;
    if (c.argument) arg = *c.argument;
    // As a button binding would: under the callback guard, so a failure is one log line.
    guarded(target, "call " + c.operation, [&] { target->call(c.operation, arg); });
    return true;
}

// Takes dx and dy as fractions of half the joystick's size, with positive dy pointing up; window y
// grows downwards, hence the minus. For a 200 by 200 joystick centred at (100, 600), dx 0.5 and dy
// 1 press at (150, 500). Values are not clamped. A scene without a joystick makes this a silent
// no-op.
void Runner::joystick(float dx, float dy) {
    m_app.start();
    auto* gm = game::GameManager::Instance.get();
    if (!gm || !gm->Joystick || !gm->Joystick->bgImg) return;
    auto rect = gm->Joystick->bgImg->object().get_component<UiRect>();
    if (!rect) return;
    FloatRect r = rect->window_rect();
    glm::vec2 point = r.center() + glm::vec2(dx, -dy) * (r.size() * 0.5f);
    // The first call presses and later ones drag, until release_joystick() clears the flag.
    Input::push_pointer(
        {m_joystick_held ? PointerEvent::Kind::Drag : PointerEvent::Kind::Down, point});
    m_joystick_held = true;
}

void Runner::release_joystick() {
    if (!m_joystick_held) return;
    // The joystick may have gone since it was pressed, for example after a scene change. The
    // release is then sent at (0, 0), so that the press does not stay open.
    auto* gm = game::GameManager::Instance.get();
    glm::vec2 at{0.0f};
    if (gm && gm->Joystick && gm->Joystick->bgImg)
        if (auto rect = gm->Joystick->bgImg->object().get_component<UiRect>())
            at = rect->window_rect().center();
    Input::push_pointer({PointerEvent::Kind::Up, at});
    m_joystick_held = false;
}

bool Runner::screenshot(const Step& s, const std::string& file) {
    m_app.start();
    try {
        if (!m_screenshots) return fail(s, "cannot render a screenshot: this run draws nothing");
        // The renderer is kept for later screenshots and made again only when the window size has
        // changed.
        if (!m_renderer || m_renderer->output_size() != glm::ivec2(Screen::window_size()))
            m_renderer = m_screenshots(glm::ivec2(Screen::window_size()));
        // Renders the draw list as the last frame left it; no new frame is run for the picture.
        m_renderer->render(m_app.draw_list());
        std::string error;
        if (!m_renderer->save_png(file, &error))
            return fail(s, "cannot save " + file + ": " + error);
    } catch (const std::exception& e) {
        return fail(s, std::string("cannot render a screenshot: ") + e.what());
    }
    m_out << "screenshot: " << file << std::endl;
    return true;
}

}  // namespace fb::scenario
