/*
 * Checks device requests against shared state and passes the permitted ones to the current
 * backend. The settings, the chosen backend and the fallback logger sit in one function-local
 * static reached through state(). Vibration requests stop here while the setting is off, and an
 * address must pass is_web_address before the backend sees it. Quitting goes to the running engine
 * instead of the backend.
 */
#include "platform/device/device.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fb {
namespace {

// The backend pointer is borrowed; while it is null, requests go to the logging member, so they
// work before set_backend is called.
struct DeviceState {
    LoggingDevice logging;
    DeviceBackend* backend = nullptr;
    std::string package_id{Device::kDefaultPackageIdentifier};
    bool vibration = true;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// Only s is lowered, so prefix must already be lower case. The cast keeps bytes above 0x7f from
// reaching tolower as negative values, which is undefined.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void LoggingDevice::vibrate() {
    Log::line("vibrate");
}

void LoggingDevice::open_url(const std::string& url) {
    Log::line("open url " + url);
}

bool is_web_address(std::string_view url) {
    std::size_t scheme = 0;
    if (starts_with_nocase(url, "https://")) {
        scheme = 8;
    } else if (starts_with_nocase(url, "http://")) {
        scheme = 7;
    } else {
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    // The host runs to the first '/', '?' or '#', and must be there (user info is refused:
    // it only serves to disguise where an address leads).
    const std::string_view rest = url.substr(scheme);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.find('@') != std::string_view::npos) return false;
    for (char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    }
    const std::size_t colon = host.rfind(':');
    // An IPv6 host ends with ']'; otherwise what follows the last ':' is the port.
    if (host.back() == ']' || colon == std::string_view::npos) return true;
    // For "a.b:80", colon is 3 and port is "80"; ":80" fails because nothing precedes the colon.
    const std::string_view port = host.substr(colon + 1);
    return colon > 0 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Device::vibrate() {
    if (state().vibration) backend().vibrate();
}

void Device::vibrate_pattern(std::span<const int> on_off_ms) {
    if (state().vibration && !on_off_ms.empty()) backend().vibrate_pattern(on_off_ms);
}

void Device::set_vibration_enabled(bool enabled) {
    state().vibration = enabled;
}

bool Device::vibration_enabled() {
    return state().vibration;
}

bool Device::can_quit() {
    return backend().can_quit();
}

bool Device::prefers_reduced_motion() {
    return backend().prefers_reduced_motion();
}

bool Device::open_url(std::string_view url) {
    if (!is_web_address(url)) {
        Log::warning("open url refused: " + log_quote(url) + " is not an http(s) address");
        return false;
    }
    backend().open_url(std::string(url));
    return true;
}

const std::string& Device::package_identifier() {
    return state().package_id;
}

void Device::set_package_identifier(std::string id) {
    state().package_id = std::move(id);
}

void Device::quit() {
    // Without a current engine the request is dropped.
    if (Engine::has_current()) Engine::current().request_quit();
}

// The pointer is kept as it is, so the backend must outlive its use here: replace it or call
// reset() before destroying it.
void Device::set_backend(DeviceBackend* backend) {
    state().backend = backend;
}

DeviceBackend& Device::backend() {
    DeviceState& s = state();
    return s.backend ? *s.backend : s.logging;
}

void Device::reset() {
    state().backend = nullptr;
    state().package_id = std::string(kDefaultPackageIdentifier);
    state().vibration = true;
}

}  // namespace fb
