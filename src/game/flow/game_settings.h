#pragma once
// Settings of the game that are not persistent state: the two web addresses the prompts
// open and the application's package identifier. Defaults are built in; a settings file
// `settings.json` in the data folder may override them:
//   {"StorePageAddress": "https://...", "PrivacyPolicyAddress": "https://...",
//    "PackageIdentifier": "com.example.game"}
// A damaged or partly wrong file is reported in one log line per problem and the defaults
// stay for what it does not set right.

#include <filesystem>
#include <string>

namespace game {

struct GameSettings {
    std::string StorePageAddress = "https://play.google.com/store/apps/details";
    std::string PrivacyPolicyAddress = "https://finbite.example/privacy";
    std::string PackageIdentifier = "com.finbite.game";

    // The store page with the package identifier as the query parameter id, URL-encoded.
    std::string store_page_url() const;

    static GameSettings& current();
    // Reads <data dir>/settings.json when it exists (into current()), starting from the
    // defaults, and hands PackageIdentifier to fb::Device.
    static void load(const std::filesystem::path& data_dir);
    // Back to the built-in defaults (a fresh application; tests). Registered for
    // reset_class_wide_state.
    static void reset();
};

// Percent-encodes everything but unreserved characters (letters, digits, - . _ ~).
std::string url_encode(const std::string& text);

}  // namespace game
