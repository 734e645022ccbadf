#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Runs `body` in a forked child; returns its exit code, or 128 + signal when it was killed.
// The child never returns into the test: it leaves through _exit. Children report failures
// by exit code and a line on standard error, since GoogleTest assertions stay in the parent.
int run_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 90;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: exception: %s\n", e.what());
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int fail(int code, const std::string& why) {
    std::fprintf(stderr, "child: %s\n", why.c_str());
    return code;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> moved_aside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("store.db.damaged-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Runs SQL on a file directly, the way another program would.
void run_sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string integrity_check(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** cols, char**) {
            *static_cast<std::string*>(out) += cols[0] ? cols[0] : "NULL";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// Keys are arbitrary text: SQL-looking text, an empty key and an embedded zero byte too.
const Values kAwkwardValues = {
    {"LevelNumber", 3},
    {"Coins", 290},
    {"coins", 7},
    {"COINS", -7},
    {"Unlock12", 1},
    {"Max", kMax},
    {"Min", kMin},
    {"Zero", 0},
    {"it's \"odd\"'); DROP TABLE kv; --", 5},
    {"", 9},
    {std::string("nul\0inside", 10), 4},
    {"\xc3\xa9t\xc3\xa9 \xf0\x9f\x90\x9f", 11},
};

TEST(Store, ValuesSurviveTheDeathOfTheWritingProcess) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";

    // The child writes and is then killed outright: no destructor, no close. What the next
    // process reads is what each set() had committed before it returned.
    int status = run_child([&] {
        std::unique_ptr<Store> store = Store::open(file);
        if (!store->persistent()) return fail(1, "store not persistent");
        store->set("Coins", 40);  // replaced below
        for (const auto& [key, value] : kAwkwardValues) store->set(key, value);
        ::raise(SIGKILL);
        return 2;
    });
    ASSERT_EQ(status, 128 + SIGKILL);

    LogCapture log;
    std::unique_ptr<Store> store = Store::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), file);
    EXPECT_EQ(store->all(), kAwkwardValues);
    EXPECT_EQ(store->get("Max"), kMax);
    EXPECT_EQ(store->get(std::string("nul\0inside", 10)), 4);
    EXPECT_FALSE(store->has("nul"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Store, AbsentKeysReadAsTheDefaultAndKeysAreCaseSensitive) {
    test::TempDir dir;
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<Store>()>>> kinds = {
        {"file", [&] { return Store::open(dir / "store.db"); }},
        {"memory", [] { return Store::in_memory(); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<Store> store = make();
        EXPECT_EQ(store->get("LevelNumber"), 0);
        EXPECT_EQ(store->get("LevelNumber", kMin), kMin);
        EXPECT_FALSE(store->has("isConsentYes"));

        // A stored 0 is present: a declined consent still counts as an answer.
        store->set("isConsentYes", 0);
        EXPECT_TRUE(store->has("isConsentYes"));
        EXPECT_EQ(store->get("isConsentYes", 1), 0);

        store->set("Tutorial", 1);
        EXPECT_FALSE(store->has("tutorial"));
        EXPECT_EQ(store->get("tutorial", -1), -1);
        EXPECT_EQ(store->get("Tutorial"), 1);

        store->set("Coins", kMax);
        store->set("Coins", kMin);
        EXPECT_EQ(store->get("Coins"), kMin);
        EXPECT_EQ(store->all(), (Values{{"Coins", kMin}, {"Tutorial", 1}, {"isConsentYes", 0}}));
    }
}

// The listener (the web page copies the file out from it) runs after each write that reached
// the file, when the file already holds the value, and never for a store in memory.
TEST(Store, CommitListenerRunsAfterEachWriteThatReachedTheFile) {
    test::TempDir dir;
    std::vector<std::int32_t> on_disk;
    Store::set_commit_listener(
        [&] { on_disk.push_back(Store::open(dir / "store.db")->get("Coins", -1)); });
    {
        std::unique_ptr<Store> store = Store::open(dir / "store.db");
        store->set("Coins", 250);
        store->set("Coins", 500);
        std::unique_ptr<Store> memory = Store::in_memory();
        memory->set("Coins", 750);
    }
    Store::set_commit_listener(nullptr);
    EXPECT_EQ(on_disk, (std::vector<std::int32_t>{250, 500}));
}

// What another program reading the file sees of it right now.
Values file_values(const fs::path& file) {
    Values values;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, "SELECT key, value FROM kv",
        [](void* out, int, char** cols, char**) {
            (*static_cast<Values*>(out))[cols[0]] = std::stoi(cols[1]);
            return 0;
        },
        &values, nullptr);
    sqlite3_close(db);
    return values;
}

// The game's session holds the writes of a pass and commits them at its end: one transaction,
// one listener call, and what was committed survives a kill at any moment after it.
TEST(Store, HeldWritesReachTheFileTogetherAtCommitAndSurviveAKill) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    int status = run_child([&] {
        int commits = 0;
        Store::set_commit_listener([&] { ++commits; });
        std::unique_ptr<Store> store = Store::open(file);
        store->hold_writes();
        store->set("Coins", 250);
        store->set("LevelNumber", 1);
        store->set("Coins", 500);
        if (store->get("Coins") != 500) return fail(1, "the cache does not have the value");
        if (!file_values(file).empty()) return fail(2, "written before the commit");
        store->commit();
        if (commits != 1) return fail(3, std::to_string(commits) + " commits, not 1");
        if (file_values(file) != Values{{"Coins", 500}, {"LevelNumber", 1}})
            return fail(4, "the commit did not reach the file");
        store->commit();  // nothing new: no transaction
        if (commits != 1) return fail(5, "an empty commit was made");
        store->set("Rated", 1);  // never committed: the kill takes it
        ::raise(SIGKILL);
        return 6;
    });
    ASSERT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(integrity_check(file), "ok");
    EXPECT_EQ(Store::open(file)->all(), (Values{{"Coins", 500}, {"LevelNumber", 1}}));
}

// The file is kept in write-ahead logging, so that a commit syncs nothing on the game's
// thread; a file of an earlier version (rollback journal) is taken over as it is.
TEST(Store, KeepsTheFileInWriteAheadLoggingAndOpensEarlierFiles) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    Store::open(file)->set("Coins", 290);
    run_sql(file, "PRAGMA journal_mode = DELETE");  // as earlier versions left it
    {
        std::unique_ptr<Store> store = Store::open(file);
        EXPECT_EQ(store->get("Coins"), 290);
        store->set("Coins", 40);
        EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    }
    // The last close folds the log back into the file and removes it.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    std::string mode;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** cols, char**) {
            *static_cast<std::string*>(out) = cols[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
    EXPECT_EQ(file_values(file), (Values{{"Coins", 40}}));
}

// A store file written with many keys, cut in half.
std::string truncated_database(const fs::path& scratch) {
    {
        std::unique_ptr<Store> store = Store::open(scratch);
        for (int i = 0; i < 300; ++i) store->set("a-rather-long-key-name-" + std::to_string(i), i);
    }
    std::string bytes = read_file(scratch);
    return bytes.substr(0, bytes.size() / 2);
}

// A database of some other program, and one of ours with a row it could not have written.
std::string sqlite_file(const fs::path& scratch, const std::string& sql) {
    run_sql(scratch, sql);
    return read_file(scratch);
}

TEST(Store, UnusableFileIsMovedAsideWithOneLogLineAndTheStoreStartsEmpty) {
    test::TempDir scratch;
    struct Case {
        const char* name;
        std::function<std::string()> bytes;  // the file's content; none for a folder
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [] { return std::string(5000, '\x5a') + "not a database"; }},
        {"text file", [] { return std::string("LevelNumber=3\n"); }},
        {"truncated database", [&] { return truncated_database(scratch / "truncated.db"); }},
        {"another program's database",
         [&] {
             return sqlite_file(scratch / "other.db",
                                "CREATE TABLE scores(name TEXT, points REAL);"
                                "INSERT INTO scores VALUES('x', 1.5);");
         }},
        {"value outside 32 bits",
         [&] {
             fs::path ours = scratch / "ours.db";
             Store::open(ours)->set("Coins", 1);
             return sqlite_file(ours,
                                "PRAGMA ignore_check_constraints = ON;"
                                "UPDATE kv SET value = 4294967296 WHERE key = 'Coins';");
         }},
        {"folder in place of the file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "store.db";
        std::string original;
        if (c.bytes) {
            original = c.bytes();
            write_file(file, original);
        } else {
            fs::create_directories(file / "inside");
        }

        LogCapture log;
        std::unique_ptr<Store> store = Store::open(file);

        std::vector<fs::path> aside = moved_aside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        if (c.bytes)
            EXPECT_EQ(read_file(aside[0]), original);
        else
            EXPECT_TRUE(fs::exists(aside[0] / "inside"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string() + " is unusable"), std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("moved it aside to " + aside[0].string()), std::string::npos)
            << log.lines()[0];

        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->all().empty());
        store->set("Coins", 12);
        store.reset();
        EXPECT_EQ(Store::open(file)->get("Coins"), 12);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Store, MovingAsideNeverReplacesAnEarlierMovedAsideFile) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    // Within one second both get the same time in their name.
    for (const char* bytes : {"first damaged file", "second damaged file"}) {
        write_file(file, std::string(600, '#') + bytes);
        Store::open(file);
    }
    std::vector<fs::path> aside = moved_aside(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(600, '#') + "first damaged file",
                                                  std::string(600, '#') + "second damaged file"}));
}

