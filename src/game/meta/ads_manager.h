#pragma once
// AdsManager: the game's only contact with the ad service and the analytics logger. It lives
// in the first scene, asks once for advertising consent, loads the gameplay scene and
// survives every later load. Interstitials and rewarded videos pause the game (time scale 0);
// the service's events set it back to 1.

#include <string>

#include "game/state/class_wide.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class AdService;
class AnalyticsLogger;
}  // namespace fb

namespace game {

class AdsManager : public fb::ComponentOf<AdsManager> {
  public:
    static constexpr std::string_view kTypeName = "AdsManager";
    static void declare_operations(fb::OperationTable& ops);

    // The live AdsManager, found among the loaded scenes when the cache is empty or gone.
    static fb::Handle<AdsManager> Instance();
    static inline ClassInstance<AdsManager> instance;
    static inline std::string rewardType;
    // Resets rewardType (registered for reset_class_wide_state).
    static void reset_class_wide();

    // The services the app wires in (not owned).
    static inline fb::AdService* service = nullptr;
    static inline fb::AnalyticsLogger* analytics = nullptr;

    fb::Handle<fb::SceneObject> adsConcentPopup;  // scene
    std::string nextSceneName = "LoadNextScene";  // scene gives the gameplay scene's name

    void LoadNextScene();
    void AcceptConsent();
    void RejectConsent();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowAdds();
    bool RewardVideo();
    void ShowRewardedAd(const std::string& rewardType);
    bool IsRewardedAdAvailable();
    void LogEvent(const std::string& name);

    void OnAdsInitialized(bool success, const std::string& error);
    void OnBannerAdEvent(int code, const std::string& error);
    void OnInterstitialAdEvent(int code, const std::string& error);
    void OnRewardedAdEvent(int code, const std::string& error);

  protected:
    void on_create() override;
    void on_start() override;
};

}  // namespace game
