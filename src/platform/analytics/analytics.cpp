#include "platform/analytics/analytics.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace fb {

AnalyticsLogger::AnalyticsLogger(std::filesystem::path file) : m_file(std::move(file)) {}

void AnalyticsLogger::log_event(std::string_view name) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    nlohmann::json line = {{"time", stamp}, {"event", std::string(name)}};
    std::ofstream out(m_file, std::ios::app);
    if (out) out << line.dump() << '\n';
    if (!out && !m_reported_failure) {
        m_reported_failure = true;
        Log::line("analytics: cannot write " + m_file.string() + "; events are not kept");
    }
}

}  // namespace fb
