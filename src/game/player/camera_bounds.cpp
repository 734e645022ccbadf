#include "game/player/camera_bounds.h"

#include <algorithm>

#include "game/player/camera_script.h"
#include "game/player/player_controller.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_rect.h"

namespace game {
namespace {

// Calls f with the window rectangle of every shown element of `elements`.
template <class F>
void each_shown_rect(const fb::List<fb::Handle<fb::SceneObject>>& elements, F&& f) {
    for (const auto& h : elements) {
        const fb::SceneObject* o = h.get();
        if (!o || !o->active_in_hierarchy()) continue;
        if (auto r = o->get_component<fb::UiRect>()) f(r->window_rect());
    }
}

// The range of camera positions that keeps [lo, hi] (fish positions, widened by the reach)
// inside a view reaching `below` under the camera and `above` over it.
void limits(float lo, float hi, float below, float above, float& min_out, float& max_out) {
    min_out = lo + below;
    max_out = hi - above;
    if (min_out > max_out) min_out = max_out = (min_out + max_out) * 0.5f;
}

}  // namespace

glm::vec4 CameraBounds::clear_view_px() const {
    const glm::vec2 w = fb::Screen::window_size();
    glm::vec4 clear{w.x * kSafeFraction, w.y * kSafeFraction, w.x * (1.0f - kSafeFraction),
                    w.y * (1.0f - kSafeFraction)};
    each_shown_rect(Top, [&](const fb::FloatRect& r) { clear.y = std::max(clear.y, r.max.y); });
    // A bottom element also keeps the fish beside it at the side wall it is near (the
    // joystick in its corner is tall: the fish at mid-height would reach it).
    each_shown_rect(Bottom, [&](const fb::FloatRect& r) {
        clear.w = std::min(clear.w, r.min.y);
        if (r.center().x < w.x * 0.5f) {
            clear.x = std::max(clear.x, r.max.x);
        } else {
            clear.z = std::min(clear.z, r.min.x);
        }
    });
    return clear;
}

bool CameraBounds::fish_in_clear_view() const {
    const fb::SceneObject& fish = PlayerController::instance.checked().object();
    const float reach = HalfLengthPerScale * fish.local_scale().x;
    const glm::vec3 p = fish.position();
    const glm::vec2 a = fb::world_to_window(p + glm::vec3(-reach, reach, 0.0f));
    const glm::vec2 b = fb::world_to_window(p + glm::vec3(reach, -reach, 0.0f));
    const glm::vec2 w = fb::Screen::window_size();
    if (a.x < w.x * kSafeFraction || a.y < w.y * kSafeFraction ||
        b.x > w.x * (1.0f - kSafeFraction) || b.y > w.y * (1.0f - kSafeFraction))
        return false;
    bool covered = false;
    auto overlaps = [&](const fb::FloatRect& r) {
        covered = covered || (a.x < r.max.x && b.x > r.min.x && a.y < r.max.y && b.y > r.min.y);
    };
    each_shown_rect(Top, overlaps);
    each_shown_rect(Bottom, overlaps);
    return !covered;
}

void CameraBounds::on_frame() {
    CameraScript& follow = Follow.checked();
    auto camera = object().get_component<fb::Camera>();
    const glm::vec2 w = fb::Screen::window_size();
    // Tall windows: the view keeps a useful width, the height follows.
    const float half_height = std::max(BaseHalfHeight, kMinHalfWidth * w.y / w.x);
    if (camera) camera->set_half_height(half_height);
    const float per_unit = w.y / (2.0f * half_height);  // window pixels per world unit
    const float half_width = w.x / (2.0f * per_unit);

    const PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    // The fish may stand a frame's swim past its rectangle (its clamp comes before its move),
    // and the camera, stepped before the fish, sees it a frame late: a little slack.
    constexpr float kSlack = 0.3f;
    const float reach =
        std::max(FishReach, HalfLengthPerScale * player->object().local_scale().x) + kSlack;
    const glm::vec4 clear = clear_view_px();
    // How far the clear view reaches from the camera's centre, in world units.
    const float left = half_width - clear.x / per_unit;
    const float right = clear.z / per_unit - half_width;
    const float up = half_height - clear.y / per_unit;
    const float down = clear.w / per_unit - half_height;
    limits(player->XPositionmin - reach, player->XPositionmax + reach, left, right,
           follow.XPositionmin, follow.XPositionmax);
    limits(player->YPositionmin - reach, player->YPositionmax + reach, down, up,
           follow.YPositionmin, follow.YPositionmax);
}

}  // namespace game
