#pragma once
// The analytics logger: one JSON object a line, appended to a file in the data folder:
//   {"time":"2026-12-23T11:50:00Z","event":"level_complete"}
// Written like the log file (platform/core/log.h): by a background thread, capped at 1 MiB
// with one predecessor (analytics.1.jsonl), mode 0600. A file that cannot be written is
// reported once in the log; the game goes on.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace fb {

class AnalyticsLogger {
  public:
    explicit AnalyticsLogger(std::filesystem::path file,
                             std::size_t max_bytes = LineFile::kDefaultMaxBytes);
    void log_event(std::string_view name);
    // Waits until every event logged so far is in the file.
    void flush() {
        if (m_out) m_out->flush();
    }
    const std::filesystem::path& file() const { return m_file; }

  private:
    std::filesystem::path m_file;
    std::size_t m_max_bytes;
    std::unique_ptr<LineFile> m_out;  // opened at the first event
    bool m_reported_failure = false;
};

}  // namespace fb
