#include "platform/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

std::function<void()>& commit_listener() {
    static std::function<void()> listener;
    return listener;
}

using SteadyClock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, at least 0.
int remaining_ms(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1'000'000'000));
}

// SQLite can report a lock without waiting (when waiting could deadlock): a short pause
// before the next attempt keeps such retries from spinning.
void pause_before_retry() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Marks a file as ours in the database header ("FBkv"), so another program's database that
// happens to lie at our path is recognised and moved aside rather than written into.
constexpr std::int32_t kApplicationId = 0x46426b76;

// Keys compare byte for byte (the default BINARY collation): "Coins" and "coins" differ.
// The CHECK keeps anything but a 32-bit integer out of the table.
constexpr const char* kCreateTable =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL"
    "  CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Journal choice. On the desktop: write-ahead logging (WAL) with synchronous=NORMAL. A commit
// appends its pages to store.db-wal with a plain write() and syncs nothing: once COMMIT
// returns, the transaction is in the kernel's hands and survives the death of the process
// (a kill, a crash) whatever the moment, and the file stays whole through a power cut too
// (the log is checksummed; a cut can only lose commits not yet synced). The syncs are done by
// a thread of the store's own right after each commit (see Checkpointer below), so the frame
// never waits for the disk, and a commit is safe from a power cut too milliseconds later.
// Where WAL cannot be had (a read-only folder, a file system without the shared memory it
// needs, the browser), the classic rollback journal with synchronous=EXTRA is used as before:
// FULL plus a sync of the folder once the journal is deleted, which is the commit there.
constexpr const char* kWalSetup =
    "PRAGMA synchronous = NORMAL;"
    "PRAGMA wal_autocheckpoint = 0;";
constexpr const char* kRollbackSetup =
    "PRAGMA journal_mode = DELETE;"
    "PRAGMA synchronous = EXTRA;";

enum class Outcome {
    ok,
    damaged,      // the file is not a usable store: move it aside
    unavailable,  // the file may be fine but cannot be used now (locked, out of memory)
};

struct Opened {
    Outcome outcome = Outcome::ok;
    bool locked = false;  // unavailable because another process held its lock too long
    bool wal = false;     // in write-ahead logging: checkpoints are the store's own
    std::string reason;   // why it is not ok
    Store::Db db;
    Store::Statement upsert;
    Store::Values values;
};

Opened failure(Outcome outcome, std::string reason) {
    Opened o;
    o.outcome = outcome;
    o.reason = std::move(reason);
    return o;
}

bool is_lock_error(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// A file error means the file is bad; lock, permission and memory trouble mean nothing about
// the file.
Outcome outcome_of(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return Outcome::unavailable;
        default:
            return Outcome::damaged;
    }
}

std::string error_text(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (is_lock_error(rc)) text += ": another process kept the store file locked";
    return text;
}

Store::Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Store::Statement(raw);
}

// Runs a statement that returns one text column and collects the rows.
int text_rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    int rc = SQLITE_OK;
    Store::Statement st = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st.get(), 0);
        rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Empty text when the schema is exactly ours, else what is wrong with it.
