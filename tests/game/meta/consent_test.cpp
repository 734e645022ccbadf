// The first scene: the consent popup on the first launch, the answer stored and the gameplay
// scene a second later, no popup on a later launch, the fixed privacy flags, and the
// AdsManager that outlives every later load.

#include <gtest/gtest.h>

#include "game/meta/ads_manager.h"
#include "game/scenes/first_scene.h"
#include "game/state/keys.h"
#include "platform/ads/ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

class ConsentTest : public fb::test::GameTest {
  protected:
    // The service is wired in twice: the engine runs it as a system, and AdsManager reaches it
    // through its static pointer. Both are set before a scene is loaded.
    ConsentTest() {
        engine().add_system(&service);
        AdsManager::service = &service;
        engine().register_scene(std::string(kFirstSceneName), build_first_scene);
        // A stand-in for the gameplay scene: only its name matters here.
        engine().register_scene("Gameplay", [](fb::Engine& e) { e.create_object("Sea"); });
    }
    // The static pointer outlives this fixture, and the engine belongs to the base class, which is
    // destroyed after the service member. Both must let go of the service here.
    ~ConsentTest() override {
        AdsManager::service = nullptr;
        engine().remove_system(&service);
    }

    // Returns the first button with this caption, or null if there is none, which is why the
    // first-launch test asserts on it before clicking.
    fb::Button* button(const std::string& caption) {
        for (fb::Component* c : engine().all_components())
            if (auto* b = dynamic_cast<fb::Button*>(c); b && b->caption() == caption) return b;
        return nullptr;
    }
    // Goes through the static instance, so a manager must exist. The result is null once the popup
    // has gone with its scene.
    fb::SceneObject* popup() { return AdsManager::Instance()->adsConcentPopup.get(); }
    void expect_fixed_privacy_flags() {
        EXPECT_TRUE(service.privacy().gdpr);
        EXPECT_FALSE(service.privacy().coppa);
        EXPECT_FALSE(service.privacy().ccpa);
        EXPECT_TRUE(service.initialized());
    }

    fb::AdService service;
};

TEST_F(ConsentTest, TheFirstLaunchAsksAndLoadsTheGameplaySceneASecondAfterTheAnswer) {
    struct Answer {
        const char* caption;
        int stored;
    };
    for (Answer a : {Answer{"Accept", 1}, Answer{"Reject", 0}}) {
        SCOPED_TRACE(a.caption);
        reset_class_wide_state();
        store = fb::Store::in_memory();  // a first launch: nothing stored
        engine().set_store(store.get());
        // Each flag starts as the opposite of what expect_fixed_privacy_flags() wants, so the
        // check passes only if all three were written.
        service.set_gdpr(false);
        service.set_coppa(true);
        service.set_ccpa(true);

        engine().load_scene_now(kFirstSceneName);
        frames(1);
        EXPECT_EQ(engine().active_scene_name(), "Consent");
        ASSERT_NE(popup(), nullptr);
        EXPECT_TRUE(popup()->active_in_hierarchy());
        ASSERT_NE(button("Accept"), nullptr);
        ASSERT_NE(button("Reject"), nullptr);
        expect_fixed_privacy_flags();

        button(a.caption)->click();
        EXPECT_FALSE(popup()->active_self());
        // The default of -1 tells a stored refusal, 0, from no answer at all.
        EXPECT_EQ(engine().store().get(keys::isConsentYes, -1), a.stored);
        frames(57);  // 0.95 s
        EXPECT_EQ(engine().active_scene_name(), "Consent");
        // Frames last 1/60 s, so 57 + 5 = 62 frames make about 1.03 s. The change of scene must
        // fall between 0.95 s and that.
        frames(5);
        EXPECT_EQ(engine().active_scene_name(), "Gameplay");

        // The manager came along; the popup stayed behind.
        fb::Handle<AdsManager> ads = AdsManager::Instance();
        // The Gameplay scene registered above creates no manager, so the one found here can only
        // have come from the first scene.
        ASSERT_TRUE(ads);
        EXPECT_EQ(ads->adsConcentPopup, nullptr);
        engine().load_scene("Gameplay");  // a reload (Retry, Home, Next Level)
        frames(2);
        EXPECT_EQ(AdsManager::Instance(), ads);
        EXPECT_EQ(engine().clock().time_scale(), 1.0f);
        expect_fixed_privacy_flags();
        // Leave no manager behind for the next answer.
        ads->object().destroy();
        // Gives destroy() a frame to take effect before the next answer loads the first scene
        // again.
        frames(1);
    }
}

TEST_F(ConsentTest, ALaterLaunchGoesStraightOnWithoutThePopup) {
    // A stored 0 counts as an answer just as 1 does: a player who refused is not asked again.
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        reset_class_wide_state();
        store = fb::Store::in_memory();
        store->set(keys::isConsentYes, stored);
        engine().set_store(store.get());
        service.set_gdpr(false);
        service.set_coppa(true);
        service.set_ccpa(true);

        engine().load_scene_now(kFirstSceneName);
        // Looked at before a frame runs, because the next frame already moves on to Gameplay and
        // the popup goes with the first scene.
        ASSERT_NE(popup(), nullptr);
        EXPECT_FALSE(popup()->active_self());
        frames(1);
        EXPECT_EQ(engine().active_scene_name(), "Gameplay");
        EXPECT_EQ(store->get(keys::isConsentYes), stored);
        expect_fixed_privacy_flags();
        fb::Handle<AdsManager> ads = AdsManager::Instance();
        ASSERT_TRUE(ads);
        ads->object().destroy();
        frames(1);
    }
}

TEST_F(ConsentTest, ThePopupExplainsWhatItAsksInAFewPlainLines) {
    engine().load_scene_now(kFirstSceneName);
    frames(1);
    // Gathers the text of active, enabled components, so hidden wording does not count. The limit
    // of 500 includes one line break per text.
    std::string all;
    for (fb::Component* c : engine().all_components())
        if (auto* t = dynamic_cast<fb::Text*>(c); t && t->is_active_and_enabled())
            all += t->text() + "\n";
    EXPECT_NE(all.find("ads"), std::string::npos);
    EXPECT_NE(all.find("Accept"), std::string::npos);
    EXPECT_NE(all.find("Reject"), std::string::npos);
    EXPECT_LT(all.size(), 500u);
}

TEST_F(ConsentTest, WithoutAnAdServiceTheFirstSceneStillWorks) {
    // Undoes half of the constructor's wiring: the engine still runs the service, but the manager
    // can't reach it, so it stays uninitialised.
    AdsManager::service = nullptr;
    engine().load_scene_now(kFirstSceneName);
    frames(1);
    EXPECT_FALSE(service.initialized());
    button("Accept")->click();
    // 65 frames are about 1.08 s, just past the one-second delay after the answer.
    frames(65);
    EXPECT_EQ(engine().active_scene_name(), "Gameplay");
}

}  // namespace
}  // namespace game::test
