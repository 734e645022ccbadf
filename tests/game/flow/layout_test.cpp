// Every panel laid out at phone and desktop sizes, measured in points (window pixels / the
// display's pixel ratio) from the layout: no text below 11 pt, no tap target below 44 x 44 pt,
// every control inside the safe area (clear of the outer 3 % of each side), no label with a
// word wider than its box (the renderer would break it); and nothing shown together covers
// anything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/flow/fps.h"
#include "game/flow/pause_menu.h"
#include "game/flow/settings_anim.h"
#include "game/meta/ads_manager.h"
#include "game/player/virtual_joystick.h"
#include "platform/render/screen.h"
#include "platform/render/text_estimate.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace game::test {
namespace {

constexpr float kMinTextPoints = 11.0f;
constexpr float kMinTargetPoints = 44.0f;

class Layout : public FlowTest {
  protected:
    // Everything a player can be shown at once, shown together: each element is measured on
    // its own, so overlaps between panels do not matter here.
    void show_everything() {
        for (int i = 0; i < panels().PanelsList.count(); ++i)
            panels().PanelsList[i]->set_active(true);
        engine().find_component<PauseMenu>()->PausedPanel->set_active(true);
        gm().NoThanksButton->set_active(true);
        gm().NoThanksText->set_active(true);
        for (const auto& card : gm().Tutorials) card->set_active(true);
        gm().Joystick->object().set_active(true);
        panels().RateUsLater_Button->set_active(true);
    }

    static std::string where(const fb::SceneObject& o) {
        std::string path = o.name();
        for (const fb::SceneObject* p = o.parent_ptr(); p; p = p->parent_ptr())
            path = p->name() + "/" + path;
        return path;
    }

    void check(const fb::SceneObject& o, const fb::Canvas& canvas, float ratio,
               const glm::vec4& safe) {
        if (!o.active_in_hierarchy()) return;
        if (auto t = o.get_component<fb::Text>(); t && !t->text().empty()) {
            const float points = t->font_size() * canvas.scale_factor() / ratio;
            EXPECT_GE(points, kMinTextPoints) << where(o) << " \"" << t->text() << "\"";
            // Wrapped at word boundaries only: a word wider than the box would be broken.
            const float px = t->font_size() * canvas.scale_factor();
            EXPECT_LE(fb::text_estimate::widest_word(t->text(), px, t->bold()),
                      o.get_component<fb::UiRect>()->window_rect().width() + 0.5f)
                << where(o) << " \"" << t->text() << "\"";
        }
        const bool control = o.get_component<fb::Button>() || o.get_component<VirtualJoystick>();
        if (control) {
            const fb::FloatRect r = o.get_component<fb::UiRect>()->window_rect();
            EXPECT_GE(r.width() / ratio, kMinTargetPoints) << where(o);
            EXPECT_GE(r.height() / ratio, kMinTargetPoints) << where(o);
            EXPECT_TRUE(r.min.x >= safe.x - 0.5f && r.min.y >= safe.y - 0.5f &&
                        r.max.x <= safe.z + 0.5f && r.max.y <= safe.w + 0.5f)
                << where(o) << " at " << r.min.x << "," << r.min.y << " - " << r.max.x << ","
                << r.max.y << ", safe " << safe.x << "," << safe.y << " - " << safe.z << ","
                << safe.w;
        }
        for (const fb::SceneObject* child : o.children()) check(*child, canvas, ratio, safe);
    }
};

TEST_F(Layout, PanelsAtPhoneAndDesktopSizesKeepReadableTextAndThumbSizedControlsInside) {
    struct Size {
        glm::vec2 px;
        float ratio;
        bool portrait;
    };
    const Size sizes[] = {{{720, 1280}, 2.0f, true},
                          {{1170, 2532}, 3.0f, true},
                          {{1280, 720}, 1.0f, false},
                          {{2532, 1170}, 3.0f, false}};
    start(3);
    // The settings panel slid in, as its button leaves it.
    engine().find_component<SettingsAnim>()->SettingClick();
    seconds(0.6);
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.px.x) + "x" + std::to_string(size.px.y));
        fb::Screen::set_window_size(size.px, size.ratio);
        show_everything();
        frames(1);
        show_everything();
        const fb::Canvas& canvas = *engine().find_component<fb::Canvas>();
        EXPECT_EQ(canvas.portrait(), size.portrait);
        check(canvas.object(), canvas, size.ratio, fb::Screen::safe_rect());
    }
}

