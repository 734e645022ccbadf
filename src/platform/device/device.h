#pragma once
// Device services the game asks for: vibration, opening a web address, the application's
// package identifier, and ending the application.
//
// The Device facade checks requests and hands them to a backend: the SDL one in the window
// build (platform/sdl/sdl_device.h), LoggingDevice by default, RecordingDevice in tests. Web
// addresses are only ever opened by the backend's own call (never through a shell), and only
// http and https addresses get that far.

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
};

// Writes what was asked to the log: "vibrate", "open url <address>".
class LoggingDevice : public DeviceBackend {
  public:
    void vibrate() override;
    void open_url(const std::string& url) override;
};

// Keeps every request, for tests.
class RecordingDevice : public DeviceBackend {
  public:
    void vibrate() override { ++m_vibrations; }
    void open_url(const std::string& url) override { m_urls.push_back(url); }
    int vibrations() const { return m_vibrations; }
    const std::vector<std::string>& urls() const { return m_urls; }

  private:
    int m_vibrations = 0;
    std::vector<std::string> m_urls;
};

// An absolute http:// or https:// address with a host and no spaces or control characters.
bool is_web_address(std::string_view url);

class Device {
  public:
    static constexpr std::string_view kDefaultPackageIdentifier = "com.finbite.game";

    static void vibrate();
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
    // For tests: the logging backend and the default package identifier.
    static void reset();
};

}  // namespace fb
