// The level build: its order, the objective, the fish population and its chunks, the boss
// levels, the player's side of the level (fish, power-ups, bacteria, labels) and the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "flow_fixture.h"
#include "game/art/art.h"
#include "game/art/fish_kinds.h"
#include "game/fish/enemy_fish_behaviour.h"
#include "game/fish/indicator_script.h"
#include "game/fish/patrol.h"
#include "game/meta/fish_shop.h"
#include "game/player/fish_polygon_collider.h"
#include "game/player/player_fish.h"
#include "platform/core/random.h"
#include "platform/render/sprite.h"
#include "platform/render/vector_art.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/world_text.h"

namespace game::test {
namespace {

// What the level build had done when the player fish was created.
struct AtPlayerSpawn {
    std::string objective_name;
    std::string objective_text;
    int objective_count = -1;
    int in_game = -1;
    int bosses = -1;
    bool chunks_repeat = false;
    int power_ups = -1;
    int bacteria = -1;
    bool power_ups_repeat = true;
};

class SpawnProbe : public fb::ComponentOf<SpawnProbe> {
  public:
    static constexpr std::string_view kTypeName = "SpawnProbe";
    static inline std::optional<AtPlayerSpawn> seen;

  protected:
    void on_create() override {
        GameManager& gm = *GameManager::Instance;
        seen = AtPlayerSpawn{GameManager::ObjectiveFish_Name,
                             gm.ObjectiveText->text(),
                             GameManager::ObjectiveFishCount,
                             ObjectPooler::Instance->InGameFishes.count(),
                             gm.BossFishesContainer->child_count(),
                             ObjectPooler::Instance->is_invoking("Show_FishChunk"),
                             gm.PowerUpsList.count(),
                             gm.Bacteria_List.count(),
                             gm.is_invoking("SpawnPowerUps")};
    }
};

std::string label_of(const fb::SceneObject& fish) {
    return fish.child_ref(1).child_ref(0).get_component<fb::WorldText>()->text();
}

// Fish copies in panel 1 named `name` that are not pool copies.
int objective_copies(FlowTest& t, const std::string& name) {
    const auto& pool = t.pooler().PooledObjects.items();
    int n = 0;
    for (const fb::SceneObject* child : t.panel(Panel::InGame).children()) {
        const bool pooled =
            std::any_of(pool.begin(), pool.end(), [&](const auto& h) { return h.get() == child; });
        if (!pooled && child->name() == name) ++n;
    }
    return n;
}

using LevelBuild = FlowTest;

TEST_F(LevelBuild, RunsItsStepsInOrderBeforeTheStartRouting) {
    SpawnProbe::seen.reset();
    store->set(keys::LevelNumber, 3);
    store->set(keys::Tutorial, 1);
    engine().load_scene_now(kGameplaySceneName);
    // The templates exist once the scene is built; the level is built at the first frame.
    for (const auto& fish : gm().PlayerFish_List) fish->add_component<SpawnProbe>();
    frames(1);

    ASSERT_TRUE(SpawnProbe::seen);
    const AtPlayerSpawn& at = *SpawnProbe::seen;
    // Population, boss, first chunk and the objective come before the player fish...
    EXPECT_EQ(at.in_game, 100);
    EXPECT_EQ(at.bosses, 1);
    EXPECT_TRUE(at.chunks_repeat);
    EXPECT_FALSE(at.objective_name.empty());
    EXPECT_EQ(at.objective_text, "Catch " + at.objective_name + " Fish");
    EXPECT_EQ(at.objective_count, pooler().ObjectiveFish_List.count());
    // ...and the power-ups, bacteria and their respawns after it.
    EXPECT_EQ(at.power_ups, 0);
    EXPECT_EQ(at.bacteria, 0);
    EXPECT_FALSE(at.power_ups_repeat);
    EXPECT_TRUE(gm().is_invoking("SpawnPowerUps"));
    EXPECT_TRUE(gm().is_invoking("SpawnBacteria"));
    EXPECT_EQ(log.count("STOPPED "), 1u);

    // Panel 1 holds the pool first, then the listed objective copies, then the five more.
    const auto& children = panel(Panel::InGame).children();
    const auto first_pool =
        std::find(children.begin(), children.end(), pooler().PooledObjects[0].get());
    ASSERT_NE(first_pool, children.end());
    const auto pool_end = first_pool + pooler().AmountToPool;
    EXPECT_EQ(*(pool_end - 1), pooler().PooledObjects[pooler().AmountToPool - 1].get());
    EXPECT_EQ(*pool_end, pooler().ObjectiveFish_List[0].get());
    EXPECT_EQ(children.end() - pool_end, GameManager::ObjectiveFishCount + 5);

    // The start step ends stopped and not over; the menu follows (nothing was playing).
    EXPECT_TRUE(controller().Stopped);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(panel(Panel::MainMenu).active_self());
}

TEST_F(LevelBuild, ObjectiveCountAndLabelInEveryMode) {
    // Normal levels under several seeds, and the tutorial level.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        fb::Random::seed(seed);
        start(1);
        const int n = GameManager::ObjectiveFishCount;
        EXPECT_GE(n, 5);
        EXPECT_LE(n, 19);
        EXPECT_EQ(gm().ObjectiveFishCount_Text->text(), "0 / " + std::to_string(n));
        EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 0);
        const std::string& name = GameManager::ObjectiveFish_Name;
        EXPECT_EQ(gm().ObjectiveText->text(), "Catch " + name + " Fish");
        EXPECT_EQ(objective_copies(*this, name), n + 5);
        for (const auto& fish : pooler().ObjectiveFish_List) EXPECT_EQ(fish->name(), name);
        EXPECT_EQ(label_of(player()), "0");
        // The objective bar keeps the scene's fill.
        EXPECT_EQ(gm().ObjectiveFillAmount->fill_amount(), 0.0f);
    }
    start(0, /*tutorial=*/true);
    EXPECT_EQ(GameManager::ObjectiveFishCount, 10);
    EXPECT_EQ(GameManager::ObjectiveFish_Name, art::kFishKinds[art::kTutorialKind].name);
    EXPECT_EQ(gm().ObjectiveFishCount_Text->text(), "0 / 10");
    // The tutorial makes its ten and no more.
    EXPECT_EQ(objective_copies(*this, GameManager::ObjectiveFish_Name), 10);
    // Tutorial mode pools the tutorial kind first: the first chunk is all objective fish.
    EXPECT_EQ(pooler().PooledObjects.count(), 2 * pooler().AmountToPool);
    for (const auto& fish : pooler().InGameFishes)
        EXPECT_EQ(fish->name(), GameManager::ObjectiveFish_Name);
}

