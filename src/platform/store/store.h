#pragma once
// The persistent store: 32-bit signed integers under case-sensitive text keys, kept in one
// SQLite file (normally <data dir>/store.db, see data_dir.h).
//
// Reads come from a cache filled when the store is opened, so reading a key every frame
// costs a map lookup. Every set() writes through: the value is committed to the file before
// set() returns, where it survives the end of the process however it comes (a kill, a
// crash); the sync to disk, which makes it survive a power cut too, follows on a thread of
// the store's own within milliseconds (the journal choice in store.cpp says why and how).
// A game's session holds its writes instead (hold_writes): the writes of one pass of the
// frame loop then go to the file together, in one transaction at the end of the pass.
//
// The store never takes the game down:
//   - A file that cannot be opened or is damaged (not a database, fails PRAGMA quick_check,
//     holds tables or rows this store did not write) is renamed to
//     "<name>.damaged-<UTC time>" (with "-2", "-3"... when that name is taken, so an earlier
//     moved-aside file is never replaced), one log line says so, and the store starts empty.
//   - When no file can be created there either (read-only folder, missing folder), the values
//     live in memory for this run; one log line says so.
//   - A write that fails at run time (disk full, file locked by another process for longer
//     than the lock budget below) logs one line per failed set(). The value stays
//     in the cache for this run and is written again with the next set() that succeeds, or
//     when the store is destroyed.
//
// Several processes may share one file (a tool, a test; two games do not, since a game holds
// its data folder locked, see data_dir_lock.h). SQLite's file locks
// keep the file whole; a brief lock held by the other process is waited for. Each process
// reads the file once, when it opens the store, and then works from its cache: it does not
// see values the other process writes later (they appear at its next open), and when both
// write the same key, the file keeps the later write. A set() writes only its own key (and
// any of this process's keys that failed to save earlier), so writes of different keys by
// different processes are all kept.
//
// Not thread-safe: use one Store from one thread (the game's main thread).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace fb {

class Store {
  public:
    // How long opening the file, or one set(), waits in all for a lock another process holds.
    // Our own transactions hold it for milliseconds (a second on a slow, busy disk), so a
    // longer wait means the other process is stuck or gone wrong. The game's main thread
    // stands still while it waits: 5 s is about the longest a player takes a frozen screen
    // for a pause rather than a hang (desktops offer to end a window that has stopped
    // answering for about as long). A write that still cannot go through is not lost: it
    // stays in the cache and is written with the next set() that succeeds (see above).
    static constexpr std::chrono::milliseconds kLockBudget{5000};

    // Opens the store kept in `file`, creating the file when it is missing. Never fails:
    // a damaged file is moved aside, and when no file can be used the store lives in memory
    // (see above). Two processes opening a damaged file at once move it aside only once.
    static std::unique_ptr<Store> open(const std::filesystem::path& file,
                                       std::chrono::milliseconds lock_budget = kLockBudget);
    // A store whose values last for this run only.
    static std::unique_ptr<Store> in_memory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The value under `key`, or `fallback` when the key was never written.
    std::int32_t get(std::string_view key, std::int32_t fallback = 0) const;
    // Replaces the value under `key`; in the file when this returns (unless the write failed,
    // which is logged; the value then lasts for this run, see above), or, while writes are
    // held, at the next commit().
    void set(std::string_view key, std::int32_t value);
    // From now on set() only marks its key; commit() writes every marked key in one
    // transaction (the session commits at the end of each pass of the frame loop, and the
    // destructor commits what is left).
    void hold_writes();
    // Writes every value set since the last commit, in one transaction; nothing when there
    // is none. A failure is logged in one line naming the values.
    void commit();
    // True when `key` was ever written.
    bool has(std::string_view key) const;
    // Every key with its value, sorted by key; for the debug dump.
    std::map<std::string, std::int32_t> all() const;

    // The file the values are saved to (absolute); empty when they live in memory only.
    const std::filesystem::path& file() const { return m_file; }
    // False when the values live in memory only.
    bool persistent() const { return m_db != nullptr; }
    // From now on the values live in memory only, the file left as it is: for a backend that
    // keeps the file somewhere else and can no longer (the browser's storage failing).
    void keep_in_memory();

    // Called (process-wide) after every write that reached the file. A backend whose files
    // live in memory until it copies them out (the browser's) uses it to schedule that copy.
    static void set_commit_listener(std::function<void()> listener);

    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using Values = std::map<std::string, std::int32_t, std::less<>>;

  private:
    class Checkpointer;

    Store(std::filesystem::path file, Db db, Statement upsert, Values values,
          std::chrono::milliseconds lock_budget, bool wal);

    // Commits m_unsaved; `what` names the values for the line logged on failure, `kept`
    // begins its second half ("the value is", "the values are").
    void write_unsaved(const std::string& what, const char* kept);
    // Writes every key in m_unsaved in one transaction, retrying while the file is locked.
    // Returns an empty text on success, else why it failed.
    std::string save_unsaved();

    std::filesystem::path m_file;
    std::chrono::milliseconds m_lock_budget;
    Db m_db;
    Statement m_upsert;  // declared after m_db: finalized before the database is closed
    Values m_values;
    std::set<std::string, std::less<>> m_unsaved;  // keys whose latest value is not on disk
    bool m_holding = false;                        // set() waits for commit()
    std::unique_ptr<Checkpointer> m_checkpointer;  // after m_db: stopped before it closes
};

}  // namespace fb
