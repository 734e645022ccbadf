#pragma once
// A fresh, empty folder for one test, removed again when the test ends.
// Lives under FINBITE_TEST_TMP (set by ctest) or the system's temporary folder.

#include <filesystem>
#include <string>

namespace fb::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

}  // namespace fb::test