TEST_F(Layout, TheConsentCardKeepsReadableWordsAndThumbSizedAnswersAtPhoneAndDesktopSizes) {
    // No answer stored: the card is the first thing a new player sees.
    engine().load_scene_now(kFirstSceneName);
    frames(1);
    const fb::SceneObject* popup = AdsManager::Instance()->adsConcentPopup.get();
    ASSERT_TRUE(popup && popup->active_in_hierarchy());
    const std::pair<glm::vec2, float> sizes[] = {
        {{720, 1280}, 2.0f}, {{1170, 2532}, 3.0f}, {{1280, 720}, 1.0f}, {{2532, 1170}, 3.0f}};
    for (const auto& [px, ratio] : sizes) {
        SCOPED_TRACE(std::to_string(px.x) + "x" + std::to_string(px.y));
        fb::Screen::set_window_size(px, ratio);
        frames(1);
        const fb::Canvas& canvas = *engine().find_component<fb::Canvas>();
        check(canvas.object(), canvas, ratio, fb::Screen::safe_rect());
    }
}

// What a player sees of an element, in window pixels: a button's, a picture's or a plain
// shape's rectangle, or the ink of a label. The ink is estimated from the text (DejaVu Sans runs
// about 0.56 em a character, 0.62 bold; lines 1.17 em apart, a line's ink about 0.95 em), wrapped
// to the label's width, aligned and centred in its box as the renderer draws it.
struct Box {
    std::string what;
    const fb::SceneObject* object = nullptr;  // none: the frame-rate label
    fb::FloatRect r;
    bool background = false;  // a plain shape: what lies wholly on it is its content
};

fb::FloatRect ink(const std::string& text, float size_px, bool bold, fb::TextAlign align,
                  const fb::FloatRect& box) {
    const float em = size_px * (bold ? 0.62f : 0.56f);
    float widest = 0.0f, width = 0.0f;
    int lines = 1;
    // Characters, not bytes: UTF-8 continuation bytes take no room of their own.
    for (const unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        if (c == '\n' || (width + em > box.width() && width > 0.0f)) {
            widest = std::max(widest, width);
            width = 0.0f;
            ++lines;
            if (c == '\n') continue;
        }
        width += em;
    }
    widest = std::max(widest, width);
    const float height = static_cast<float>(lines - 1) * 1.17f * size_px + 0.95f * size_px;
    float x = box.min.x;
    if (align == fb::TextAlign::Center) x = box.center().x - widest * 0.5f;
    if (align == fb::TextAlign::Right) x = box.max.x - widest;
    const float y = box.center().y - height * 0.5f;
    return {{x, y}, {x + widest, y + height}};
}

class Overlaps : public Layout {
  protected:
    void hide_all() {
        for (int i = 0; i < panels().PanelsList.count(); ++i)
            panels().PanelsList[i]->set_active(false);
        pause_panel().set_active(false);
    }
    fb::SceneObject& pause_panel() { return *engine().find_component<PauseMenu>()->PausedPanel; }

    void collect(const fb::SceneObject& o, const fb::Canvas& canvas, std::vector<Box>& out) {
        if (!o.active_in_hierarchy()) return;
        auto rect = o.get_component<fb::UiRect>();
        if (rect && (o.get_component<fb::Button>() || o.get_component<VirtualJoystick>())) {
            // Its caption and icons are its own.
            out.push_back({where(o), &o, rect->window_rect()});
            return;
        }
        if (auto t = o.get_component<fb::Text>(); rect && t && !t->text().empty())
            out.push_back({where(o) + " \"" + t->text() + "\"", &o,
                           ink(t->text(), t->font_size() * canvas.scale_factor(), t->bold(),
                               t->align(), rect->window_rect())});
        // Pictures, and plain shapes (bars, cards) that something may lie wholly on.
        if (auto image = o.get_component<fb::Image>(); rect && image && image->color().a > 0)
            out.push_back({where(o), &o, rect->window_rect(), !image->picture()});
        for (const fb::SceneObject* child : o.children()) collect(*child, canvas, out);
    }

    static fb::UiRect& child(const fb::SceneObject& o, const std::string& name) {
        for (const fb::SceneObject* c : o.children())
            if (c->name() == name) return *c->get_component<fb::UiRect>();
        throw std::runtime_error("no " + name + " under " + o.name());
    }

    static bool inside(const fb::SceneObject* o, const fb::SceneObject* ancestor) {
        for (; o; o = o->parent_ptr())
            if (o == ancestor) return true;
        return false;
    }