TEST(Store, WithoutAUsableFolderValuesLiveInMemoryForThisRun) {
    test::TempDir dir;
    const fs::path not_a_folder = dir / "not-a-folder";
    write_file(not_a_folder, "keep me");
    const fs::path file = not_a_folder / "store.db";

    LogCapture log;
    std::unique_ptr<Store> store = Store::open(file);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->file().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("in memory"), std::string::npos) << log.lines()[0];

    store->set("Coins", 5);
    EXPECT_EQ(store->get("Coins"), 5);
    EXPECT_EQ(read_file(not_a_folder), "keep me");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Store, KeptInMemoryFromNowOnLeavesTheFileAsItWas) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    int commits = 0;
    Store::set_commit_listener([&] { ++commits; });
    {
        std::unique_ptr<Store> store = Store::open(file);
        store->set("Coins", 250);
        store->keep_in_memory();
        EXPECT_FALSE(store->persistent());
        store->set("Coins", 500);
        store->set("LevelNumber", 2);
        EXPECT_EQ(store->get("Coins"), 500);
        EXPECT_EQ(store->get("LevelNumber"), 2);
    }
    Store::set_commit_listener(nullptr);
    EXPECT_EQ(commits, 1);
    std::unique_ptr<Store> reopened = Store::open(file);
    EXPECT_EQ(reopened->all(), (std::map<std::string, std::int32_t>{{"Coins", 250}}));
}

