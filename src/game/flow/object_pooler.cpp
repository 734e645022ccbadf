#include "game/state/object_pooler.h"

#include <glm/glm.hpp>
#include "game/state/class_wide.h"

#include "game/fish/enemy_fish_behaviour.h"
#include "game/fish/fish_scales.h"
#include "game/fish/patrol.h"
#include "game/player/fish_polygon_collider.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/panels_manager.h"
#include "game/state/prefs.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

namespace game {

namespace {

enum class CopyKind { Pool, Listed, Unlisted, Boss };

bool tutorial_mode() {
    return prefs::GetInt(keys::Tutorial, 0) == 0;
}

}  // namespace

void ObjectPooler::declare_operations(fb::OperationTable& ops) {
    ops.add("ObjectPool", &ObjectPooler::ObjectPool);
    ops.add("ObjectiveFishes", &ObjectPooler::ObjectiveFishes);
    ops.add("SpawnBossFish", &ObjectPooler::SpawnBossFish);
    ops.add("Show_FishChunk", &ObjectPooler::Show_FishChunk);
}

const ClassWideReset kObjectPoolerReset(&ObjectPooler::reset_class_wide);

void ObjectPooler::reset_class_wide() {
    FishIndexCount = 0;
}

void ObjectPooler::on_create() {
    Instance = handle();
}

// The release counter must be back at 0 before GameManager's start builds the level.
void ObjectPooler::on_start() {
    FishIndexCount = 0;
}

namespace {

// Creates one fish from a template and fits it with the wander, flee and eating components.
void fit_copy(ObjectPooler& pooler, const fb::Handle<fb::SceneObject>& original, CopyKind kind) {
    const bool boss = kind == CopyKind::Boss;
    fb::Handle<fb::SceneObject> parent =
        boss ? GameManager::Instance->BossFishesContainer
             : PanelsManager::Instance->PanelsList[panel_index(Panel::InGame)];
    fb::Handle<fb::SceneObject> copy = pooler.engine().instantiate(original, parent);
    if (boss) {
        copy->set_position({-10.0f, -10.0f, 0.0f});
        copy->set_local_scale(glm::vec3(kBossScale));
        copy->set_tag("Boss");
    } else {
        const float x = fb::Random::range_float(-10.0f, 10.0f);
        const float y = static_cast<float>(fb::Random::range_int(-10, 10));
        copy->set_position({x, y, 0.0f});
    }
    // Pool copies wait inactive, so their components are created only at their release.
    if (kind == CopyKind::Pool) copy->set_active(false);
    copy->add_component<Patrol>();
    copy->add_component<EnemyFishBehaviour>();
    copy->child_ref(0).add_component<FishPolygonCollider>();
    copy->get_component<fb::CircleCollider>()->set_trigger(true);
    if (kind == CopyKind::Listed) pooler.ObjectiveFish_List.add(copy);
    copy->set_name(original->name());
    if (kind == CopyKind::Pool) pooler.PooledObjects.add(copy);
}

}  // namespace

void ObjectPooler::ObjectPool() {
    if (tutorial_mode()) {
        for (int i = 0; i < AmountToPool; ++i) fit_copy(*this, SmallFish_List[5], CopyKind::Pool);
    }
    const int kind = fb::Random::range_int(0, SmallFish_List.count());
    for (int i = 0; i < AmountToPool; ++i) fit_copy(*this, SmallFish_List[kind], CopyKind::Pool);
}

void ObjectPooler::ObjectiveFishes() {
    if (tutorial_mode()) {
        for (int i = 0; i < 10; ++i) fit_copy(*this, SmallFish_List[5], CopyKind::Listed);
        return;
    }
    const int kind = fb::Random::range_int(0, SmallFish_List.count());
    // After the n-th copy another follows while n is below a fresh draw from [5, 20): always
    // five, at most nineteen.
    for (int n = 0;;) {
        fit_copy(*this, SmallFish_List[kind], CopyKind::Listed);
        ++n;
        if (n >= fb::Random::range_int(5, 20)) break;
    }
    // Five more of the same kind, on no list: objective fish for the player all the same.
    for (int i = 0; i < 5; ++i) fit_copy(*this, SmallFish_List[kind], CopyKind::Unlisted);
}

void ObjectPooler::SpawnBossFish() {
    const int b = fb::Random::range_int(0, BossFish.count());
    fit_copy(*this, BossFish[b], CopyKind::Boss);
}

void ObjectPooler::Show_FishChunk() {
    if (InGameFishes.count() >= 90) return;
    while (InGameFishes.count() < 100) {
        if (FishIndexCount >= PooledObjects.count()) return;  // the pool is exhausted
        fb::Handle<fb::SceneObject> fish = PooledObjects[FishIndexCount];
        InGameFishes.add(fish);
        fish->set_active(true);
        ++FishIndexCount;
    }
}

}  // namespace game
