#pragma once
// The data folder of a headless run that was given none: a fresh folder of its own under the
// system's temporary folder ($TMPDIR, else /tmp), mode 0700, removed with everything in it
// when the run ends. The demo, a script and the soak run play in it, so that they never touch
// the player's progress (the consent answer, the tutorial, the coins).

#include <filesystem>

namespace fb {

class TemporaryDataDir {
  public:
    // Throws DataDirError when no such folder can be made.
    TemporaryDataDir();
    ~TemporaryDataDir();
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace fb
