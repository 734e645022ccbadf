#pragma once
// A headless run of the engine: no window, a fixed real frame time (so runs repeat exactly
// under a seed), the data folder (locked) with its store and log file; the store's writes of a
// pass of the frame loop go to the file together at its end (store.h). Tests, tools and
// `finbite --headless` are built on it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/store.h"

namespace fb {

struct HeadlessOptions {
    std::optional<std::filesystem::path> data_dir;  // else FINBITE_DATA_DIR, XDG, HOME
    // A data folder the caller has locked already (it then names the folder, and data_dir is
    // not looked at): the program takes the lock before it opens a window.
    std::shared_ptr<DataDirLock> locked_dir;
    std::uint64_t seed = 1;
    double frame_time_s = 1.0 / 60.0;
    bool log_to_file = true;  // <data dir>/finbite.log
    // False keeps the store's values in memory for this run (the browser gave no storage);
    // one log line says so.
    bool persistent_store = true;
};

class HeadlessSession {
  public:
    // Locks the data folder for the session's life (data_dir_lock.h). Throws DataDirError when
    // no data folder can be had, DataDirInUse when another game holds it,
    // std::invalid_argument for a frame time that is not a positive number.
    explicit HeadlessSession(const HeadlessOptions& options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    Engine& engine() { return *m_engine; }
    Store& store() { return *m_store; }
    const std::filesystem::path& data_dir() const { return m_data_dir; }

    void run_frames(int count) { m_engine->run_frames(count); }

  private:
    class StoreCommitter;

    std::filesystem::path m_data_dir;
    std::shared_ptr<DataDirLock> m_lock;  // released after the store and the log file
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<StoreCommitter> m_committer;
    bool m_owns_log_file = false;
};

}  // namespace fb