TEST(Store, FailedWriteIsLoggedKeptForTheRunAndSavedByTheNextGoodWrite) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";

    // The file size limit is per process, so the disk "fills up" in a child only.
    int status = run_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        std::unique_ptr<Store> store = Store::open(file);
        store->set("Coins", 1);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        full.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
        ::setrlimit(RLIMIT_FSIZE, &full);

        LogCapture log;
        int failed_at = -1;
        for (int i = 0; i < 2000 && failed_at < 0; ++i) {
            store->set("a-key-long-enough-to-fill-pages-quickly-" + std::to_string(i), i);
            if (!log.lines().empty()) failed_at = i;
        }
        if (failed_at < 0) return fail(1, "no write failed");
        const std::string key =
            "a-key-long-enough-to-fill-pages-quickly-" + std::to_string(failed_at);
        if (log.lines().size() != 1) return fail(2, "not one line per failed write");
        if (log.lines()[0].rfind("store: could not save \"" + key + "\"", 0) != 0) {
            return fail(3, "unclear line: " + log.lines()[0]);
        }
        if (store->get(key, -1) != failed_at) return fail(4, "value lost from memory");
        store->set("Coins", 2);  // fails too: one more line
        if (log.lines().size() != 2) return fail(5, "second failure not logged once");

        ::setrlimit(RLIMIT_FSIZE, &old);  // space again
        store->set("Rated", 1);
        if (log.lines().size() != 2) return fail(6, "good write logged: " + log.lines().back());
        return 0;
    });
    ASSERT_EQ(status, 0);

    // Everything the child wrote reached the file, the failed values included.
    std::unique_ptr<Store> store = Store::open(file);
    Values all = store->all();
    EXPECT_EQ(all.at("Coins"), 2);
    EXPECT_EQ(all.at("Rated"), 1);
    const int written = static_cast<int>(all.size()) - 2;
    ASSERT_GT(written, 0);
    for (int i = 0; i < written; ++i) {
        EXPECT_EQ(store->get("a-key-long-enough-to-fill-pages-quickly-" + std::to_string(i), -1),
                  i);
    }
    EXPECT_EQ(integrity_check(file), "ok");
}

