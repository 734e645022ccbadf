/*
 * Asks for advertising consent, moves on to the next scene, and stands between the game and the ad
 * service. The manager's object survives scene loads, so the handlers given to the service in
 * on_start can go on reaching it. Show calls go out only when the format is loaded, and results
 * return later as event codes. Two of the show calls stop the game through the time scale, and the
 * event handlers set it running again. The type of a requested reward waits in rewardType until
 * the service reports it earned.
 */
#include "game/meta/ads_manager.h"

#include <optional>
#include "game/state/class_wide.h"

#include "game/meta/constants.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

namespace {

constexpr float kConsentToSceneDelay = 1.0f;
constexpr int kBannerBottomCentre = fb::banner_align::kBottom | fb::banner_align::kCenter;  // 34

void set_time_scale(float scale) {
    fb::Engine::current().clock().set_time_scale(scale);
}

// Without a service wired in (a test, a tool), every format reads as not loaded.
bool banner_loaded() {
    // The service pointer is tested first, so a true result also tells the caller that service may
    // be dereferenced. The two functions below follow the same rule.
    return AdsManager::service && AdsManager::service->is_banner_loaded();
}
bool interstitial_loaded() {
    return AdsManager::service && AdsManager::service->is_interstitial_loaded();
}
bool rewarded_loaded() {
    return AdsManager::service && AdsManager::service->is_rewarded_loaded();
}

// Adds the error only when there is one: "Ads: interstitial error" with "timeout" gives "Ads:
// interstitial error: timeout", and with an empty error the text stays as it is.
std::string with_error(std::string text, const std::string& error) {
    if (!error.empty()) text += ": " + error;
    return text;
}

}  // namespace

