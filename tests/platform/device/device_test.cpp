// Device services: only http(s) addresses are opened, requests reach the backend, and quit
// asks the engine to end.

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Device holds its backend for the whole program, so each test installs its own recorder. The
// destructor body runs before the members are destroyed, which means Device lets go of the
// recorder while it still exists.
class DeviceServices : public EngineTest {
  protected:
    DeviceServices() { Device::set_backend(&recorder); }
    ~DeviceServices() override { Device::reset(); }
    RecordingDevice recorder;
};

TEST_F(DeviceServices, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.finbite.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/privacy", true},
        {"https://example.com:8443/a#b", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.finbite.game", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf ~", false},
        {"http://example.com;xdg-open", false},
        {"https://example.com:80x/", false},
        {"http://[::1]:8080/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case so that a refusal can be checked as exactly one line.
        log.clear();
        EXPECT_EQ(Device::open_url(c.url), c.opens);
        if (!c.opens) {
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines().at(0).rfind("open url refused: ", 0), 0u);
            // An address with a line break must not split the entry, or its tail would read like a
            // log line of its own.
            EXPECT_EQ(log.lines().at(0).find('\n'), std::string::npos);  // one request, one line
        }
    }
    // Five cases in the table open; the refused ones must not reach the backend.
    EXPECT_EQ(recorder.urls().size(), 5u);
    // The address arrives unchanged, query included.
    EXPECT_EQ(recorder.urls().front(),
              "https://play.example.com/store/apps/details?id=com.finbite.game");
}

TEST_F(DeviceServices, VibrateQuitAndPackageIdentifier) {
    Device::vibrate();
    Device::vibrate();
    EXPECT_EQ(recorder.vibrations(), 2);
    EXPECT_EQ(Device::package_identifier(), "com.finbite.game");
    Device::set_package_identifier("com.example.other");
    EXPECT_EQ(Device::package_identifier(), "com.example.other");
    EXPECT_FALSE(engine().quit_requested());
    // Only raises a request on the engine, so the test carries on after it.
    Device::quit();
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(DeviceServices, WithoutABackendRequestsAreLogged) {
    // With no backend, accepted requests are written to the log in the order they were made.
    Device::set_backend(nullptr);
    Device::vibrate();
    Device::open_url("https://example.com/privacy");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"vibrate", "open url https://example.com/privacy"}));
}

}  // namespace
}  // namespace fb::test