std::string schema_problem(sqlite3* db, int& rc) {
    std::vector<std::string> objects;
    rc = text_rows(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", objects);
    if (rc != SQLITE_OK) return {};
    if (objects != std::vector<std::string>{"table kv"}) {
        std::string found;
        for (const std::string& o : objects) found += (found.empty() ? "" : ", ") + o;
        return "unexpected schema: " + found;
    }
    std::vector<std::string> id;
    rc = text_rows(db, "PRAGMA application_id", id);
    if (rc != SQLITE_OK) return {};
    if (id.size() != 1 || id[0] != std::to_string(kApplicationId)) {
        return "the database was not written by this store";
    }
    std::vector<std::string> columns;
    rc = text_rows(db,
                   "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk"
                   " FROM pragma_table_info('kv') ORDER BY cid",
                   columns);
    if (rc != SQLITE_OK) return {};
    if (columns != std::vector<std::string>{"key TEXT 1 1", "value INTEGER 1 0"}) {
        return "unexpected columns in table kv";
    }
    return {};
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int create_schema(sqlite3* db) {
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    // Another process may have created it while this one waited for the lock.
    std::vector<std::string> tables;
    rc = text_rows(db, "SELECT name FROM sqlite_schema", tables);
    if (rc == SQLITE_OK && tables.empty()) {
        rc = exec(db, kCreateTable);
        const std::string set_id = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if (rc == SQLITE_OK) rc = exec(db, set_id.c_str());
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
    return rc;
}

// Opens `file`, checks it and loads every value. The file is created when missing.
Opened try_open(const fs::path& file, int busy_ms) {
    // A new store file is its user's alone whatever the umask; SQLite gives its journal the
    // same mode. An existing file keeps its mode.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0) {
        ::fchmod(created, 0600);
        ::close(created);
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Store::Db db(raw);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), "cannot open: " + error_text(raw, rc));
    sqlite3_busy_timeout(db.get(), busy_ms);

    // quick_check also reads the header, so a file that is not a database fails here.
    std::vector<std::string> check;
    rc = text_rows(db.get(), "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        Opened o = failure(outcome_of(rc), error_text(db.get(), rc));
        o.locked = is_lock_error(rc);
        return o;
    }
    if (check != std::vector<std::string>{"ok"}) {
        return failure(Outcome::damaged,
                       "integrity check failed: " + (check.empty() ? "no result" : check[0]));
    }

    // For the table's creation below; the journal is chosen once the file is known to be ours
    // (choosing it changes the file).
    rc = exec(db.get(), "PRAGMA synchronous = EXTRA");
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));

    std::vector<std::string> objects;
    rc = text_rows(db.get(), "SELECT name FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));
    if (objects.empty()) {
        rc = create_schema(db.get());
        // A new file that cannot be set up (read-only) is no reason to move anything aside.
        if (rc != SQLITE_OK) {
            return failure(Outcome::unavailable,
                           "cannot create the table: " + error_text(db.get(), rc));
        }
    }
    std::string problem = schema_problem(db.get(), rc);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));
    if (!problem.empty()) return failure(Outcome::damaged, problem);

    bool wal = false;
#ifndef __EMSCRIPTEN__
    // Answered with the mode the file is in afterwards; a file that cannot change its mode
    // (read-only) keeps the rollback journal.
    std::vector<std::string> mode;
    wal = text_rows(db.get(), "PRAGMA journal_mode = WAL", mode) == SQLITE_OK &&
          mode == std::vector<std::string>{"wal"};
#endif
    rc = exec(db.get(), wal ? kWalSetup : kRollbackSetup);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));

    Opened opened;
    Store::Statement select = prepare(db.get(), "SELECT key, value FROM kv", rc);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT ||
            sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            return failure(Outcome::damaged, "a row holds something other than text and integer");
        }
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return failure(Outcome::damaged, "a value lies outside the 32-bit range");
        }
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const int size = sqlite3_column_bytes(row, 0);
        opened.values.emplace(std::string(key, static_cast<std::size_t>(size)),
                              static_cast<std::int32_t>(value));
    }
    if (rc != SQLITE_DONE) return failure(outcome_of(rc), error_text(db.get(), rc));
    select.reset();

    opened.upsert = prepare(db.get(), kUpsert, rc);
    if (rc != SQLITE_OK) return failure(outcome_of(rc), error_text(db.get(), rc));
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        Log::warning("store: " + file.string() +
                     " can only be read; changes will last for this run only");
    }
    opened.db = std::move(db);
    opened.wal = wal;
    return opened;
}

// Holds an exclusive lock on the store's folder while a process opens, checks and perhaps
// replaces the file, so that two processes starting together on a damaged file do not both
// move it aside (the second would move away the first one's fresh store). Only opening takes
// this lock; reads and writes rely on SQLite's own locks. Best effort: when the folder cannot
// be locked within a few seconds, opening goes on without it.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder) {
        m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() > give_up) {
                close_fd();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FolderLock() { close_fd(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    void close_fd() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
        m_fd = -1;
    }
    int m_fd = -1;
};

std::string utc_stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int rename_no_replace(const fs::path& from, const fs::path& to) {
#ifndef __EMSCRIPTEN__  // the browser's C library has no renameat2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The file system cannot do it atomically; the folder lock keeps our own processes apart.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `file` and any journal SQLite left beside it to a new "<name>.damaged-<time>" name.
// Returns the new path, or nullopt with `error` set.
std::optional<fs::path> move_aside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".damaged-" + utc_stamp();
    for (int n = 1; n <= 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        int err = rename_no_replace(file, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            error = std::strerror(err);
            return std::nullopt;
        }
        // A journal left next to the fresh file would be played back into it.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const fs::path side = file.string() + suffix;
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(side, ec))) continue;
            if (rename_no_replace(side, target.string() + suffix) != 0) fs::remove(side, ec);
        }
        return target;
    }
    error = "too many moved-aside files with this name";
    return std::nullopt;
}

