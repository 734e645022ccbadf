#include "platform/store/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

std::string lock_file_text(const fs::path& dir) {
    std::ifstream in(dir / DataDirLock::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one way a second game learns of the first: acquire() throws, naming the holder.
long holder_pid(const fs::path& dir) {
    try {
        std::unique_ptr<DataDirLock> lock = DataDirLock::acquire(dir);
        ADD_FAILURE() << "the folder was locked twice";
    } catch (const DataDirInUse& e) {
        EXPECT_EQ(std::string(e.what()), "Finbite is already running with this data folder (pid " +
                                             std::to_string(e.pid()) + ")");
        EXPECT_EQ(e.dir(), dir);
        return e.pid();
    }
    return -1;
}

TEST(DataDirLock, OneHolderAtATimeAndADeadHolderLeavesNoLock) {
    test::TempDir dir;
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        std::unique_ptr<DataDirLock> lock = DataDirLock::acquire(dir.path());
        if (!lock->held() || ::write(ready[1], "r", 1) != 1) ::_exit(1);
        char c;
        while (::read(hold[0], &c, 1) > 0) {
        }
        ::_exit(0);  // never reached: the parent kills it
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    EXPECT_EQ(holder_pid(dir.path()), child);
    EXPECT_EQ(lock_file_text(dir.path()), std::to_string(child) + "\n");

    // Killed outright, the holder runs no code at all: the kernel lets go of its lock.
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(hold[1]);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::unique_ptr<DataDirLock> lock = DataDirLock::acquire(dir.path());
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(lock->dir(), dir.path());
    EXPECT_EQ(lock_file_text(dir.path()), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(fs::status(dir / DataDirLock::kFileName).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // A second lock in the same process is refused as well (two sessions in one test).
    EXPECT_EQ(holder_pid(dir.path()), ::getpid());
    lock.reset();
    EXPECT_TRUE(DataDirLock::acquire(dir.path())->held());
}

}  // namespace
}  // namespace fb
