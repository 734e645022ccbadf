#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if FINBITE_HAVE_SPDLOG
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fb {
namespace {

struct SinkEntry {
    std::size_t id;
    LogSink sink;
    LogLevel min;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    std::size_t next_id = 1;
    bool to_stderr = true;
    LogLevel stderr_min = LogLevel::info;
    std::unique_ptr<LineFile> file;
    // The line the file got last and how often it came again since (folded, not written).
    std::string last_text;
    LogLevel last_level = LogLevel::diagnostic;
    std::size_t repeats = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

#if FINBITE_HAVE_SPDLOG
spdlog::level::level_enum spdlog_level(LogLevel level) {
    switch (level) {
        case LogLevel::diagnostic:
            return spdlog::level::debug;
        case LogLevel::info:
            return spdlog::level::info;
        case LogLevel::warning:
            return spdlog::level::warn;
        case LogLevel::error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

#endif

// Opens (creating when missing) the file at `path` the way the log's files must be: a
// regular file, mode 0600. Empty text on success, else why not. O_NONBLOCK: a FIFO with no
// reader fails at once instead of blocking the start.
std::string prepare_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return errno == ENXIO ? "it is not a regular file" : std::strerror(errno);
    struct stat st {};
    std::string error;
    const bool stat_failed = ::fstat(fd, &st) != 0;
    if (!stat_failed && !S_ISREG(st.st_mode))
        error = "it is not a regular file";
    else if (stat_failed || ((st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0))
        error = std::strerror(errno);
    ::close(fd);
    return error;
}

// The first lines of a file's life (for the log: the session's start, with the version, the
// data folder, the screen and the renderer), written again at the top of every file a
// rotation starts, so that no length of play pushes them out.
class KeptHead {
  public:
    KeptHead(std::size_t lines, std::size_t max_bytes)
        : m_lines_left(lines), m_max_bytes(max_bytes) {}
    bool wants_more() {
        std::lock_guard lock(m_mutex);
        return m_lines_left > 0;
    }
    void take(std::string_view line) {
        std::lock_guard lock(m_mutex);
        if (m_lines_left == 0) return;
        if (m_text.size() + line.size() + 1 > m_max_bytes) {
            m_lines_left = 0;
            return;
        }
        --m_lines_left;
        m_text.append(line);
        if (!m_text.ends_with('\n')) m_text += '\n';
    }
    // Into a file that a rotation has just started.
    void write_to(std::FILE* out) {
        std::lock_guard lock(m_mutex);
        if (m_text.empty() || !out) return;
        std::fputs(kBefore, out);
        std::fwrite(m_text.data(), 1, m_text.size(), out);
        std::fputs(kAfter, out);
        std::fflush(out);
    }
    // What write_to adds to a file at most.
    static std::size_t overhead() { return std::strlen(kBefore) + std::strlen(kAfter); }

  private:
    static constexpr const char* kBefore =
        "--- the start of this session, kept from the file before:\n";
    static constexpr const char* kAfter = "--- the session goes on:\n";
    std::mutex m_mutex;
    std::size_t m_lines_left;
    std::size_t m_max_bytes;
    std::string m_text;
};

// The room a file keeps for its head within its cap: 8 KiB, or half of a smaller file.
std::size_t head_room(std::size_t max_bytes) {
    return std::min<std::size_t>(std::size_t{8} * 1024, max_bytes / 2);
}

#if FINBITE_HAVE_SPDLOG
// Runs on the writer thread: hands each line to the file sink and flushes it to the file at
// once (so a killed game loses only the lines still queued), keeps the file's first lines
// when asked to, and counts the flushes asked for by LineFile::flush, which wakes the thread
// waiting for them.
class FlushingSink : public spdlog::sinks::sink {
  public:
    FlushingSink(std::shared_ptr<spdlog::sinks::sink> inner, std::shared_ptr<KeptHead> head)
        : m_inner(std::move(inner)), m_head(std::move(head)) {}
    void log(const spdlog::details::log_msg& msg) override {
        m_inner->log(msg);
        m_inner->flush();
        if (m_head && m_head->wants_more() && m_formatter) {
            spdlog::memory_buf_t line;
            m_formatter->format(msg, line);
            m_head->take(std::string_view(line.data(), line.size()));
        }
    }
    void flush() override {
        m_inner->flush();
        std::lock_guard lock(m_mutex);
        ++m_flushed;
        m_done.notify_all();
    }
    void set_pattern(const std::string& pattern) override {
        m_formatter = std::make_unique<spdlog::pattern_formatter>(pattern);
        m_inner->set_pattern(pattern);
    }
    void set_formatter(std::unique_ptr<spdlog::formatter> f) override {
        m_formatter = f->clone();
        m_inner->set_formatter(std::move(f));
    }
    // Waits until `count` flushes have run, or a second has passed (under a flood of lines
    // the flush request itself may be dropped like any queued line).
    void wait_for_flushes(std::uint64_t count) {
        std::unique_lock lock(m_mutex);
        m_done.wait_for(lock, std::chrono::seconds(1), [&] { return m_flushed >= count; });
    }

  private:
    std::shared_ptr<spdlog::sinks::sink> m_inner;
    std::shared_ptr<KeptHead> m_head;
    std::unique_ptr<spdlog::formatter> m_formatter;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::uint64_t m_flushed = 0;
};

#endif

}  // namespace

std::filesystem::path LineFile::predecessor(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    const std::string ext = file.extension().string();
    return p.replace_filename(file.stem().string() + ".1" + ext);
}

#if FINBITE_HAVE_SPDLOG
struct LineFile::Impl {
    std::shared_ptr<spdlog::details::thread_pool> pool;
    std::shared_ptr<spdlog::async_logger> logger;
    std::shared_ptr<FlushingSink> sink;
    std::uint64_t flushes_asked = 0;
};

std::unique_ptr<LineFile> LineFile::open(const std::filesystem::path& file, std::string& error,
                                         bool stamped, std::size_t max_bytes,
                                         std::size_t kept_head_lines) {
    error = prepare_file(file);
    if (!error.empty()) return nullptr;
    try {
        std::shared_ptr<KeptHead> head;
        if (kept_head_lines > 0) {
            head = std::make_shared<KeptHead>(kept_head_lines,
                                              head_room(max_bytes) - KeptHead::overhead());
            max_bytes -= head_room(max_bytes);
        }
        spdlog::file_event_handlers events;
        // A file started after a rotation is private to the user as well, and starts with the
        // kept head (nothing yet when the file is first opened).
        events.after_open = [head](const spdlog::filename_t&, std::FILE* f) {
            if (f) ::fchmod(::fileno(f), 0600);
            if (head) head->write_to(f);
        };
        auto impl = std::make_unique<Impl>();
        impl->sink = std::make_shared<FlushingSink>(
            std::make_shared<spdlog::sinks::rotating_file_sink_st>(
                file.string(), max_bytes, /*max_files=*/1, /*rotate_on_open=*/false, events),
            head);
        impl->pool = std::make_shared<spdlog::details::thread_pool>(kQueuedLines, 1);
        impl->logger = std::make_shared<spdlog::async_logger>(
            "file", impl->sink, impl->pool, spdlog::async_overflow_policy::overrun_oldest);
        impl->logger->set_pattern(stamped ? "%Y-%m-%dT%H:%M:%S.%e %l %v" : "%v");
        impl->logger->set_level(spdlog::level::trace);
        // A write that fails later (disk full) must not print on the console.
        impl->logger->set_error_handler([](const std::string&) {});
        return std::unique_ptr<LineFile>(new LineFile(std::move(impl)));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

LineFile::LineFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

LineFile::~LineFile() {
    // The queued lines keep the logger alive; the pool's thread writes them all before it
    // ends, and the file is closed when the last of them is done.
    m_impl->logger.reset();
    m_impl->pool.reset();
}

void LineFile::flush() {
    m_impl->logger->flush();  // queued behind every line written so far
    m_impl->sink->wait_for_flushes(++m_impl->flushes_asked);
}

void LineFile::write(std::string_view line, LogLevel level) {
    m_impl->logger->log(spdlog_level(level), spdlog::string_view_t(line.data(), line.size()));
    // Half the queue waiting: the writer is behind, most often because it has had no core (a
    // game pinned to one, a level built in one go). It gets its turn now, before the oldest
    // lines would give way. A writer waiting for the disk cannot run, and the game goes on.
    if (m_impl->pool->queue_size() > kQueuedLines / 2) std::this_thread::yield();
}

#else
// Without spdlog (the web build: no threads), lines are written at once, capped the same way.
struct LineFile::Impl {
    std::filesystem::path file;
    std::size_t max_bytes = 0;
    std::FILE* out = nullptr;
    std::size_t size = 0;
    std::unique_ptr<KeptHead> head;
};

std::unique_ptr<LineFile> LineFile::open(const std::filesystem::path& file, std::string& error,
                                         bool /*stamped*/, std::size_t max_bytes,
                                         std::size_t kept_head_lines) {
    error = prepare_file(file);
    if (!error.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->max_bytes = max_bytes;
    if (kept_head_lines > 0) {
        impl->head = std::make_unique<KeptHead>(kept_head_lines,
                                                head_room(max_bytes) - KeptHead::overhead());
        impl->max_bytes -= head_room(max_bytes);
    }
    impl->out = std::fopen(file.c_str(), "ab");
    if (!impl->out) {
        error = std::strerror(errno);
        return nullptr;
    }
    impl->size = static_cast<std::size_t>(std::ftell(impl->out));
    return std::unique_ptr<LineFile>(new LineFile(std::move(impl)));
}

LineFile::LineFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

LineFile::~LineFile() {
    if (m_impl->out) std::fclose(m_impl->out);
}

void LineFile::flush() {
    if (m_impl->out) std::fflush(m_impl->out);
}

void LineFile::write(std::string_view line, LogLevel /*level*/) {
    if (!m_impl->out) return;
    if (m_impl->size + line.size() + 1 > m_impl->max_bytes && m_impl->size > 0) {
        std::fclose(m_impl->out);
        std::rename(m_impl->file.c_str(), predecessor(m_impl->file).c_str());
        prepare_file(m_impl->file);
        m_impl->out = std::fopen(m_impl->file.c_str(), "ab");
        m_impl->size = 0;
        if (!m_impl->out) return;
        if (m_impl->head) m_impl->head->write_to(m_impl->out);
    }
    if (m_impl->head && m_impl->head->wants_more()) m_impl->head->take(line);
    std::fwrite(line.data(), 1, line.size(), m_impl->out);
    std::fputc('\n', m_impl->out);
    std::fflush(m_impl->out);
    m_impl->size += line.size() + 1;
}
#endif

namespace {

// Writes out the repeats of the file's last line that were folded: once more as itself, or as
// one line that counts them.
void write_repeats(LogState& s) {
    if (s.repeats == 0 || !s.file) return;
    if (s.repeats == 1)
        s.file->write(s.last_text, s.last_level);
    else
        s.file->write("last line repeated " + std::to_string(s.repeats) + " times", s.last_level);
    s.repeats = 0;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.to_stderr && level >= s.stderr_min) std::cerr << text << '\n';
    if (s.file) {
        // A line the game writes every frame ("Run Away") would fill the file in minutes and
        // push the start of the session out: its repeats are counted, as system loggers do.
        if (text == s.last_text && level == s.last_level) {
            ++s.repeats;
        } else {
            write_repeats(s);
            s.file->write(text, level);
            s.last_text.assign(text);
            s.last_level = level;
        }
    }
    // A sink may add or remove sinks; iterate over a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& e : sinks)
        if (level >= e.min) e.sink(text);
}

std::size_t Log::add_sink(LogSink sink, LogLevel min) {
    LogState& s = state();
    std::size_t id = s.next_id++;
    s.sinks.push_back({id, std::move(sink), min});
    return id;
}

void Log::remove_sink(std::size_t id) {
    auto& sinks = state().sinks;
    sinks.erase(
        std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
        sinks.end());
}

void Log::set_stderr_enabled(bool enabled) {
    state().to_stderr = enabled;
}

void Log::set_stderr_level(LogLevel min) {
    state().stderr_min = min;
}

bool Log::open_file(const std::filesystem::path& file) {
    std::string error;
    std::unique_ptr<LineFile> out = LineFile::open(file, error, /*stamped=*/true,
                                                   LineFile::kDefaultMaxBytes, kSessionHeadLines);
    if (!out) {
        warning("log: cannot write the log file " + file.string() + " (" + error +
                "); logging to the console only");
        return false;
    }
    LogState& s = state();
    write_repeats(s);
    s.file = std::move(out);
    s.last_text.clear();
    s.repeats = 0;
    return true;
}

void Log::close_file() {
    LogState& s = state();
    write_repeats(s);
    s.file.reset();
    s.last_text.clear();
}

std::string log_quote(std::string_view text, std::size_t max_bytes) {
    std::string out = "\"";
    const std::size_t shown = std::min(text.size(), max_bytes);
    for (std::size_t i = 0; i < shown; ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

LogCapture::LogCapture(LogLevel min)
    : m_id(Log::add_sink([this](std::string_view l) { m_lines.emplace_back(l); }, min)) {}

LogCapture::~LogCapture() {
    Log::remove_sink(m_id);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t LogCapture::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), text));
}

}  // namespace fb
