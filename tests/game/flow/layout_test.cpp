// Every panel laid out at phone and desktop sizes, measured in points (window pixels / the
// display's pixel ratio) from the layout: no text below 11 pt, no tap target below 44 x 44 pt,
// every control inside the safe area (clear of the outer 3 % of each side).

#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.h"
#include "game/flow/pause_menu.h"
#include "game/flow/settings_anim.h"
#include "game/player/virtual_joystick.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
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

}  // namespace
}  // namespace game::test
