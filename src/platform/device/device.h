#pragma once
// Device services the game asks for: vibration, opening a web address, the application's
// package identifier, and ending the application.
//
// The Device facade checks requests and hands them to a backend: the SDL one in the window
// build (platform/sdl/sdl_device.h), LoggingDevice by default, RecordingDevice in tests. Web
// addresses are only ever opened by the backend's own call (never through a shell), and only
// http and https addresses get that far.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    // A short buzz (the game uses one strength and length).
    virtual void vibrate() = 0;
    // `url` has been checked by Device::open_url.
    virtual void open_url(const std::string& url) = 0;
    // A pattern of buzzes: on, off, on... in milliseconds. A new request replaces one still
    // playing (as a phone's and a controller's vibration do). By default: one plain buzz.
    virtual void vibrate_pattern(std::span<const int> /*on_off_ms*/) { vibrate(); }
    // Whether the application can end itself here (a browser tab cannot).
    virtual bool can_quit() const { return true; }
    // Whether the system asks applications for less motion (a browser's
    // prefers-reduced-motion: reduce).
    virtual bool prefers_reduced_motion() const { return false; }
};

// Writes what was asked to the log: "vibrate", "open url <address>".
class LoggingDevice : public DeviceBackend {
  public:
    void vibrate() override;
    void open_url(const std::string& url) override;
    // Patterns go unlogged: the game asks for one at every bite.
    void vibrate_pattern(std::span<const int> /*on_off_ms*/) override {}
};

// Keeps every request, for tests.
class RecordingDevice : public DeviceBackend {
  public:
    void vibrate() override { ++m_vibrations; }
    void open_url(const std::string& url) override { m_urls.push_back(url); }
    void vibrate_pattern(std::span<const int> on_off_ms) override {
        m_patterns.emplace_back(on_off_ms.begin(), on_off_ms.end());
    }
    bool can_quit() const override { return m_can_quit; }
    int vibrations() const { return m_vibrations; }
    const std::vector<std::string>& urls() const { return m_urls; }
    const std::vector<std::vector<int>>& patterns() const { return m_patterns; }
    void set_can_quit(bool can) { m_can_quit = can; }

  private:
    int m_vibrations = 0;
    std::vector<std::string> m_urls;
    std::vector<std::vector<int>> m_patterns;
    bool m_can_quit = true;
};

// An absolute http:// or https:// address with a host and no spaces or control characters.
bool is_web_address(std::string_view url);

class Device {
  public:
    static constexpr std::string_view kDefaultPackageIdentifier = "com.finbite.game";

    // Both reach the backend only while vibration is on (the player's setting; on at start).
    static void vibrate();
    static void vibrate_pattern(std::span<const int> on_off_ms);
    static void set_vibration_enabled(bool enabled);
    static bool vibration_enabled();
    static bool can_quit();
    static bool prefers_reduced_motion();
    // Opens the address when is_web_address(url); otherwise refuses with one log line
    // ("open url refused: ...") and returns false.
    static bool open_url(std::string_view url);
    static const std::string& package_identifier();
    static void set_package_identifier(std::string id);
    // Asks the running engine to end the application (after the current frame).
    static void quit();

    // The backend stays owned by the caller; nullptr restores the logging one.
    static void set_backend(DeviceBackend* backend);
    static DeviceBackend& backend();
    // For tests: the logging backend, the default package identifier, vibration on.
    static void reset();
};

}  // namespace fb
