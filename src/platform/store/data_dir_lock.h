#pragma once
// One game at a time on a data folder. Each process reads the store once and then works from
// its cache (store.h), so two games on one folder would each write back their own idea of the
// coins and the level, and one game's progress would be lost. A game therefore holds an
// exclusive lock on <data dir>/finbite.lock for its whole life: an advisory lock (flock) that
// the kernel drops when the process ends in any way, so a killed game never leaves a stale
// lock behind. The file holds the holder's process id, for the message of the game that
// finds the folder taken. It is created with mode 0600 and never removed (removing it while
// another process waits for it would let two games hold locks on two different files).
//
// A program that only reads the folder would take the lock shared; none does today.
//
// In the browser there is no such lock (the page keeps one tab on the store by its own means):
// acquire() then only names the folder.

#include <filesystem>
#include <memory>

#include "platform/store/data_dir.h"

namespace fb {

// Another process holds the data folder.
class DataDirInUse : public DataDirError {
  public:
    DataDirInUse(std::filesystem::path dir, long pid);
    const std::filesystem::path& dir() const { return m_dir; }
    // The holder's process id; 0 when it could not be read.
    long pid() const { return m_pid; }

  private:
    std::filesystem::path m_dir;
    long m_pid;
};

class DataDirLock {
  public:
    static constexpr const char* kFileName = "finbite.lock";

    // Takes the lock on the folder `dir` (which must exist) without waiting. Throws
    // DataDirInUse when another process (or another lock in this one) holds it. When the lock
    // file cannot be made (a read-only folder: nothing can be saved there anyway), the game
    // goes on unlocked and one warning says so.
    static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    // False when the folder could not be locked (see acquire).
    bool held() const { return m_fd >= 0; }

  private:
    DataDirLock(std::filesystem::path dir, int fd) : m_dir(std::move(dir)), m_fd(fd) {}

    std::filesystem::path m_dir;
    int m_fd = -1;
};

}  // namespace fb
