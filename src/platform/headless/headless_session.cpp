/*
 * Builds a headless engine in dependency order, folder lock first, then log, store and engine, and
 * takes it down in reverse. In between, a committer registered with the engine flushes the store's
 * held writes as a pass ends.
 */
#include "platform/headless/headless_session.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/data_dir.h"

namespace fb {

// The store's writes of one pass go to the file together, at the end of the pass (store.h).
class HeadlessSession::StoreCommitter : public EngineSystem {
  public:
    explicit StoreCommitter(Store& store) : m_store(store) {}
    void pass_ended() override { m_store.commit(); }

  private:
    Store& m_store;
};

HeadlessSession::HeadlessSession(const HeadlessOptions& options) {
    // The negated test also refuses NaN, for which every ordered comparison is false; isfinite
    // refuses infinity.
    if (!(options.frame_time_s > 0.0) || !std::isfinite(options.frame_time_s)) {
        throw std::invalid_argument("the frame time must be a positive number of seconds");
    }
    m_lock = options.locked_dir ? options.locked_dir
                                : DataDirLock::acquire(resolve_data_dir(options.data_dir));
    m_data_dir = m_lock->dir();
    if (options.log_to_file) m_owns_log_file = Log::open_file(m_data_dir / "finbite.log");
    if (options.persistent_store) {
        m_store = Store::open(store_file(m_data_dir));
    } else {
        Log::warning("store: keeping values in memory: nothing will be saved in this run");
        m_store = Store::in_memory();
    }
    Random::seed(options.seed);
    m_engine = std::make_unique<Engine>();
    m_engine->set_store(m_store.get());
    m_store->hold_writes();
    m_committer = std::make_unique<StoreCommitter>(*m_store);
    m_engine->add_system(m_committer.get());
    m_engine->set_headless_frame_time(options.frame_time_s);
}

HeadlessSession::~HeadlessSession() {
    // The engine was given raw pointers to the committer and the store, so the committer is
    // unregistered first and the engine is destroyed before the store.
    m_engine->remove_system(m_committer.get());
    m_engine.reset();
    m_store.reset();
    if (m_owns_log_file) Log::close_file();
}

}  // namespace fb
