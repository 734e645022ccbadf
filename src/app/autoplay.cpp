/*
 * Drives the game through the pointer event queue rather than by calling game code. steer() first
 * tries the consent and menu taps, then either lets go of the joystick or asks desired_direction()
 * for a unit vector in the world plane and turns it into a point on the stick. That vector is the
 * pull towards one target plus pushes from hazards and walls, worked out afresh on each call.
 * m_holding is the only member that changes between calls, and it decides whether the next event
 * is a press, a drag or a release.
 */
#include "app/autoplay.h"

#include <cmath>
#include <limits>

#include "app/buttons.h"
#include "app/game_app.h"
#include "game/meta/ads_manager.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace fb {
namespace {

using game::GameManager;

bool is_active(const Handle<SceneObject>& h) {
    SceneObject* o = h.get();
    // An object already marked for destruction can still be reachable through its handle, so it is
    // ruled out here as well.
    return o && o->active_in_hierarchy() && !o->is_destroy_pending();
}

glm::vec2 planar(const glm::vec3& v) {
    return {v.x, v.y};
}

// Nearest active object among `list` that passes `pred`; none when there is none.
template <class Pred>
SceneObject* nearest(const List<Handle<SceneObject>>& list, glm::vec2 from, Pred pred,
                     float& best) {
    // `best` is both the limit to beat and the result, so searches over several lists can share
    // it: a later call returns an object only if it is strictly nearer than everything found
    // before. With nothing nearer, `best` stays as it was and the result is null.
    SceneObject* found = nullptr;
    for (const auto& h : list) {
        if (!is_active(h) || !pred(*h)) continue;
        float d = glm::distance(planar(h->position()), from);
        if (d < best) {
            best = d;
            found = h.get();
        }
    }
    return found;
}

}  // namespace

bool AutoplayBot::level_complete() const {
    auto* pm = game::PanelsManager::Instance.get();
    return pm && pm->shown(game::Panel::LevelComplete);
}

bool AutoplayBot::level_over() const {
    if (level_complete()) return true;
    auto* pm = game::PanelsManager::Instance.get();
    // The revive offer counts as over too, so steer() lets go of the stick while it is up.
    return pm && (pm->shown(game::Panel::Revive) || pm->shown(game::Panel::GameOver));
}

bool consent_card_up() {
    const Handle<game::AdsManager> ads = game::AdsManager::Instance();
    SceneObject* card = ads ? ads->adsConcentPopup.get() : nullptr;
    return card && card->active_in_hierarchy();
}

bool AutoplayBot::answer_consent() {
    // Looked for only while the card is up: finding a button by its caption walks them all.
    return consent_card_up() && tap_button(m_app, "Accept");
}

bool AutoplayBot::press_play() {
    auto* pm = game::PanelsManager::Instance.get();
    if (!pm || !pm->shown(game::Panel::MainMenu) ||
        !pm->panel(game::Panel::MainMenu).active_in_hierarchy())
        return false;
    return tap_button(m_app, "Play");
}