// Why an existing `path` must not be opened as the store, or an empty text. Only a regular
// file is opened: a FIFO would block the start and a device could feed endless bytes. A file
// this user may not read (left owned by another user, say) belongs to someone else to fix:
// it is reported, never taken for damage, and so is a symbolic link to nothing. Sets `folder`
// when a folder stands in its place.
std::string cannot_open_reason(const fs::path& path, bool& folder) {
    folder = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A link that points nowhere: opening it would create the store wherever it points.
        struct stat link {};
        if (errno == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return "it is a symbolic link to a file that does not exist";
        if (errno == ENOENT || errno == ENOTDIR) return {};
        if (errno == EACCES || errno == EPERM) return "this user may not read it";
        return std::strerror(errno);
    }
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    ::close(fd);
    if (rc != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        folder = true;
    else if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    return {};
}

}  // namespace

// The store's syncs, on a thread of their own. After each commit the game's thread wakes it,
// and it syncs the log (fdatasync through a descriptor of its own): from then on the commits
// survive a power cut, exactly as with synchronous=FULL, but the game never waits for it.
// Commits made while it syncs are taken by the next sync. Every few hundred syncs it also
// copies the log back into the database (a passive checkpoint, with a connection
// of its own: SQLite lets each connection be used by one thread while another thread uses
// another; a passive checkpoint never waits for the game's connection nor makes it wait).
// The game's next commit then starts the log afresh, and SQLite syncs the log's new header
// there, on the game's thread: the one sync left on it, once per few hundred commits.
// Should a checkpoint fail (a full disk), the commits stay in the log, whole and readable, and
// the next one tries again; the last close checkpoints what is left and removes the log.
#ifndef __EMSCRIPTEN__
class Store::Checkpointer {
  public:
    explicit Checkpointer(const fs::path& file) : m_thread([this, file] { run(file); }) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void committed() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
        }
        m_wake.notify_one();
    }

  private:
    // Syncs between checkpoints: each follows at least one commit of a page or two, so the
    // log holds a few hundred to a thousand pages at most (SQLite's own default is 1000).
    static constexpr int kSyncsPerCheckpoint = 500;

    void run(const fs::path& file) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        Db db(raw);
        // A connection learns that the file is in WAL mode when it first reads it; until then
        // a checkpoint does nothing.
        if (rc == SQLITE_OK) rc = exec(db.get(), "SELECT count(*) FROM sqlite_schema");
        const std::string log = file.string() + "-wal";
        int fd = -1;
        int syncs = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop) break;
            m_pending = false;
            lock.unlock();
            if (fd < 0) fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0 && ::fdatasync(fd) == 0 && ++syncs >= kSyncsPerCheckpoint &&
                rc == SQLITE_OK) {
                syncs = 0;
                sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr);
            }
            lock.lock();
        }
        if (fd >= 0) ::close(fd);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_pending = false;
    std::thread m_thread;  // last: starts once the rest is set up
};
#else
// The browser's store keeps the rollback journal (no shared memory there for the log).
class Store::Checkpointer {
  public:
    void committed() {}
};
#endif

void Store::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void Store::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Store::Store(fs::path file, Db db, Statement upsert, Values values,
             std::chrono::milliseconds lock_budget, bool wal)
    : m_file(std::move(file)),
      m_lock_budget(lock_budget),
      m_db(std::move(db)),
      m_upsert(std::move(upsert)),
      m_values(std::move(values)) {
#ifndef __EMSCRIPTEN__
    if (wal) m_checkpointer = std::make_unique<Checkpointer>(m_file);
#else
    (void)wal;
#endif
}

Store::~Store() {
    if (!m_db || m_unsaved.empty()) return;
    try {
        const std::size_t count = m_unsaved.size();
        std::string error = save_unsaved();
        if (!error.empty()) {
            Log::warning("store: " + std::to_string(count) + " value(s) never reached " +
                         m_file.string() + " (" + error + ")");
        }
    } catch (...) {
        // Nothing left to do for them; a destructor must not throw.
    }
}

void Store::set_commit_listener(std::function<void()> listener) {
    commit_listener() = std::move(listener);
}

std::unique_ptr<Store> Store::in_memory() {
    return std::unique_ptr<Store>(new Store({}, nullptr, nullptr, {}, kLockBudget, false));
}

