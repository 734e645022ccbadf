#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace fb {
namespace {

struct SinkEntry {
    std::size_t id;
    LogSink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    std::size_t next_id = 1;
    bool to_stderr = true;
    std::unique_ptr<std::ofstream> file;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::line(std::string_view text) {
    LogState& s = state();
    if (s.to_stderr) {
        std::cerr << text << '\n';
    }
    if (s.file) {
        *s.file << text << '\n';
        s.file->flush();
    }
    // A sink may add or remove sinks; iterate over a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& e : sinks) {
        e.sink(text);
    }
}

std::size_t Log::add_sink(LogSink sink) {
    LogState& s = state();
    std::size_t id = s.next_id++;
    s.sinks.push_back({id, std::move(sink)});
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

bool Log::open_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto out = std::make_unique<std::ofstream>(file, std::ios::app);
    if (!*out) {
        line("log: cannot open log file " + file.string() + "; logging to the console only");
        return false;
    }
    state().file = std::move(out);
    return true;
}

void Log::close_file() {
    state().file.reset();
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

LogCapture::LogCapture()
    : m_id(Log::add_sink([this](std::string_view l) { m_lines.emplace_back(l); })) {}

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
