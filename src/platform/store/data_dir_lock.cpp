#include "platform/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/log.h"

namespace fb {
namespace {

std::string in_use_message(long pid) {
    return "Finbite is already running with this data folder (" +
           (pid > 0 ? "pid " + std::to_string(pid) : std::string("its process id is unknown")) +
           ")";
}

#ifndef __EMSCRIPTEN__
// The holder's process id as it wrote it into the lock file; 0 when there is none yet.
long read_pid(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && *end == '\n' && pid > 0 ? pid : 0;
}

// The holder writes its id right after it takes the lock: a game that finds the lock taken in
// between waits for the id a little rather than report none.
long wait_for_pid(int fd) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    long pid = read_pid(fd);
    while (pid == 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pid = read_pid(fd);
    }
    return pid;
}
#endif

}  // namespace

DataDirInUse::DataDirInUse(std::filesystem::path dir, long pid)
    : DataDirError(in_use_message(pid)), m_dir(std::move(dir)), m_pid(pid) {}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    return std::unique_ptr<DataDirLock>(new DataDirLock(dir, -1));
#else
    const std::filesystem::path file = dir / kFileName;
    // Not through a symbolic link: the lock file is the game's own, in its own folder.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    bool writable = true;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder this user may not write to: an existing lock file still locks.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        writable = false;
    }
    if (fd < 0) {
        Log::warning("data folder: cannot lock " + file.string() + " (" + std::strerror(errno) +
                     "); another game started on this folder could undo this one's progress");
        return std::unique_ptr<DataDirLock>(new DataDirLock(dir, -1));
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const long pid = wait_for_pid(fd);
            ::close(fd);
            throw DataDirInUse(dir, pid);
        }
        ::close(fd);
        Log::warning("data folder: cannot lock " + file.string() + " (" + std::strerror(error) +
                     "); another game started on this folder could undo this one's progress");
        return std::unique_ptr<DataDirLock>(new DataDirLock(dir, -1));
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            Log::line("data folder: cannot write the process id into " + file.string());
        }
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(dir, fd));
#endif
}

DataDirLock::~DataDirLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
}

}  // namespace fb
