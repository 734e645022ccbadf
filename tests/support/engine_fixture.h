#pragma once
// The smallest engine a test needs: a fresh Engine with an in-memory store, a fixed seed,
// a log capture, and helpers to step frames and build objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"

namespace fb::test {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    Engine& engine() { return *m_engine; }
    PhysicsWorld& physics() { return *m_physics; }
    // Runs n headless frames (1/60 s each unless set_frame_time changed it).
    void frames(int n = 1) { m_engine->run_frames(n); }
    void set_frame_time(double seconds) { m_engine->set_headless_frame_time(seconds); }
    Handle<SceneObject> make(const std::string& name, const Handle<SceneObject>& parent = {}) {
        return m_engine->create_object(name, parent);
    }

    LogCapture log;
    std::unique_ptr<Store> store;

  private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PhysicsWorld> m_physics;
};

// A shared, ordered record of callbacks for lifecycle tests.
std::vector<std::string>& calls();

}  // namespace fb::test