// A fish kind is one row of art::kFishKinds (the recipe in docs/ARCHITECTURE.md): the scene
// makes every row's template, in the row's place, named and tagged as the row says, with both
// of its pictures registered and drawn.
TEST_F(LevelBuild, EveryFishKindRowHasATemplateAndItsPictures) {
    start(3);
    ASSERT_EQ(pooler().SmallFish_List.count(), art::kFishKindCount);
    for (int k = 0; k < art::kFishKindCount; ++k) {
        const art::FishKind& kind = art::kFishKinds[k];
        SCOPED_TRACE(std::string(kind.name));
        const fb::SceneObject& t = pooler().SmallFish_List[k].checked();
        EXPECT_EQ(t.name(), kind.name);
        EXPECT_TRUE(t.compare_tag(kind.tag));
        for (const bool second : {false, true}) {
            const fb::PictureRef picture =
                fb::PictureLibrary::shared().find(art::fish_picture(k, second));
            ASSERT_TRUE(picture);
            EXPECT_FALSE(picture->mesh().indices.empty());
        }
    }
}

TEST_F(LevelBuild, FishAreFittedAsTheirKindRequires) {
    start(3);
    const auto is_fitted = [](const fb::SceneObject& f) {
        return f.get_component<Patrol>() && f.get_component<EnemyFishBehaviour>() &&
               f.child_ref(0).get_component<FishPolygonCollider>() &&
               f.get_component<fb::CircleCollider>()->is_trigger();
    };
    std::set<std::string, std::less<>> kinds;
    for (const art::FishKind& kind : art::kFishKinds) kinds.emplace(kind.name);
    for (const auto& fish : pooler().PooledObjects) {
        EXPECT_TRUE(is_fitted(*fish));
        EXPECT_TRUE(kinds.count(fish->name()));
        EXPECT_EQ(fish->parent().get(), &panel(Panel::InGame));
    }
    // Unreleased copies wait inactive; released ones are active (in a hidden panel).
    EXPECT_TRUE(pooler().PooledObjects[99]->active_self());
    EXPECT_FALSE(pooler().PooledObjects[100]->active_self());
    for (const auto& fish : pooler().ObjectiveFish_List) {
        EXPECT_TRUE(is_fitted(*fish));
        const glm::vec3 p = fish->position();
        EXPECT_GE(p.x, -10.0f);
        EXPECT_LE(p.x, 10.0f);
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_GE(p.y, -10.0f);
        EXPECT_LE(p.y, 9.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    fb::SceneObject& boss = gm().BossFishesContainer->child_ref(0);
    EXPECT_TRUE(is_fitted(boss));
    EXPECT_EQ(boss.tag(), "Boss");
    EXPECT_EQ(boss.position(), glm::vec3(-10.0f, -10.0f, 0.0f));
    EXPECT_EQ(boss.local_scale(), glm::vec3(0.2f));
    EXPECT_TRUE(boss.name() == art::kBossNames[0] || boss.name() == art::kBossNames[1]);
}

TEST_F(LevelBuild, ChunksTopThePlayUpToAHundredUntilThePoolRunsOut) {
    start(1);  // 120 copies of one kind, 100 released by the build
    ObjectPooler& p = pooler();
    ASSERT_EQ(p.AmountToPool, 120);
    ASSERT_EQ(p.InGameFishes.count(), 100);
    ASSERT_EQ(ObjectPooler::FishIndexCount, 100);
    const auto drop = [&](int n) {
        for (int i = 0; i < n; ++i) p.InGameFishes.remove_at(0);
    };

    drop(10);  // 90 in play: no chunk
    p.Show_FishChunk();
    EXPECT_EQ(p.InGameFishes.count(), 90);
    EXPECT_EQ(ObjectPooler::FishIndexCount, 100);

    drop(1);  // 89: eleven more, the next ones of the pool, in order
    p.Show_FishChunk();
    EXPECT_EQ(p.InGameFishes.count(), 100);
    EXPECT_EQ(ObjectPooler::FishIndexCount, 111);
    EXPECT_EQ(p.InGameFishes[99], p.PooledObjects[110]);
    EXPECT_TRUE(p.PooledObjects[110]->active_self());
    EXPECT_FALSE(p.PooledObjects[111]->active_self());

    // The repeating chunk, every 10 s: 20 short, but only 9 copies are left.
    drop(20);
    seconds(10.1);
    EXPECT_EQ(p.InGameFishes.count(), 89);
    EXPECT_EQ(ObjectPooler::FishIndexCount, 120);
    drop(5);
    seconds(10.0);
    EXPECT_EQ(p.InGameFishes.count(), 84);
    EXPECT_EQ(ObjectPooler::FishIndexCount, 120);
}

TEST_F(LevelBuild, BossAndItsTutorialCardFromTheFourthLevelOn) {
    struct Case {
        int level;
        int boss_tutorial;
        bool boss;
        bool card;
    };
    for (const Case c :
         {Case{0, 0, false, false}, Case{1, 0, false, false}, Case{2, 0, false, false},
          Case{3, 0, true, true}, Case{3, 1, true, false}, Case{7, 0, true, true}}) {
        SCOPED_TRACE(c.level);
        store->set(keys::BossTutorial, c.boss_tutorial);
        start(c.level);
        EXPECT_EQ(gm().BossFishesContainer->child_count(), c.boss ? 1 : 0);
        EXPECT_EQ(gm().Tutorials[2]->active_self(), c.card);
        auto& pointer = *gm().TargetIndicator->get_component<IndicatorScript>();
        EXPECT_EQ(pointer.Pointer.get(), gm().TargetIndicator.get());
        if (c.boss) {
            fb::SceneObject& boss = gm().BossFishesContainer->child_ref(0);
            EXPECT_EQ(pointer.Target.get(), &boss);
            EXPECT_EQ(label_of(boss), std::to_string(GameManager::ObjectiveFishCount));
        } else {
            EXPECT_EQ(pointer.Target, nullptr);
        }
        EXPECT_EQ(label_of(player()), "0");
        // Every level has its power-ups and bacteria, boss or not.
        EXPECT_EQ(gm().PowerUpsList.count(), 2);
        EXPECT_EQ(gm().Bacteria_List.count(), 2);
    }
}

TEST_F(LevelBuild, PlayerFishIsSpawnedStoppedAtTheOriginWithItsJoystick) {
    store->set(keys::PlayerFishIndex, 3);
    start(1);
    ASSERT_EQ(gm().PlayerFishContainer->child_count(), 1);
    EXPECT_EQ(player().name(), art::kPlayableNames[3]);
    EXPECT_EQ(GameManager::PlayerFishIndex, 3);
    EXPECT_EQ(player().position(), glm::vec3(0.0f));
    EXPECT_EQ(player().local_scale(), glm::vec3(0.1f));
    EXPECT_TRUE(player().get_component<PlayerFish>());
    EXPECT_EQ(controller().joystick, gm().Joystick);
    EXPECT_EQ(controller().joystickImage, gm().joystickImage);
    EXPECT_TRUE(controller().Stopped);
    EXPECT_FALSE(first_child_collider_enabled());
}

TEST_F(LevelBuild, StoredFishIndexOutsideTheListSpawnsTheFirstFish) {
    for (int stored : {6, 99, -1}) {
        SCOPED_TRACE(stored);
        log.clear();
        store->set(keys::PlayerFishIndex, stored);
        start(1);
        EXPECT_EQ(player().name(), art::kPlayableNames[0]);
        EXPECT_EQ(GameManager::PlayerFishIndex, 0);
        EXPECT_TRUE(
            log.contains("PlayerFishIndex " + std::to_string(stored) +
                         " is not a playable fish (0 to 5); spawning fish 0 and storing 0"));
        EXPECT_EQ(store->get(keys::PlayerFishIndex), 0);
        // The shop, which reads the key after the spawn, previews the fish in play.
        EXPECT_EQ(FishShop::Instance->SelectedFishName->text(), art::kPlayableNames[0]);
    }
}

bool whole(float v) {
    return v == std::floor(v);
}

TEST_F(LevelBuild, PowerUpsAndBacteriaSpawnAndRespawnByTheirRule) {
    start(1);
    GameManager& g = gm();
    ASSERT_EQ(g.PowerUpsList.count(), 2);
    ASSERT_EQ(g.Bacteria_List.count(), 2);
    EXPECT_EQ(g.PowerUpsList[0]->tag(), "SpeedUp");
    EXPECT_EQ(g.PowerUpsList[1]->tag(), "StaminaUp");
    for (const auto& item : g.PowerUpsList) {
        EXPECT_EQ(item->parent(), g.PowerUps_Container);
        EXPECT_EQ(item->get_component<fb::SpriteRenderer>()->sorting_order(), 3);
        const glm::vec3 p = item->position();
        EXPECT_TRUE(whole(p.x) && whole(p.y));
        EXPECT_TRUE(p.x >= -10 && p.x <= 9 && p.y >= -10 && p.y <= 9) << p.x << "," << p.y;
    }
    // The first pair: red at -10..-3, green at 3..10 on both axes.
    const glm::vec3 red = g.Bacteria_List[0]->position();
    const glm::vec3 green = g.Bacteria_List[1]->position();
    EXPECT_EQ(g.Bacteria_List[0]->tag(), "Bacteria");
    EXPECT_EQ(g.Bacteria_List[1]->tag(), "Bacteria");
    EXPECT_TRUE(red.x >= -10 && red.x <= -3 && red.y >= -10 && red.y <= -3);
    EXPECT_TRUE(green.x >= 3 && green.x <= 10 && green.y >= 3 && green.y <= 10);
    EXPECT_TRUE(whole(red.x) && whole(red.y) && whole(green.x) && whole(green.y));

    // Power-ups: two or more listed, none added.
    g.SpawnPowerUps();
    EXPECT_EQ(g.PowerUpsList.count(), 2);
    // Bacteria repeat only when exactly one power-up is listed.
    g.SpawnBacteria();
    EXPECT_EQ(g.Bacteria_List.count(), 2);
    g.PowerUpsList.remove_at(0);
    g.SpawnBacteria();
    EXPECT_EQ(g.Bacteria_List.count(), 4);
    g.SpawnPowerUps();  // one listed: a new pair
    EXPECT_EQ(g.PowerUpsList.count(), 3);

    // The respawns fall due together, power-ups first, so the timed bacteria never find one.
    g.PowerUpsList.remove_at(0);
    g.PowerUpsList.remove_at(0);
    ASSERT_EQ(g.PowerUpsList.count(), 1);
    seconds(20.1);
    EXPECT_EQ(g.PowerUpsList.count(), 3);
    EXPECT_EQ(g.Bacteria_List.count(), 4);
    g.PowerUpsList.clear();
    seconds(20.0);
    EXPECT_EQ(g.PowerUpsList.count(), 2);
    EXPECT_EQ(g.Bacteria_List.count(), 4);
}

TEST_F(LevelBuild, BubblesComeTenAtATimeAtWholeSpots) {
    start(1);
    const int before = gm().BubbleContainer->child_count();
    gm().Spawn_Bubbles();
    ASSERT_EQ(gm().BubbleContainer->child_count(), before + 10);
    for (int i = before; i < before + 10; ++i) {
        const glm::vec3 p = gm().BubbleContainer->child_ref(i).position();
        EXPECT_TRUE(whole(p.x) && whole(p.y) && p.x >= -10 && p.x <= 9 && p.y >= -10 && p.y <= 9);
    }
}

TEST_F(LevelBuild, PowerUpEffectsOnThePlayerFish) {
    start(1);
    controller().Speed = 3.0f;
    gm().IncreaseSpeed();
    EXPECT_FLOAT_EQ(controller().Speed, 5.0f);
    gm().IncreaseSpeed();
    EXPECT_FLOAT_EQ(controller().Speed, 7.0f);
    gm().ResetSpeed();
    EXPECT_FLOAT_EQ(controller().Speed, 2.0f);
    gm().StaminaBar->set_fill_amount(0.3f);
    gm().StaminaUp();
    EXPECT_FLOAT_EQ(gm().StaminaBar->fill_amount(), 1.0f);
}

TEST_F(LevelBuild, PointerFloatsHalfAUnitAboveThePlayerFish) {
    start(1);
    // A stopped fish sits at its container's origin, so moving the container moves it.
    gm().PlayerFishContainer->set_position({3.0f, -2.0f, 0.0f});
    ASSERT_FALSE(gm().TargetIndicator->active_self());  // the main menu hides it...
    frames(1);
    EXPECT_EQ(player().position(), glm::vec3(3.0f, -2.0f, 0.0f));
    // ...and it is placed all the same.
    EXPECT_EQ(gm().TargetIndicator->position(), glm::vec3(3.0f, -1.5f, 0.0f));
}

}  // namespace
}  // namespace game::test
