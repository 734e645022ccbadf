#pragma once
// The diagnostic log: text lines, each with a level. Every line goes to the log file in the
// data folder (once the app opens one) and to every sink added; the console (standard error)
// shows the lines at or above its level, by default `info`: what a player needs to read.
//
//   diagnostic  the game's and the engine's notes to themselves (Log::line): file only
//   info        the game's own messages to the player ("screenshot saved to ...")
//   warning     something the player should know did not work (nothing will be saved)
//   error       something failed outright (a font that cannot be opened)
//
// The log file is written by a background thread, so no frame ever waits for the disk, and
// it is capped: past 1 MiB it becomes finbite.1.log (replacing an older one) and a new file
// starts, beginning with the first lines of the session (version, data folder, screen,
// renderer), which are so never rotated out. A line that comes again and again (the game's
// "Run Away" every frame of a flight) is written once; its repeats are counted, and the count
// is written as "last line repeated N times" before the next different line or when the file
// closes. Files are created readable by their user only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

enum class LogLevel { diagnostic, info, warning, error };

// The lines that open a session's log file and start every file after it too.
inline constexpr std::size_t kSessionHeadLines = 40;

using LogSink = std::function<void(std::string_view line)>;

class Log {
  public:
    // Writes one diagnostic line (a trailing newline is added by the sinks that need one).
    static void line(std::string_view text) { write(LogLevel::diagnostic, text); }
    static void info(std::string_view text) { write(LogLevel::info, text); }
    static void warning(std::string_view text) { write(LogLevel::warning, text); }
    static void error(std::string_view text) { write(LogLevel::error, text); }
    static void write(LogLevel level, std::string_view text);

    // Adds a sink for the lines at or above `min`; returns an id for remove_sink.
    static std::size_t add_sink(LogSink sink, LogLevel min = LogLevel::diagnostic);
    static void remove_sink(std::size_t id);

    // Standard error is a sink like any other; the scenario runner swaps it for stdout.
    static void set_stderr_enabled(bool enabled);
    // The lowest level standard error shows (default info).
    static void set_stderr_level(LogLevel min);

    // Appends every line to this file as well (its folder must exist). Returns false, and
    // logs why on the other sinks, when the file cannot be used.
    static bool open_file(const std::filesystem::path& file);
    // Writes out every pending line and closes the file.
    static void close_file();
};

// A text file that lines are appended to without making the caller wait: a background thread
// writes them, each line flushed to the file as it is written. A flood of lines faster than
// the disk drops the oldest pending ones rather than block. At `max_bytes` the file is
// renamed to <stem>.1<extension> (replacing an older one) and a new file starts. The file is
// created with mode 0600 whatever the umask, and only a regular file at the path is used.
class LineFile {
  public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{1024} * 1024;
    // Lines waiting for the writer thread; past this many the oldest give way. Every slot
    // (about 400 bytes) is taken when the file opens. A frame logs a few dozen lines at most,
    // but headless frames follow each other without a pause: on a single core the writer can
    // fall hundreds of lines behind, so past half the queue write() yields the core to it.
    static constexpr std::size_t kQueuedLines = 512;
    // nullptr, with the reason in `error`, when the file cannot be used. `stamped` puts the
    // time and the level before each line. With `kept_head_lines`, the first that many lines
    // written (at most a few KiB, kept within `max_bytes`) start every file after a rotation.
    static std::unique_ptr<LineFile> open(const std::filesystem::path& file, std::string& error,
                                          bool stamped = false,
                                          std::size_t max_bytes = kDefaultMaxBytes,
                                          std::size_t kept_head_lines = 0);
    // Writes out every pending line.
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void write(std::string_view line, LogLevel level = LogLevel::info);
    // Waits until every line written so far is in the file.
    void flush();
    // The name a full file is renamed to: "finbite.log" -> "finbite.1.log".
    static std::filesystem::path predecessor(const std::filesystem::path& file);

    struct Impl;

  private:
    explicit LineFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Outside text (a settings value, a key, an address) as it goes into a log line: in double
// quotes, control characters, quotes and backslashes escaped as \xNN so that one value stays
// one line and cannot forge another, and cut after `max_bytes` bytes ("..." and the full
// size follow) so that one value cannot flood the log.
std::string log_quote(std::string_view text, std::size_t max_bytes = 200);

// Collects the lines logged while it lives; for tests and the scenario runner.
class LogCapture {
  public:
    explicit LogCapture(LogLevel min = LogLevel::diagnostic);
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
