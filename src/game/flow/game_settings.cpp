/*
 * Builds the game's settings from defaults and an optional JSON file, and makes the store link
 * from them. load fills a fresh GameSettings, lets take override its fields one at a time, then
 * moves the result into the one shared object that current returns. Both load and reset end by
 * passing the package identifier to fb::Device, so the device layer follows the settings.
 * store_page_url reads the fields when it is called, so it reflects the latest load.
 */
#include "game/flow/game_settings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "game/state/class_wide.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/device/device.h"

namespace game {

namespace {

// Three addresses and a name fit in far less; a larger file is not ours.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} * 1024;

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Takes the text under `key` when it is a usable value; one log line for each problem.
void take(const nlohmann::json& doc, const char* key, std::string& out, bool web_address) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_string()) {
        fb::Log::warning(std::string("settings.json: ") + key + " is not a text; keeping " +
                         fb::log_quote(out));
        return;
    }
    std::string value = it->get<std::string>();
    // Addresses must pass is_web_address, while the package identifier only has to be non-empty. A
    // refused value leaves out untouched, so the default stays.
    if (web_address ? !fb::is_web_address(value) : value.empty()) {
        fb::Log::warning(std::string("settings.json: ") + key + " " + fb::log_quote(value) +
                         (web_address ? " is not a web address" : " is empty") + "; keeping " +
                         fb::log_quote(out));
        return;
    }
    out = std::move(value);
}

}  // namespace

std::string url_encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A byte from 0x80 up can be negative as a plain char, and c >> 4 would then index outside
        // kHex. A space (0x20) becomes %20, and the UTF-8 pair C3 A9 becomes %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string GameSettings::store_page_url() const {
    // An address that already carries a query gets the id as one more parameter.
    const char separator = StorePageAddress.find('?') == std::string::npos ? '?' : '&';
    return StorePageAddress + separator + "id=" + url_encode(PackageIdentifier);
}

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

const ClassWideReset kGameSettingsReset(&GameSettings::reset);

void GameSettings::reset() {
    current() = GameSettings{};
    fb::Device::set_package_identifier(current().PackageIdentifier);
}

void GameSettings::load(const std::filesystem::path& data_dir) {
    // Starting from the defaults and not from current() means that a second load keeps nothing of
    // the first.
    GameSettings settings;
    const std::filesystem::path file = data_dir / "settings.json";
    fb::TextFileError error;
    std::optional<std::string> text = fb::read_text_file(file, kMaxSettingsBytes, error);
    if (!text) {
        // A missing file is a normal case and stays silent; other read failures are logged.
        if (!error.missing)
            fb::Log::warning("settings.json cannot be read (" + error.reason +
                             "); using the built-in settings");
    } else {
        // With exceptions off, a syntax error comes back as a discarded value, which is tested
        // before the type.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            fb::Log::warning("settings.json cannot be read as JSON; using the built-in settings");
        } else if (!doc.is_object()) {
            fb::Log::warning("settings.json does not hold an object; using the built-in settings");
        } else {
            take(doc, "StorePageAddress", settings.StorePageAddress, true);
            take(doc, "PrivacyPolicyAddress", settings.PrivacyPolicyAddress, true);
            take(doc, "PackageIdentifier", settings.PackageIdentifier, false);
        }
    }
    current() = std::move(settings);
    fb::Device::set_package_identifier(current().PackageIdentifier);
}

}  // namespace game
