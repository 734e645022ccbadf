/*
 * Builds and tears down a test's engine, physics world and store, emptying the shared callback
 * record at both ends.
 */
#include "support/engine_fixture.h"

namespace fb::test {

EngineTest::EngineTest()
    : store(Store::in_memory()),
      m_engine(std::make_unique<Engine>()),
      m_physics(std::make_unique<PhysicsWorld>(*m_engine)) {
    Random::seed(12345);
    m_engine->set_store(store.get());
    calls().clear();
}

EngineTest::~EngineTest() {
    // The world was built on the engine, so it goes first.
    m_physics.reset();
    m_engine.reset();
    calls().clear();
}

std::vector<std::string>& calls() {
    static std::vector<std::string> record;
    return record;
}

}  // namespace fb::test
