#pragma once
// ObjectPooler: creates every computer-controlled fish of a level when the level is built:
// the pool of ordinary fish released into play in chunks, the objective fish, and from level
// 3 on the boss; keeps the lists the objective and the eating rule read.
// Declared in state/, below the subsystems, so that each can read and call it and still depend
// only downward; the operations are in flow/object_pooler.cpp.

#include <cstdint>

#include "game/state/class_wide.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene_object.h"

namespace game {

class ObjectPooler : public fb::ComponentOf<ObjectPooler> {
  public:
    static constexpr std::string_view kTypeName = "ObjectPooler";
    static void declare_operations(fb::OperationTable& ops);
    // Starts first: its reset of FishIndexCount must come before the level build.
    int start_order() const override { return -30; }

    static inline ClassInstance<ObjectPooler> Instance;
    static inline std::int32_t FishIndexCount = 0;
    // Resets FishIndexCount (registered for reset_class_wide_state).
    static void reset_class_wide();

    fb::List<fb::Handle<fb::SceneObject>>
        SmallFish_List;                              // scene: templates; entry 5 tutorial kind
    fb::List<fb::Handle<fb::SceneObject>> BossFish;  // scene: templates
    std::int32_t AmountToPool = 0;                   // scene
    fb::List<fb::Handle<fb::SceneObject>> PooledObjects;
    fb::List<fb::Handle<fb::SceneObject>> ObjectiveFish_List;
    fb::List<fb::Handle<fb::SceneObject>> InGameFishes;

    void ObjectPool();
    void ObjectiveFishes();
    void SpawnBossFish();
    void Show_FishChunk();

  protected:
    void on_create() override;
    void on_start() override;
};

}  // namespace game