glm::vec2 AutoplayBot::desired_direction(glm::vec2 p) const {
    // checked() is used without a null test because steer() has already returned if there is no
    // GameManager.
    GameManager& gm = GameManager::Instance.checked();
    auto& pool = game::ObjectPooler::Instance.checked();
    bool short_of_objective =
        GameManager::Eaten_ObjectiveFishCount < GameManager::ObjectiveFishCount;
    SceneObject* boss = gm.BossFishesContainer && gm.BossFishesContainer->child_count() > 0
                            ? &gm.BossFishesContainer->child_ref(0)
                            : nullptr;

    SceneObject* target = nullptr;
    float best = std::numeric_limits<float>::max();
    float stamina = gm.StaminaBar ? gm.StaminaBar->fill_amount() : 1.0f;
    // Below 35% stamina a power-up outranks every other goal, even the objective. If none is
    // active, `target` stays null and `best` stays at the maximum, so the searches below start
    // fresh.
    if (stamina < 0.35f) {
        target = nearest(
            gm.PowerUpsList, p, [](SceneObject& o) { return o.compare_tag("StaminaUp"); }, best);
    }
    if (!target && short_of_objective) {
        // Fish close to a boss that would kill are not worth the risk.
        auto objective = [boss](SceneObject& o) {
            if (o.name() != GameManager::ObjectiveFish_Name) return false;
            // The margin is measured from the boss to the fish, not to the player: a fish 4 units
            // from the boss is skipped however near the player it is. Without a boss every fish of
            // the right name passes.
            return !boss || glm::distance(planar(o.position()), planar(boss->position())) > 5.0f;
        };
        // The objective fish and the released pool, and every other fish of the same name
        // (the five unlisted ones) under the same parent.
        target = nearest(pool.ObjectiveFish_List, p, objective, best);
        // A hit here is strictly nearer than the one from ObjectiveFish_List, since both searches
        // share `best`, so it may replace the target without another comparison.
        if (SceneObject* t = nearest(pool.InGameFishes, p, objective, best)) target = t;
        if (!pool.ObjectiveFish_List.empty() && pool.ObjectiveFish_List[0]) {
            if (SceneObject* parent = pool.ObjectiveFish_List[0]->parent_ptr()) {
                for (SceneObject* o : parent->children()) {
                    if (!o->active_in_hierarchy() || !objective(*o)) continue;
                    float d = glm::distance(planar(o->position()), p);
                    if (d < best) {
                        best = d;
                        target = o;
                    }
                }
            }
        }
    }
    // While the objective is short and no suitable fish is found, the target stays null and the
    // bot drifts along the default direction below.
    if (!target && !short_of_objective) {
        if (boss) {
            target = boss;
        } else {
            target = nearest(
                pool.InGameFishes, p, [](SceneObject&) { return true; }, best);
        }
    }

    glm::vec2 dir{0.0f, 1.0f};
    if (target) {
        glm::vec2 to = planar(target->position()) - p;
        // Normalizing a vector of almost no length would divide by zero, so on top of the target
        // the upward default is kept.
        if (glm::length(to) > 1e-4f) dir = glm::normalize(to);
    }
    // Keep clear of bacteria, and of a boss that would kill.
    auto repel = [&](glm::vec2 from, float radius, float strength) {
        glm::vec2 away = p - from;
        float d = glm::length(away);
        // The push fades linearly from `strength` at the centre to nothing at `radius`. A
        // bacterium 1.1 away pushes with 2.5 * (1 - 1.1 / 2.2) = 1.25, which outweighs the
        // target's pull of 1, so the bot backs off. The boss's push equals that pull at 5.25
        // units: 4 * (1 - 5.25 / 7) = 1.
        if (d < radius && d > 1e-4f) dir += away / d * strength * (1.0f - d / radius);
    };
    for (const auto& b : gm.Bacteria_List)
        if (is_active(b)) repel(planar(b->position()), 2.2f, 2.5f);
    // The boss is big (its mouth reaches well past its centre) and chases: give it room.
    if (boss && short_of_objective) repel(planar(boss->position()), 7.0f, 4.0f);
    // Back from the walls of the sea.
    if (auto* pc = gm.player_fish().get_component<game::PlayerController>().get()) {
        float margin = 1.0f;
        // Each wall adds a full unit inwards once the fish is within the margin, enough to cancel
        // a target pull straight at it; in a corner two of these apply.
        if (p.x > pc->XPositionmax - margin) dir.x -= 1.0f;
        if (p.x < pc->XPositionmin + margin) dir.x += 1.0f;
        if (p.y > pc->YPositionmax - margin) dir.y -= 1.0f;
        if (p.y < pc->YPositionmin + margin) dir.y += 1.0f;
    }
    // Pull and pushes can cancel out: heading (1, 0) beside the right wall gives (0, 0). Going up
    // then avoids normalizing a zero vector.
    if (glm::length(dir) < 1e-4f) return {0.0f, 1.0f};
    return glm::normalize(dir);
}

void AutoplayBot::steer() {
    // At most one tap is queued per call, and a call that taps sends no joystick event.
    if (answer_consent() || press_play()) return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm || level_over()) {
        release();
        return;
    }
    SceneObject* fish = gm->PlayerFishContainer && gm->PlayerFishContainer->child_count() > 0
                            ? &gm->PlayerFishContainer->child_ref(0)
                            : nullptr;
    auto* stick = gm->Joystick.get();
    if (!fish || !stick || !stick->object().active_in_hierarchy() || !stick->bgImg) {
        release();
        return;
    }
    glm::vec2 dir = desired_direction(planar(fish->position()));
    auto rect = stick->bgImg->object().get_component<UiRect>();
    if (!rect) return;
    FloatRect r = rect->window_rect();
    // Window y grows downwards: a deflection up is a point above the centre.
    glm::vec2 point = r.center() + glm::vec2(dir.x, -dir.y) * (r.size() * 0.45f);
    // The first event of a hold must be a press; after that the pointer is only dragged, until
    // release() ends the hold.
    Input::push_pointer({m_holding ? PointerEvent::Kind::Drag : PointerEvent::Kind::Down, point});
    m_holding = true;
}

void AutoplayBot::release() {
    // Without a hold there is nothing to lift, so steer() can call this on every idle frame
    // without queuing stray releases.
    if (!m_holding) return;
    GameManager* gm = GameManager::Instance.get();
    glm::vec2 at{0.0f};
    if (gm && gm->Joystick && gm->Joystick->bgImg)
        if (auto rect = gm->Joystick->bgImg->object().get_component<UiRect>())
            at = rect->window_rect().center();
    // The release is sent even when the joystick is gone, then at (0, 0), so that a press is not
    // left without its end.
    Input::push_pointer({PointerEvent::Kind::Up, at});
    m_holding = false;
}

}  // namespace fb