// Lets forked children go on only when the parent opens it (closes the write end).
class Gate {
  public:
    Gate() { EXPECT_EQ(::pipe(m_fd), 0); }
    ~Gate() {
        close_end(0);
        close_end(1);
    }
    void wait_in_child() {
        close_end(1);
        char c;
        while (::read(m_fd[0], &c, 1) > 0) {
        }
    }
    void open_in_parent() { close_end(1); }

  private:
    void close_end(int end) {
        if (m_fd[end] >= 0) ::close(m_fd[end]);
        m_fd[end] = -1;
    }
    int m_fd[2] = {-1, -1};
};

TEST(Store, WriteBlockedByAnotherProcessIsReportedAndSavedByTheNextWrite) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    Gate start;
    Gate release;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Forked before this process opens the file, so the child shares none of its state.
    std::fflush(nullptr);
    pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        start.wait_in_child();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE kv SET value = 100 WHERE key = 'Coins'",
                              nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK || ::write(ready[1], "r", 1) != 1) ::_exit(30);
        release.wait_in_child();
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(rc == SQLITE_OK ? 0 : 31);
    }
    ::close(ready[1]);

    // A short lock budget: this lock is held until the test releases it.
    std::unique_ptr<Store> store = Store::open(file, std::chrono::milliseconds(300));
    store->set("Coins", 1);
    start.open_in_parent();
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    LogCapture log;
    store->set("Rated", 1);  // waits for the lock until the budget is spent, then gives up
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("store: could not save \"Rated\" = 1 to " + file.string(), 0),
              0u)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("locked"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store->get("Rated"), 1);

    release.open_in_parent();
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    store->set("Tutorial", 1);
    EXPECT_EQ(log.lines().size(), 1u);
    store.reset();
    // The other process's Coins stays: a write sends only its own key and the unsaved ones.
    EXPECT_EQ(Store::open(file)->all(), (Values{{"Coins", 100}, {"Rated", 1}, {"Tutorial", 1}}));
}