    // Lays the active panels out at this size and expects no two elements to overlap
    // (an element and what it holds excepted).
    void expect_clear(const std::string& shown) {
        SCOPED_TRACE(shown);
        frames(1);
        const fb::Canvas& canvas = *engine().find_component<fb::Canvas>();
        std::vector<Box> boxes;
        collect(canvas.object(), canvas, boxes);
        const fb::PixelRect fps = Fps::kLabelRect;
        const float k = fb::Screen::pixel_ratio();
        const fb::OverlayStyle& style = fb::Overlay::style();
        boxes.push_back(
            {"the frame-rate label", nullptr,
             ink("FPS :60", style.size_px * k, style.bold, style.align,
                 {{fps.x * k, fps.y * k}, {(fps.x + fps.width) * k, (fps.y + fps.height) * k}})});
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (inside(a.object, b.object) || inside(b.object, a.object)) continue;
                // The first hint's hand points at the joystick's knob.
                if (a.what.find("Tutorial0/Hand") != std::string::npos ||
                    b.what.find("Tutorial0/Hand") != std::string::npos)
                    continue;
                const bool overlap = a.r.min.x < b.r.max.x && b.r.min.x < a.r.max.x &&
                                     a.r.min.y < b.r.max.y && b.r.min.y < a.r.max.y;
                const auto on = [](const Box& back, const Box& front) {
                    return back.background && front.r.min.x >= back.r.min.x &&
                           front.r.min.y >= back.r.min.y && front.r.max.x <= back.r.max.x &&
                           front.r.max.y <= back.r.max.y;
                };
                if (on(a, b) || on(b, a)) continue;
                EXPECT_FALSE(overlap)
                    << a.what << " (" << a.r.min.x << "," << a.r.min.y << " - " << a.r.max.x << ","
                    << a.r.max.y << ") and " << b.what << " (" << b.r.min.x << "," << b.r.min.y
                    << " - " << b.r.max.x << "," << b.r.max.y << ")";
            }
    }
};

TEST_F(Overlaps, NothingShownTogetherCoversAnythingElseAtPhoneAndDesktopSizes) {
    const std::pair<glm::vec2, float> sizes[] = {
        {{720, 1280}, 2.0f},  {{1170, 2532}, 3.0f}, {{1280, 720}, 1.0f}, {{2532, 1170}, 3.0f},
        {{1920, 1080}, 1.0f}, {{2400, 1080}, 2.5f}, {{1024, 768}, 1.0f}, {{768, 1024}, 1.0f}};
    // Counters as large as they get.
    store->set(keys::Coins, 99999);
    start(3);
    auto& settings = *engine().find_component<SettingsAnim>();
    for (const auto& [px, ratio] : sizes) {
        SCOPED_TRACE(std::to_string(px.x) + "x" + std::to_string(px.y));
        fb::Screen::set_window_size(px, ratio);

        // The main menu, then with the settings panel slid in over it.
        hide_all();
        panel(Panel::MainMenu).set_active(true);
        expect_clear("main menu");
        settings.SettingClick();
        seconds(0.6);
        expect_clear("main menu and settings");
        settings.SettingClick();
        seconds(0.6);

        // The game: the HUD and the joystick, with each hint card in turn.
        hide_all();
        panel(Panel::InGame).set_active(true);
        gm().Joystick->object().set_active(true);
        // The longest objective.
        gm().ObjectiveText->set_text("Catch Purple Fish");
        gm().ObjectiveFishCount_Text->set_text("12 / 12");
        for (const auto& card : gm().Tutorials) card->set_active(false);
        expect_clear("in game");
        for (const auto& card : gm().Tutorials) {
            card->set_active(true);
            expect_clear("in game with " + card->name());
            card->set_active(false);
        }
        // The first hint's hand points at the knob in either arrangement.
        const fb::FloatRect hand = child(*gm().Tutorials[0], "Hand").window_rect();
        const fb::FloatRect knob = child(gm().Joystick->object(), "Knob").window_rect();
        EXPECT_TRUE(knob.contains(hand.center()))
            << "hand at " << hand.center().x << "," << hand.center().y;

        // Each card on its own.
        for (const Panel p : {Panel::LevelComplete, Panel::Shop, Panel::RateUs, Panel::Privacy,
                              Panel::Revive, Panel::GameOver}) {
            hide_all();
            panel(p).set_active(true);
            if (p == Panel::Revive) {
                gm().NoThanksButton->set_active(true);
                gm().NoThanksText->set_active(true);
            }
            if (p == Panel::RateUs) panels().RateUsLater_Button->set_active(true);
            expect_clear(panel(p).name());
        }
        hide_all();
        pause_panel().set_active(true);
        expect_clear("paused");
    }
}

}  // namespace
}  // namespace game::test
