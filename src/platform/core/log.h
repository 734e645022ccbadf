#pragma once
// The plain diagnostic log: text lines, no levels. Every line goes to each sink in turn;
// by default standard error, and a log file in the data folder once the app opens one.
// Tests and tools add their own sinks (a capture, standard output).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

using LogSink = std::function<void(std::string_view line)>;

class Log {
  public:
    // Writes one line (a trailing newline is added by the sinks that need one).
    static void line(std::string_view text);

    // Adds a sink; returns an id for remove_sink.
    static std::size_t add_sink(LogSink sink);
    static void remove_sink(std::size_t id);

    // Standard error is a sink like any other; the scenario runner swaps it for stdout.
    static void set_stderr_enabled(bool enabled);

    // Appends every line to this file as well (created with its folders). Returns false,
    // and logs why on the other sinks, when the file cannot be opened.
    static bool open_file(const std::filesystem::path& file);
    static void close_file();
};

// Outside text (a settings value, a key, an address) as it goes into a log line: in double
// quotes, control characters, quotes and backslashes escaped as \xNN so that one value stays
// one line and cannot forge another, and cut after `max_bytes` bytes ("..." and the full
// size follow) so that one value cannot flood the log.
std::string log_quote(std::string_view text, std::size_t max_bytes = 200);

// Collects the lines logged while it lives; for tests and the scenario runner.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(std::string_view text) const;  // some line equals text
    std::size_t count(std::string_view text) const;
    void clear() { m_lines.clear(); }

  private:
    std::vector<std::string> m_lines;
    std::size_t m_id;
};

}  // namespace fb
