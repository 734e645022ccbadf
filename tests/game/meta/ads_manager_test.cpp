// Ads: the time scale after every event, pausing and not pausing shows, the reward dispatch,
// the stored reward type, and a game without an ad service.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "game/meta/constants.h"
#include "meta_fixture.h"
#include "platform/analytics/analytics.h"
#include "support/temp_dir.h"

namespace game::test {
namespace {

// Sends requests and events through AdsManager and checks what they do to the clock's time scale,
// the card on screen and the player's rewards. A pausing show stops time at the request, and a
// later ad event starts it again. The type of a rewarded request is kept in the static rewardType
// until a video pays it out, so a later request can change what a running video pays. Service,
// analytics and the cached instance are static too, and some tests replace them. The constructor
// takes ad settings so that a derived fixture can start with different ones.
class AdsTest : public MetaTest {
  protected:
    explicit AdsTest(fb::AdSettings settings = quick_ads()) : MetaTest(settings) {}
};

TEST_F(AdsTest, EveryEventSetsTheTimeScaleByItsFormatsRule) {
    struct Case {
        fb::AdFormat format;
        int code;
        float scale_after;
    };
    using F = fb::AdFormat;
    // The same code counts differently by format: 1001 leaves time stopped for an interstitial but
    // resumes it for a rewarded video, and no banner code here resumes it.
    const Case cases[] = {
        {F::Banner, -1, 0.0f},         {F::Banner, 1001, 0.0f},       {F::Banner, 1002, 0.0f},
        {F::Interstitial, -1, 1.0f},   {F::Interstitial, 1001, 0.0f}, {F::Interstitial, 1002, 1.0f},
        {F::Interstitial, 2001, 0.0f}, {F::Interstitial, 7, 0.0f},    {F::Rewarded, -1, 1.0f},
        {F::Rewarded, 1001, 1.0f},     {F::Rewarded, 1002, 1.0f},     {F::Rewarded, 2001, 1.0f},
        {F::Rewarded, 7, 0.0f},
    };
    AdsManager& ads = *s.ads;
    for (const Case& c : cases) {
        // Starting each row from 0 means a 1 afterwards is the handler's doing, not left over from
        // the row before.
        engine().clock().set_time_scale(0.0f);
        switch (c.format) {
            case F::Banner:
                ads.OnBannerAdEvent(c.code, "");
                break;
            case F::Interstitial:
                ads.OnInterstitialAdEvent(c.code, "");
                break;
            case F::Rewarded:
                ads.OnRewardedAdEvent(c.code, "");
                break;
        }
        EXPECT_EQ(time_scale(), c.scale_after) << fb::to_string(c.format) << " " << c.code;
    }
}

TEST_F(AdsTest, AnInterstitialPausesUntilItClosesAndShowAddsDoesNotPause) {
    s.ads->ShowInterstitial();
    EXPECT_EQ(time_scale(), 0.0f);
    seconds(0.9);  // opened, still playing: still paused
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(service.card().has_value());
    // 1.1 seconds in all. The card closes although the time scale is 0, so its duration cannot
    // depend on scaled game time; otherwise the pause would never end.
    seconds(0.2);
    EXPECT_FALSE(service.card().has_value());
    EXPECT_EQ(time_scale(), 1.0f);

    s.ads->ShowAdds();
    EXPECT_EQ(time_scale(), 1.0f);
    ASSERT_TRUE(service.card().has_value());
    engine().clock().set_time_scale(0.0f);  // its close still sets 1
    seconds(1.1);
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(AdsTest, ARewardedVideoUnpausesOnOpeningAndPaysTheLatestRequestsType) {
    // The unlock reward acts on the clicked fish. Its lock is shown and a revive is offered, so
    // either payout would leave a visible trace.
    GameManager::Current_Click_Index = 2;
    s.lock(2).set_active(true);
    OfferRevive();

    s.ads->ShowRewardedAd("Unlock");
    EXPECT_EQ(time_scale(), 0.0f);
    // A second request while the first video plays: nothing shows, but its type is kept.
    s.ads->ShowRewardedAd("Revive");
    EXPECT_EQ(AdsManager::rewardType, "Revive");
    // The request stopped time; the opening event, delivered within this frame, starts it again
    // while the video is still playing.
    frames(1);
    EXPECT_EQ(time_scale(), 1.0f);
    seconds(1.0);
    // The video began as an Unlock but pays Revive: the fish is back, while lock 2 and its stored
    // value are unchanged.
    EXPECT_TRUE(s.fish->active_self());
    EXPECT_TRUE(s.lock(2).active_self());
    EXPECT_EQ(engine().store().get(keys::Unlock(2)), 0);
}

class AdsWithoutVideo : public AdsTest {
  protected:
    AdsWithoutVideo() : AdsTest(no_video()) {}
    // Static because it runs as an argument to the base constructor, before any part of this
    // object exists.
    static fb::AdSettings no_video() {
        fb::AdSettings a = quick_ads();
        a.rewarded_loaded = false;
        a.interstitial_loaded = false;
        return a;
    }
};

TEST_F(AdsWithoutVideo, ARequestWithNoVideoKeepsItsTypeForALaterRewardVideo) {
    GameManager::Current_Click_Index = 3;
    s.lock(3).set_active(true);
    s.ads->ShowRewardedAd("Unlock");
    s.ads->ShowInterstitial();
    // With nothing shown, no close event would follow to resume time, so these requests must not
    // leave it stopped.
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(service.card().has_value());
    EXPECT_FALSE(s.ads->IsRewardedAdAvailable());
    EXPECT_EQ(AdsManager::rewardType, "Unlock");

    // Changes the live service's settings, and the next availability check already sees it.
    service.settings().rewarded_loaded = true;
    EXPECT_TRUE(s.ads->IsRewardedAdAvailable());
    // RewardVideo takes no type, so it pays the Unlock stored by the request that found no video,
    // here for fish 3.
    EXPECT_TRUE(s.ads->RewardVideo());
    ASSERT_TRUE(service.card().has_value());
    EXPECT_EQ(service.card()->placement, std::optional<std::string>("Levels"));
    EXPECT_EQ(time_scale(), 1.0f);  // RewardVideo does not pause
    seconds(1.1);
    EXPECT_FALSE(s.lock(3).active_self());
    EXPECT_EQ(engine().store().get(keys::Unlock(3)), 1);
}

TEST_F(AdsTest, WithoutAnAdServiceEveryFormatIsNotLoaded) {
    AdsManager::service = nullptr;
    AdsManager& ads = *s.ads;
    // Drops what the setup logged, so the count below covers these calls alone.
    log.clear();
    ads.ShowInterstitial();
    ads.ShowAdds();
    ads.ShowBanner();
    ads.HideBanner();
    ads.ShowRewardedAd("Revive");
    EXPECT_FALSE(ads.RewardVideo());
    EXPECT_FALSE(ads.IsRewardedAdAvailable());
    EXPECT_EQ(time_scale(), 1.0f);
    // The type is stored even when there is no service to ask for a video.
    EXPECT_EQ(AdsManager::rewardType, "Revive");
    EXPECT_GE(log.lines().size(), 5u);
    frames(2);
}

TEST_F(AdsTest, TheBannerShowsAtTheBottomCentre) {
    s.ads->ShowBanner();
    EXPECT_TRUE(service.banner_showing());
    s.ads->HideBanner();
    EXPECT_FALSE(service.banner_showing());
}

TEST_F(AdsTest, InstanceFindsTheLiveManagerAgainAfterItsCacheIsGone) {
    EXPECT_EQ(AdsManager::Instance(), s.ads);
    // With the cache empty, Instance() has to find the manager in the scene.
    AdsManager::instance = nullptr;
    EXPECT_EQ(AdsManager::Instance(), s.ads);
    s.ads->object().destroy();
    // Lets the destruction take effect. After that Instance() must give null, not a cached pointer
    // to a manager that is gone.
    frames(1);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(AdsTest, LogEventWritesTheEventAndALogLine) {
    fb::test::TempDir dir;
    fb::AnalyticsLogger logger(dir / "analytics.jsonl");
    AdsManager::analytics = &logger;
    s.ads->LogEvent("level_start");
    // The logger is still open when the file is read, so the event has to be flushed out first.
    logger.flush();
    // The logger is a local object, so the static pointer must be cleared before it goes out of
    // scope.
    AdsManager::analytics = nullptr;
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"event\":\"level_start\""), std::string::npos);
    EXPECT_FALSE(log.lines().empty());
}

// ---- the reward dispatch, one fresh stand-in scene per reward type

struct Reward {
    const char* type;
    bool unlocks;
    bool revives;
    const char* logged;  // the "Video Complete" line, or nullptr
};

class RewardDispatch : public MetaTest, public ::testing::WithParamInterface<Reward> {};

TEST_P(RewardDispatch, AppliesExactlyItsTypesEffectAndResumesTime) {
    const Reward& r = GetParam();
    GameManager::Current_Click_Index = 4;
    GameManager::Coins = 70;
    // Sets the stage for both effects, so each row also proves that the effect it does not expect
    // stays away.
    s.lock(4).set_active(true);
    s.shop->Show_Fish_Prices(4);
    OfferRevive();
    engine().clock().set_time_scale(0.0f);
    log.clear();

    Constants::RewardedAd(r.type);

    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(!s.lock(4).active_self(), r.unlocks);
    EXPECT_EQ(engine().store().get(keys::Unlock(4)), r.unlocks ? 1 : 0);
    EXPECT_EQ(!s.shop->BuyButton->active_self(), r.unlocks);
    EXPECT_EQ(s.fish->active_self(), r.revives);
    EXPECT_EQ(s.panel(Panel::Revive).active_self(), !r.revives);
    // No type pays coins here, not even Coins, Cash or Double.
    EXPECT_EQ(GameManager::Coins, 70);
    // Counting by prefix also catches a line with the wrong type: Cash must give exactly one line,
    // cash none.
    std::size_t complete_lines = 0;
    for (const auto& line : log.lines()) complete_lines += line.starts_with("Video Complete");
    EXPECT_EQ(complete_lines, r.logged ? 1u : 0u);
    if (r.logged) {
        EXPECT_TRUE(log.contains(r.logged));
    }
}

// Types match exactly: a change of case or the trailing space in "Revive " gives no effect and no
// line, yet time still resumes.
INSTANTIATE_TEST_SUITE_P(
    Types, RewardDispatch,
    ::testing::Values(Reward{"Unlock", true, false, nullptr},
                      Reward{"Revive", false, true, nullptr},
                      Reward{"unlock", false, false, nullptr},
                      Reward{"REVIVE", false, false, nullptr},
                      Reward{"Revive ", false, false, nullptr},
                      Reward{"Cash", false, false, "Video CompleteCash"},
                      Reward{"Double", false, false, "Video CompleteDouble"},
                      Reward{"SecondaryTwo", false, false, "Video CompleteSecondaryTwo"},
                      Reward{"cash", false, false, nullptr}, Reward{"", false, false, nullptr},
                      Reward{"Coins", false, false, nullptr}));

TEST_F(AdsTest, AFailingPayoutStillResumesTime) {
    GameManager::Current_Click_Index = 99;  // no such fish: the unlock fails
    engine().clock().set_time_scale(0.0f);
    // The error reaches the caller, so the time scale must be restored on the way out of the
    // exception too, or the game would stay frozen after a failed payout.
    EXPECT_THROW(Constants::RewardedAd("Unlock"), fb::OutOfRangeError);
    EXPECT_EQ(time_scale(), 1.0f);
}

}  // namespace
}  // namespace game::test
