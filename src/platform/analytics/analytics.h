#pragma once
// The analytics logger: one JSON object a line, appended to a file in the data folder:
//   {"time":"2026-12-23T11:50:00Z","event":"level_complete"}
// A file that cannot be written is reported once in the log; the game goes on.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fb {

class AnalyticsLogger {
  public:
    explicit AnalyticsLogger(std::filesystem::path file);
    void log_event(std::string_view name);
    const std::filesystem::path& file() const { return m_file; }

  private:
    std::filesystem::path m_file;
    bool m_reported_failure = false;
};

}  // namespace fb
