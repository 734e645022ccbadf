/*
 * Each event name becomes a JSON object with the current UTC time, written to a line file that the
 * first event opens; if opening fails, a flag stops later events from trying again and they are
 * dropped.
 */
#include "platform/analytics/analytics.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

namespace fb {

AnalyticsLogger::AnalyticsLogger(std::filesystem::path file, std::size_t max_bytes)
    : m_file(std::move(file)), m_max_bytes(max_bytes) {}

void AnalyticsLogger::log_event(std::string_view name) {
    if (!m_out && !m_reported_failure) {
        std::string error;
        m_out = LineFile::open(m_file, error, /*stamped=*/false, m_max_bytes);
        if (!m_out) {
            m_reported_failure = true;
            Log::warning("analytics: cannot write " + m_file.string() + " (" + error +
                         "); events are not kept");
        }
    }
    if (!m_out) return;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    nlohmann::json line = {{"time", stamp}, {"event", std::string(name)}};
    // Bytes that are not valid UTF-8 are replaced, where the default setting would throw.
    m_out->write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace fb