void AdsManager::declare_operations(fb::OperationTable& ops) {
    ops.add("LoadNextScene", &AdsManager::LoadNextScene);
    ops.add("AcceptConsent", &AdsManager::AcceptConsent);
    ops.add("RejectConsent", &AdsManager::RejectConsent);
    ops.add("ShowBanner", &AdsManager::ShowBanner);
    ops.add("HideBanner", &AdsManager::HideBanner);
    ops.add("ShowInterstitial", &AdsManager::ShowInterstitial);
    ops.add("ShowAdds", &AdsManager::ShowAdds);
    ops.add("RewardVideo", &AdsManager::RewardVideo);
    ops.add("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    ops.add("IsRewardedAdAvailable", &AdsManager::IsRewardedAdAvailable);
    ops.add("LogEvent", &AdsManager::LogEvent);
}

fb::Handle<AdsManager> AdsManager::Instance() {
    // The handle is looked up when it is empty or its manager is gone, then kept for later calls.
    // With no engine running, the result is an empty handle, so callers have to test it.
    if (!instance && fb::Engine::has_current())
        instance = fb::Engine::current().find_component<AdsManager>();
    return instance;
}

const ClassWideReset kAdsManagerReset(&AdsManager::reset_class_wide);

void AdsManager::reset_class_wide() {
    // Only the pending reward type is cleared; the service, the analytics and the cached instance
    // are left alone.
    rewardType.clear();
}

void AdsManager::on_create() {
    // The presence of the key counts, not its value: a stored refusal (0) skips the popup just as
    // a stored acceptance (1) does.
    if (prefs::HasKey(keys::isConsentYes)) {
        LoadNextScene();
    } else {
        adsConcentPopup->set_active(true);
    }
    engine().mark_survives_scene_load(object());
    // The time scale belongs to the engine's clock, not to this object, so it is put back to
    // normal speed here.
    set_time_scale(1.0f);
}

void AdsManager::on_start() {
    if (!service) {
        fb::Log::line("Ads: no ad service is wired in; no advertisement will show");
        return;
    }
    // Fixed flags, whatever the stored consent answer.
    service->set_gdpr(true);
    service->set_coppa(false);
    service->set_ccpa(false);

    // The handlers outlive scene loads; they reach this manager through a handle so that a
    // late event after the manager is gone does nothing.
    fb::Handle<AdsManager> self = handle();
    // Set before initialize, so that a result reported during that call is not missed.
    service->set_init_handler([self](bool success, const std::string& error) {
        if (AdsManager* m = self.get()) m->OnAdsInitialized(success, error);
    });
    service->initialize();
    service->set_banner_handler([self](int code, const std::string& error) {
        if (AdsManager* m = self.get()) m->OnBannerAdEvent(code, error);
    });
    service->set_interstitial_handler([self](int code, const std::string& error) {
        if (AdsManager* m = self.get()) m->OnInterstitialAdEvent(code, error);
    });
    service->set_rewarded_handler([self](int code, const std::string& error) {
        if (AdsManager* m = self.get()) m->OnRewardedAdEvent(code, error);
    });
}

void AdsManager::LoadNextScene() {
    engine().load_scene(nextSceneName);
}

void AdsManager::AcceptConsent() {
    adsConcentPopup->set_active(false);
    prefs::SetInt(keys::isConsentYes, 1);
    object().set_active(true);
    // The scene is named by operation, so this text must match the entry in declare_operations.
    // RejectConsent relies on the same entry.
    invoke("LoadNextScene", kConsentToSceneDelay);
}

void AdsManager::RejectConsent() {
    adsConcentPopup->set_active(false);
    // Writing 0 still creates the key, so the question is not asked again at the next start.
    prefs::SetInt(keys::isConsentYes, 0);
    object().set_active(true);
    invoke("LoadNextScene", kConsentToSceneDelay);
}

void AdsManager::ShowBanner() {
    // A loaded banner implies a service, so the call below needs no null test of its own.
    if (banner_loaded()) {
        service->show_banner(kBannerBottomCentre);
    } else {
        fb::Log::line("Ads: banner not loaded");
    }
}

void AdsManager::HideBanner() {
    if (service) {
        service->hide_banner();
    } else {
        fb::Log::line("Ads: no ad service, no banner to hide");
    }
}

void AdsManager::ShowInterstitial() {
    if (interstitial_loaded()) {
        service->show_interstitial();
        // Game time stands still until OnInterstitialAdEvent receives a closed or error event.
        // When nothing is loaded no event will follow, so the time scale must stay untouched in
        // the other branch.
        set_time_scale(0.0f);
    } else {
        fb::Log::line("Ads: interstitial not loaded");
    }
}

// Shows the same format as ShowInterstitial but leaves the time scale as it is, so the game is not
// stopped from here.
void AdsManager::ShowAdds() {
    if (interstitial_loaded()) {
        service->show_interstitial();
    } else {
        fb::Log::line("Ads: interstitial not loaded");
    }
}

// Returns whether a video was requested, not whether it was watched; that is reported later to
// OnRewardedAdEvent. The time scale is left alone.
bool AdsManager::RewardVideo() {
    if (rewarded_loaded()) {
        service->show_rewarded(std::string("Levels"));
        return true;
    }
    fb::Log::line("Ads: rewarded video not loaded");
    return false;
}

void AdsManager::ShowRewardedAd(const std::string& type) {
    // Stored before the video is requested, because the rewarded event carries only a code and an
    // error text and OnRewardedAdEvent reads the type from here.
    rewardType = type;
    if (rewarded_loaded()) {
        service->show_rewarded(std::nullopt);
        set_time_scale(0.0f);
    } else {
        fb::Log::line("Ads: rewarded video not loaded");
    }
}

bool AdsManager::IsRewardedAdAvailable() {
    return rewarded_loaded();
}

void AdsManager::LogEvent(const std::string& name) {
    // Analytics is optional; the log line is written with or without it.
    if (analytics) analytics->log_event(name);
    fb::Log::line("Analytics event: " + name);
}

void AdsManager::OnAdsInitialized(bool success, const std::string& error) {
    fb::Log::line(success ? std::string("Ads: initialised")
                          : with_error("Ads: initialisation failed", error));
}

void AdsManager::OnBannerAdEvent(int code, const std::string& error) {
    fb::Log::line(with_error("Ads: banner event " + std::to_string(code), error));
}

void AdsManager::OnInterstitialAdEvent(int code, const std::string& error) {
    switch (code) {
        case fb::ad_event::kError:
            fb::Log::line(with_error("Ads: interstitial error", error));
            // An ad that fails sends the game back to normal speed as a closed one does; otherwise
            // a failure after ShowInterstitial would leave the time scale at 0.
            set_time_scale(1.0f);
            break;
        case fb::ad_event::kOpened:
            fb::Log::line("Ads: interstitial opened");
            break;
        case fb::ad_event::kClosed:
            fb::Log::line("Ads: interstitial closed");
            set_time_scale(1.0f);
            break;
        default:
            break;
    }
}

void AdsManager::OnRewardedAdEvent(int code, const std::string& error) {
    switch (code) {
        case fb::ad_event::kOpened:
            fb::Log::line("Ads: rewarded video opened");
            break;
        case fb::ad_event::kClosed:
            fb::Log::line("Ads: rewarded video closed");
            break;
        case fb::ad_event::kRewarded:
            fb::Log::line("Ads: rewarded video watched, reward " + rewardType);
            // This is where the reward is handed out, by the type that ShowRewardedAd stored.
            // Closing the video alone grants nothing.
            Constants::RewardedAd(rewardType);
            break;
        case fb::ad_event::kError:
            fb::Log::line(with_error("Ads: rewarded video error", error));
            break;
        default:
            // A return and not a break, so that an unknown code does not reach the time scale
            // change below.
            return;
    }
    set_time_scale(1.0f);
}

}  // namespace game