TEST(Store, TwoProcessesWritingAtOnceKeepAllTheirWrites) {
    constexpr int kRounds = 100;
    // Starting from a damaged file, both open it at the same moment: it must be moved aside
    // once, or one of them would go on writing into the moved-aside file.
    const std::vector<std::pair<const char*, bool>> starts = {{"no file", false},
                                                              {"damaged file", true}};
    for (const auto& [start, damaged] : starts) {
        SCOPED_TRACE(start);
        test::TempDir dir;
        const fs::path file = dir / "store.db";
        if (damaged) write_file(file, std::string(3000, '\x01'));

        // The parent paces both writers in rounds: it lets both go at once, and starts the
        // next round when both report their writes done. So each write races the other
        // process's writes of the same round only, and a lock is never waited for longer than
        // one small transaction of the other, however loaded the machine: the wait stays far
        // inside the store's lock budget and no write can be given up.
        Gate open_gate;
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        std::vector<std::array<int, 2>> go(2);
        for (auto& p : go) ASSERT_EQ(::pipe(p.data()), 0);
        std::vector<pid_t> children;
        const char* names[] = {"left", "right"};
        for (int child = 0; child < 2; ++child) {
            std::fflush(nullptr);
            pid_t pid = ::fork();
            if (pid == 0) {
                const std::string name = names[child];
                ::close(done[0]);
                for (auto& p : go) ::close(p[1]);
                open_gate.wait_in_child();
                std::unique_ptr<Store> store = Store::open(file);
                LogCapture log;  // after opening: the line about moving the file aside is fine
                if (::write(done[1], "o", 1) != 1) ::_exit(20);
                char c;
                for (int i = 0; i < kRounds; ++i) {
                    if (::read(go[child][0], &c, 1) != 1) ::_exit(22);
                    store->set(name + "-" + std::to_string(i), i);
                    store->set("last-" + name, i);
                    if (::write(done[1], "d", 1) != 1) ::_exit(23);
                }
                ::_exit(store->persistent() && log.lines().empty() ? 0 : 21);
            }
            children.push_back(pid);
        }
        ::close(done[1]);
        for (auto& p : go) ::close(p[0]);
        open_gate.open_in_parent();
        char c;
        bool paced = true;
        for (int round = 0; round <= kRounds && paced; ++round) {
            if (round > 0)
                for (auto& p : go) paced = paced && ::write(p[1], "g", 1) == 1;
            for (int n = 0; n < 2 && paced; ++n) paced = ::read(done[0], &c, 1) == 1;
        }
        EXPECT_TRUE(paced) << "a child stopped early";
        ::close(done[0]);
        for (auto& p : go) ::close(p[1]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }

        EXPECT_EQ(moved_aside(dir.path()).size(), damaged ? 1u : 0u);
        EXPECT_EQ(integrity_check(file), "ok");
        Values expected;
        for (const char* name : names) {
            for (int i = 0; i < kRounds; ++i)
                expected[std::string(name) + "-" + std::to_string(i)] = i;
            expected[std::string("last-") + name] = kRounds - 1;
        }
        EXPECT_EQ(Store::open(file)->all(), expected);
    }
}

// A store file this process may not use, or a special file at the store's path, is never
// taken for damage: it is left exactly as it was, and the game plays on in memory.
TEST(Store, FileThatCannotBeUsedIsLeftAsItWasAndNothingIsSaved) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool other_user;  // opened by a process that may not read the file
    };
    const std::string original = "progress of the player: must stay exactly as it is";
    const std::vector<Case> cases = {
        {"file of another user", [&](const fs::path& f) { write_file(f, original); }, true},
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
        // Followed, it would make a store wherever the link points, with the umask's mode.
        {"link to a missing file",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "elsewhere.db", f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "store.db";
        c.make(file);
        if (c.other_user) {
            // As root a mode of 0 keeps nobody out: the child then becomes another user.
            fs::permissions(file, fs::perms::none);
            fs::permissions(dir.path(), fs::perms::all);
        }
        int status = run_child([&] {
            if (c.other_user && ::geteuid() == 0 && ::setuid(65534) != 0)
                return fail(1, "cannot become another user");
            LogCapture log;
            std::unique_ptr<Store> store = Store::open(file);
            if (store->persistent()) return fail(2, "the store claims to save");
            store->set("Coins", 7);
            if (store->get("Coins") != 7) return fail(3, "value not kept for the run");
            if (log.lines().size() != 1) return fail(4, "not one log line");
            const std::string& line = log.lines()[0];
            for (const std::string& part : {file.string(), std::string("left as it was"),
                                            std::string("nothing will be saved")})
                if (line.find(part) == std::string::npos) return fail(5, "unclear line: " + line);
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(moved_aside(dir.path()).empty());
        if (c.other_user) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(read_file(file), original);
        } else if (fs::is_symlink(file)) {
            EXPECT_FALSE(fs::exists(dir / "elsewhere.db"));
        } else {
            EXPECT_TRUE(fs::is_fifo(file));
        }
    }
}

}  // namespace
}  // namespace fb
