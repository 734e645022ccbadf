/*
 * Takes a snapshot of the running game as one JSON object, reading the engine, the store, the ad
 * service and the game's singletons. The parts that depend on scene objects are each built inside
 * a guard that turns an exception into null, so a dump can be made in either scene. Static game
 * values have no object that could be missing, so they are tied to the existence of the game
 * manager instead. Nothing is kept between calls: each dump reads the state afresh.
 */
#include "app/scenario/dump.h"

#include "app/game_app.h"
#include "game/feel/effects.h"
#include "game/meta/ads_manager.h"
#include "game/meta/fish_shop.h"
#include "game/meta/shop_tile_tag.h"
#include "game/player/camera_bounds.h"
#include "game/player/player_controller.h"
#include "game/state/game_manager.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "game/state/revive.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fb::scenario {
namespace {

using nlohmann::json;

// A section whose objects are missing (another scene, a destroyed object) is null.
template <class F>
json section(F&& f) {
    // One throw makes the whole section null, including fields already read. A field that may fail
    // alone therefore gets a nested section of its own. Exceptions not derived from std::exception
    // pass through.
    try {
        return f();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Gives the indices of the active panels in PanelsList. With three panels of which the first and
// last are active, the result is [0, 2]. Empty entries are skipped without shifting the later
// indices.
json panels() {
    auto& pm = game::PanelsManager::Instance.checked();
    json out = json::array();
    for (int i = 0; i < pm.PanelsList.count(); ++i) {
        SceneObject* p = pm.PanelsList[i].get();
        if (p && p->active_self()) out.push_back(i);
    }
    return out;
}

json player() {
    auto& gm = game::GameManager::Instance.checked();
    SceneObject& fish = gm.player_fish();
    auto pc = fish.get_component<game::PlayerController>();
    glm::vec3 p = fish.position();
    // The JSON library reads a braced list of pairs that each start with a string as an object,
    // not as an array.
    return {{"active", fish.active_in_hierarchy()},
            {"x", p.x},
            {"y", p.y},
            {"scale", fish.local_scale().x},
            // The fish's length in world units, as drawn.
            {"size", game::fish_length(fish)},
            {"speed", pc ? json(pc->Speed) : json(nullptr)},
            {"stopped", pc ? json(pc->Stopped) : json(nullptr)},
            // Wholly on screen and off the HUD and the joystick.
            {"in_clear_view", section([] {
                 // Looked up in a nested section, so that a failure here leaves the position and
                 // size of the fish in the dump.
                 auto bounds = Engine::current().find_component<game::CameraBounds>();
                 return bounds ? json(bounds->fish_in_clear_view()) : json(nullptr);
             })}};
}

json fish() {
    auto& pool = game::ObjectPooler::Instance.checked();
    // Counts the active objects of both lists together; an object present in both would count
    // twice. Pooled objects are reported by number only and do not enter this count.
    int live = 0;
    auto count_live = [&](const List<Handle<SceneObject>>& list) {
        for (const auto& h : list)
            if (SceneObject* o = h.get(); o && o->active_in_hierarchy()) ++live;
    };
    count_live(pool.InGameFishes);
    count_live(pool.ObjectiveFish_List);
    return {{"in_game", pool.InGameFishes.count()},
            {"pooled", pool.PooledObjects.count()},
            {"objective_listed", pool.ObjectiveFish_List.count()},
            {"live", live}};
}

json boss() {
    auto& gm = game::GameManager::Instance.checked();
    SceneObject& c = gm.BossFishesContainer.checked();
    // Keeps the same keys when there is no boss, so a script can name x or y at any time and read
    // null. When the container has several children, the first one is reported.
    if (c.child_count() == 0) return {{"present", false}, {"x", nullptr}, {"y", nullptr}};
    glm::vec3 p = c.child_ref(0).position();
    return {{"present", true}, {"x", p.x}, {"y", p.y}};
}

json shop() {
    auto& gm = game::GameManager::Instance.checked();
    auto& fs = game::FishShop::Instance.checked();
    json fish = json::array();
    for (int i = 0; i < gm.PlayerFish_List.count(); ++i) {
        json row = json::object();
        // The lock and price lists may be shorter than the fish list, so each is bounds-checked on
        // its own. A row is still written for every fish, which keeps the row number equal to the
        // fish index.
        row["locked"] = i < gm.LockButtons_List.count() && gm.LockButtons_List[i]
                            ? json(gm.LockButtons_List[i]->active_self())
                            : json(nullptr);
        if (i < fs.Price_Bool_List.count()) {
            row["ads"] = fs.Price_Bool_List[i].Ads;
            row["price"] = fs.Price_Bool_List[i].price;
        } else {
            row["ads"] = nullptr;
            row["price"] = nullptr;
        }
        // What the tile shows: its price tag ("500", "video"; null once unlocked), in use.
        row["tag"] = nullptr;
        // Both tile fields start as null and stay so when the lock button, its parent or the tag
        // component is missing.
        row["in_use"] = nullptr;
        if (i < gm.LockButtons_List.count() && gm.LockButtons_List[i])
            if (SceneObject* tile = gm.LockButtons_List[i]->parent_ptr())
                if (auto tag = tile->get_component<game::ShopTileTag>()) {
                    if (tag->Price->active_in_hierarchy()) row["tag"] = tag->PriceText->text();
                    // Comes after the price on purpose: if both are visible, "video" replaces the
                    // price text. If neither is, the tag stays null.
                    if (tag->VideoBadge->active_in_hierarchy()) row["tag"] = "video";
                    row["in_use"] = tag->InUse->active_in_hierarchy();
                }
        fish.push_back(row);
    }
    // The selected and clicked indices are static, while the button, name and message come from
    // the shop object. The message is null while its text object is switched off, even if old text
    // is still in it.
    return {
        {"selected", game::GameManager::PlayerFishIndex},
        {"clicked", game::GameManager::Current_Click_Index},
        {"fish", fish},
        {"buy_button",
         {{"active", fs.BuyButton ? json(fs.BuyButton->active_self()) : json(nullptr)},
          {"text", fs.BuyButtonText ? json(fs.BuyButtonText->text()) : json(nullptr)}}},
        {"preview_name", fs.SelectedFishName ? json(fs.SelectedFishName->text()) : json(nullptr)},
        {"message", fs.MessageText && fs.MessageText->object().active_self()
                        ? json(fs.MessageText->text())
                        : json(nullptr)}};
}

}  // namespace

json make_dump(game::GameApp& app) {
    Engine& e = app.engine();
    json d;
    d["scene"] = e.active_scene_name();
    d["frame"] = e.clock().frame_count();
    d["time_scale"] = e.clock().time_scale();
    // What holds the frames ("" while they run: "ad_card", "paused", ...).
    d["frames_held"] = e.frame_gate().reasons();
    d["paused"] = e.frame_gate().held_by(HoldReason::Paused);
    // The static members read under this flag can be read in any scene and would otherwise show
    // values left from an earlier level.
    bool gameplay = game::GameManager::Instance != nullptr;
    d["level"] = section([&]() -> json { return game::GameManager::Instance->LevelNumber; });
    d["coins"] = gameplay ? json(game::GameManager::Coins) : json(nullptr);
    // Starts as an explicit object, because a default-made json value is null and an empty store
    // should appear as {}.
    json store = json::object();
    for (const auto& [k, v] : app.store().all()) store[k] = v;
    d["store"] = store;
    // False when the store's values last for this run only.
    d["persistent"] = app.store().persistent();
    d["render_scale"] = fb::Screen::render_scale();
    d["objective"] = section([&]() -> json {
        auto& gm = game::GameManager::Instance.checked();
        return {{"name", game::GameManager::ObjectiveFish_Name},
                {"count", game::GameManager::ObjectiveFishCount},
                {"eaten", game::GameManager::Eaten_ObjectiveFishCount},
                {"label", gm.ObjectiveFishCount_Text->text()},
                {"fill", gm.ObjectiveFillAmount->fill_amount()}};
    });
    d["panels"] = section(panels);
    d["player"] = section(player);
    d["stamina"] =
        section([&]() -> json { return game::GameManager::Instance->StaminaBar->fill_amount(); });
    // The half width follows from the half height and the window's shape: a half height of 5 in a
    // 1600 by 900 window gives 5 * 1600 / 900, about 8.9. Both are measured from the camera's
    // centre, so the view spans x minus half_width to x plus half_width.
    d["camera"] = section([&]() -> json {
        auto cam = fb::Camera::main();
        if (!cam) return nullptr;
        const glm::vec3 p = cam->object().position();
        const glm::vec2 w = Screen::window_size();
        return {{"x", p.x},
                {"y", p.y},
                {"half_width", cam->half_height() * w.x / w.y},
                {"half_height", cam->half_height()}};
    });
    d["fish"] = section(fish);
    d["boss"] = section(boss);
    d["powerups"] =
        section([&]() -> json { return game::GameManager::Instance->PowerUpsList.count(); });
    d["bacteria"] =
        section([&]() -> json { return game::GameManager::Instance->Bacteria_List.count(); });
    // One boolean per card in list order, so a card keeps its place whether or not it is shown.
    d["tutorial_cards"] = section([&]() -> json {
        json cards = json::array();
        for (const auto& c : game::GameManager::Instance->Tutorials)
            cards.push_back(c->active_self());
        return cards;
    });
    d["revive"] = section([&]() -> json {
        auto& r = game::Revive::Instance.checked();
        return {{"time_remaining", r.TimeRemaining}, {"label", r.ReviveCountdown->text()}};
    });
    // Null covers two cases: no cause recorded yet, and no revive object in the scene.
    d["death_cause"] = section([&]() -> json {
        const game::DeathCause cause = game::Revive::Instance.checked().death_cause;
        return cause == game::DeathCause::None ? json(nullptr)
                                               : json(game::death_cause_text(cause));
    });
    d["game_over"] = gameplay ? json(game::GameManager::GameOver) : json(nullptr);
    d["is_playing"] = gameplay ? json(game::GameManager::isPlaying) : json(nullptr);
    // Null means there is no popup to ask about, while false means it exists but is hidden.
    d["consent_popup"] = section([&]() -> json {
        auto ads = game::AdsManager::Instance();
        SceneObject* popup = ads ? ads->adsConcentPopup.get() : nullptr;
        if (!popup) return nullptr;
        return popup->active_in_hierarchy();
    });
    const auto& card = app.ads().card();
    d["ad"] = {{"showing", card.has_value()},
               {"format", card ? json(to_string(card->format)) : json(nullptr)}};
    // The mute flag has its own section because it needs the game manager; the listener volume is
    // reported without one.
    d["audio"] = {{"listener_volume", Audio::listener_volume()},
                  {"music_muted", section([&]() -> json {
                       return game::GameManager::Instance->BgSound->mute();
                   })}};
    d["shop"] = section(shop);
    // The effects of play: live particles and pop-ups, and everything made since the scene
    // loaded (particles, pop-ups and flying coins).
    d["effects"] = section([&]() -> json {
        const game::Effects& fx = game::Effects::Instance.checked();
        return {{"particles", fx.live_particles()},
                {"popups", fx.live_popups()},
                {"total", fx.total()}};
    });
    return d;
}

}  // namespace fb::scenario