std::unique_ptr<Store> Store::open(const fs::path& file, std::chrono::milliseconds lock_budget) {
    auto in_memory_because = [&](const std::string& why) {
        Log::warning("store: " + why +
                     "; keeping values in memory: nothing will be saved in this run");
        return in_memory();
    };
    try {
        // An absolute path also keeps SQLite from reading a name like "file:x" as a URI.
        const fs::path path = fs::absolute(file);
        auto make = [&](Opened& o) {
            return std::unique_ptr<Store>(new Store(path, std::move(o.db), std::move(o.upsert),
                                                    std::move(o.values), lock_budget, o.wal));
        };
        const auto deadline = SteadyClock::now() + lock_budget;
        FolderLock lock(path.parent_path());
        bool folder = false;
        if (std::string why = cannot_open_reason(path, folder); !why.empty()) {
            return in_memory_because("cannot use " + path.string() + " (" + why +
                                     "); the file is left as it was");
        }
        Opened first;
        if (folder) {
            first = failure(Outcome::damaged, "a folder stands in its place");
        } else {
            first = try_open(path, remaining_ms(deadline));
            while (first.locked && remaining_ms(deadline) > 0) {
                pause_before_retry();
                first = try_open(path, remaining_ms(deadline));
            }
        }
        if (first.outcome == Outcome::ok) return make(first);
        first.db.reset();

        std::error_code ec;
        const bool exists = fs::exists(fs::symlink_status(path, ec));
        if (first.outcome == Outcome::unavailable || !exists) {
            return in_memory_because("cannot use " + path.string() + " (" + first.reason + ")" +
                                     (exists ? "; the file is left as it was" : ""));
        }
        std::string error;
        std::optional<fs::path> aside = move_aside(path, error);
        if (!aside) {
            return in_memory_because(path.string() + " is unusable (" + first.reason +
                                     ") and cannot be moved aside (" + error + ")");
        }
        Log::warning("store: " + path.string() + " is unusable (" + first.reason +
                     "); moved it aside to " + aside->string() + " and started an empty store");
        Opened fresh = try_open(path, remaining_ms(deadline));
        if (fresh.outcome == Outcome::ok) return make(fresh);
        return in_memory_because("cannot create a new store at " + path.string() + " (" +
                                 fresh.reason + ")");
    } catch (const std::exception& e) {
        return in_memory_because("cannot open " + file.string() + " (" + e.what() + ")");
    }
}

void Store::keep_in_memory() {
    m_checkpointer.reset();  // before the file goes
    m_upsert.reset();
    m_db.reset();
    m_unsaved.clear();
}

std::int32_t Store::get(std::string_view key, std::int32_t fallback) const {
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : fallback;
}

bool Store::has(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

std::map<std::string, std::int32_t> Store::all() const {
    return {m_values.begin(), m_values.end()};
}

void Store::set(std::string_view key, std::int32_t value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    if (!m_db) return;
    m_unsaved.insert(it->first);
    if (m_holding) return;
    write_unsaved(log_quote(key) + " = " + std::to_string(value), "the value is");
}

void Store::hold_writes() {
    m_holding = true;
}

void Store::commit() {
    if (!m_db || m_unsaved.empty()) return;
    std::string values;
    for (const std::string& key : m_unsaved) {
        values += (values.empty() ? "" : ", ") + log_quote(key) + " = " +
                  std::to_string(m_values.find(key)->second);
    }
    write_unsaved(values, m_unsaved.size() == 1 ? "the value is" : "the values are");
}

void Store::write_unsaved(const std::string& what, const char* kept) {
    std::string error = save_unsaved();
    if (error.empty()) {
        if (m_checkpointer) m_checkpointer->committed();
        if (commit_listener()) commit_listener()();
        return;
    }
    Log::warning("store: could not save " + what + " to " + m_file.string() + " (" + error + "); " +
                 kept + " kept for this run and saved with the next write that succeeds");
}

std::string Store::save_unsaved() {
    sqlite3* db = m_db.get();
    sqlite3_stmt* upsert = m_upsert.get();
    std::string error;
    const auto deadline = SteadyClock::now() + m_lock_budget;
    for (bool first = true;; first = false) {
        if (!first) pause_before_retry();
        sqlite3_busy_timeout(db, remaining_ms(deadline));
        // IMMEDIATE takes the write lock up front: two processes that both began by reading
        // and then wanted to write would otherwise each wait for the other, and SQLite would
        // fail one of them at once instead of letting it wait.
        int rc = exec(db, "BEGIN IMMEDIATE");
        for (auto it = m_unsaved.begin(); rc == SQLITE_OK && it != m_unsaved.end(); ++it) {
            const std::string& key = *it;
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, m_values.find(key)->second);
            rc = sqlite3_step(upsert);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(upsert);
        }
        sqlite3_clear_bindings(upsert);
        if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
        if (rc == SQLITE_OK) {
            m_unsaved.clear();
            return {};
        }
        error = error_text(db, rc);
        if (sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
        if (!is_lock_error(rc) || remaining_ms(deadline) == 0) break;
    }
    return error;
}

}  // namespace fb
