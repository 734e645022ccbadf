/*
 * Checks how the data folder is chosen, created and protected, by calling resolve_data_dir with
 * real folders below a temporary directory. The choice depends on process-wide environment
 * variables, so the tests that change them first create an Environment, whose destructor restores
 * them. One test walks the order of sources, one makes creation fail and reads the error text, and
 * the last looks at the permission bits of the folder, the store and the lock file.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/data_dir_lock.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

// Sets (or, for nullopt, removes) the variables that choose the data folder, and puts the
// old values back at the end of the test.
class Environment {
  public:
    // Copies each value into a string, because the pointer from getenv may not outlive a later
    // setenv. An unset variable is saved as nullopt, which keeps it apart from one set to the
    // empty string.
    Environment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        // m_saved runs parallel to kNames: entry i holds the old value of name i.
        for (std::size_t i = 0; i < std::size(kNames); ++i) set(kNames[i], m_saved[i]);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

  private:
    // A variable changed by a test must be listed here, or its new value leaks into later tests.
    static constexpr const char* kNames[] = {"FINBITE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST(DataDir, FlagThenVariableThenXdgThenHome) {
    test::TempDir tmp;
    const std::string root = tmp.path().string();
    using Opt = std::optional<std::string>;
    struct Case {
        const char* name;
        Opt flag, data_dir, xdg, home;
        std::string expected;  // below the temporary folder
    };
    // Most rows drop the source that won before. With a relative XDG_DATA_HOME, the row expects
    // the fall to HOME: root/home gives home/.local/share/finbite.
    const std::vector<Case> cases = {
        {"flag wins", root + "/flag/deep", root + "/env", root + "/xdg", root + "/home",
         "flag/deep"},
        {"variable next", {}, root + "/env", root + "/xdg", root + "/home", "env"},
        {"empty variable is unset", {}, "", root + "/xdg", root + "/home", "xdg/finbite"},
        {"xdg next", {}, {}, root + "/xdg", root + "/home", "xdg/finbite"},
        {"relative xdg is ignored",
         {},
         {},
         "relative/xdg",
         root + "/home",
         "home/.local/share/finbite"},
        {"home last", {}, {}, {}, root + "/home", "home/.local/share/finbite"},
    };
    Environment restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Environment::set("FINBITE_DATA_DIR", c.data_dir);
        Environment::set("XDG_DATA_HOME", c.xdg);
        Environment::set("HOME", c.home);
        std::optional<fs::path> flag;
        if (c.flag) flag = fs::path(*c.flag);

        const fs::path dir = resolve_data_dir(flag);
        EXPECT_EQ(dir, tmp.path() / c.expected);
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_EQ(store_file(dir), dir / "store.db");
    }
    // Had the relative value been used, the folder would have appeared in the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(DataDir, FolderThatCannotBeCreatedThrowsNamingItAndItsSource) {
    test::TempDir tmp;
    // A regular file as parent makes creating a folder below it fail, whatever the user's rights,
    // root included.
    std::ofstream(tmp / "a-file") << "x";
    Environment restore;
    Environment::set("FINBITE_DATA_DIR", std::nullopt);
    Environment::set("XDG_DATA_HOME", std::nullopt);

    const fs::path blocked = tmp / "a-file" / "data";
    try {
        resolve_data_dir(blocked);
        FAIL() << "no error";
    } catch (const DataDirError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
    }

    // With no flag and the other two variables unset, HOME is the source the message must name.
    Environment::set("HOME", (tmp / "a-file").string());
    try {
        resolve_data_dir(std::nullopt);
        FAIL() << "no error";
    } catch (const DataDirError& e) {
        EXPECT_NE(std::string(e.what()).find("(from HOME)"), std::string::npos) << e.what();
    }

    Environment::set("HOME", std::nullopt);
    EXPECT_THROW(resolve_data_dir(std::nullopt), DataDirError);
    // HOME is still unset here, so an empty flag path has no later source to fall back on.
    EXPECT_THROW(resolve_data_dir(fs::path()), DataDirError);
}

// Whatever the umask, what the game creates in its data folder is its user's alone.
TEST(DataDir, TheFolderAndTheStoreAreCreatedPrivateWhateverTheUmask) {
    test::TempDir dir;
    const fs::path data = dir / "new" / "finbite";
    // A umask of 0 strips no bits, so the modes checked below are those the code itself asked for.
    const mode_t old_umask = ::umask(0);
    const fs::path resolved = resolve_data_dir(data);
    {
        std::unique_ptr<DataDirLock> lock = DataDirLock::acquire(resolved);
        std::unique_ptr<Store> store = Store::open(store_file(resolved));
        store->set("Coins", 1);
    }
    ::umask(old_umask);
    // The parent it had to make too, not only the data folder itself.
    EXPECT_EQ(fs::status(dir / "new").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(resolved).permissions(), fs::perms::owner_all);
    for (const fs::path& file : {store_file(resolved), resolved / DataDirLock::kFileName})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
}

}  // namespace
}  // namespace fb
