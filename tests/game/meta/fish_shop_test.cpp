// The fish shop: fish 0, prices and the buy button, buying with coins, unlocking by video,
// a purchase that does not select, and what a relaunch keeps.

#include <gtest/gtest.h>

#include "meta_fixture.h"
#include "platform/physics/physics_world.h"
#include "support/temp_dir.h"

namespace game::test {
namespace {

class ShopTest : public MetaTest {
  protected:
    // The scene builder creates the badge before the label, which makes it child 0 of the buy
    // button. Changing that order would break this lookup.
    fb::Handle<fb::SceneObject> badge() const { return s.shop->BuyButton->child(0); }
    std::string buy_label() const { return s.shop->BuyButtonText->text(); }
    // The order matters: every fish is locked first, then the check opens those the store allows.
    void lock_all_then_check() {
        s.shop->LockAllButtons();
        s.shop->Check_Shop_Prefs();
    }
    // One entry per fish, true while its lock overlay is showing. The 6 must match the number of
    // fish the scene builder makes.
    std::vector<bool> locks() const {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i) out.push_back(s.lock(i).active_self());
        return out;
    }
};

TEST_F(ShopTest, TheTableGivesAFreeFirstFishCoinFishAndVideoFish) {
    auto rows = shop_rows();
    // Rows and names share the fish index, so the two tables must have the same length.
    ASSERT_EQ(rows.size(), std::size(art::kPlayableNames));
    EXPECT_FALSE(rows[0].Ads);
    int coin_rows = 0, ad_rows = 0;
    // Starts at 1 because fish 0 is free and the price rule does not apply to it.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].Ads) {
            ++ad_rows;
        } else {
            ++coin_rows;
            // A whole number of levels at 250 coins each, and never a fish for nothing.
            EXPECT_GT(rows[i].price, 0);
            EXPECT_EQ(rows[i].price % 250, 0);
        }
    }
    EXPECT_GE(coin_rows, 2);
    EXPECT_GE(ad_rows, 1);
}

TEST_F(ShopTest, LocksMirrorTheStoreAndFishZeroIsAlwaysFree) {
    // Fish 0 opens in spite of its stored 0, fish 2 opens through its 1, and fish 3 stays locked
    // with a 2.
    engine().store().set(keys::Unlock(0), 0);
    engine().store().set(keys::Unlock(2), 1);
    engine().store().set(keys::Unlock(3), 2);  // only exactly 1 unlocks
    lock_all_then_check();
    EXPECT_EQ(locks(), (std::vector<bool>{false, true, false, true, true, true}));

    s.shop->Show_Fish_Prices(0);
    EXPECT_FALSE(s.shop->BuyButton->active_self());
}

TEST_F(ShopTest, TheBuyButtonShowsThePriceOrWatchAd) {
    s.shop->Show_Fish_Prices(1);
    EXPECT_TRUE(s.shop->BuyButton->active_self());
    EXPECT_EQ(buy_label(), "Buy 500");
    EXPECT_FALSE(badge()->active_self());

    s.shop->Show_Fish_Prices(2);
    EXPECT_EQ(buy_label(), "Watch Ad");
    EXPECT_TRUE(badge()->active_self());

    // Buy is the word put in front of a coin price, so "Get" with a price of 2000 reads "Get
    // 2000".
    s.shop->Buy = "Get";
    s.shop->Show_Fish_Prices(5);
    EXPECT_EQ(buy_label(), "Get 2000");
    EXPECT_FALSE(badge()->active_self());

    s.shop->Hide_BuyButton();
    EXPECT_FALSE(s.shop->BuyButton->active_self());
}

TEST_F(ShopTest, BuyingWithExactlyThePriceUnlocksButDoesNotSelect) {
    lock_all_then_check();
    GameManager::Coins = 500;
    GameManager::PlayerFishIndex = 0;
    // BuyFish() takes no argument: it buys the fish named by this static index, so each test sets
    // it first.
    GameManager::Current_Click_Index = 1;
    s.shop->Show_Fish_Prices(1);
    // Keeps the address of the fish in play. Had the purchase swapped it, child 0 would be another
    // object after the next frame.
    fb::SceneObject* fish_in_play = s.gm->PlayerFishContainer->child(0).get();

    s.shop->BuyFish();
    EXPECT_EQ(GameManager::Coins, 0);
    EXPECT_FALSE(s.lock(1).active_self());
    EXPECT_FALSE(s.shop->BuyButton->active_self());
    EXPECT_EQ(engine().store().get(keys::Unlock(1)), 1);
    // With -1 as the default, a balance stored as 0 can't be mistaken for one that was never
    // written.
    EXPECT_EQ(engine().store().get(keys::Coins, -1), 0);
    EXPECT_EQ(s.shop->CoinsText->text(), "0");
    EXPECT_EQ(s.gm->CoinsText->text(), "0");
    // Still the old fish, and the stored selection is untouched.
    EXPECT_EQ(GameManager::PlayerFishIndex, 0);
    EXPECT_FALSE(engine().store().has(keys::PlayerFishIndex));
    frames(1);
    EXPECT_EQ(s.gm->PlayerFishContainer->child(0).get(), fish_in_play);
}

TEST_F(ShopTest, TooFewCoinsChangeNothing) {
    lock_all_then_check();
    // One coin short of the price of 1000, the closest balance that must still be refused.
    GameManager::Coins = 999;
    GameManager::Current_Click_Index = 3;
    s.shop->Show_Fish_Prices(3);
    s.shop->BuyFish();
    EXPECT_TRUE(log.contains("Not Enough Money"));
    EXPECT_EQ(GameManager::Coins, 999);
    EXPECT_TRUE(s.lock(3).active_self());
    EXPECT_TRUE(s.shop->BuyButton->active_self());
    EXPECT_FALSE(engine().store().has(keys::Unlock(3)));
    // The balance is not even saved: a refused purchase leaves no key behind.
    EXPECT_FALSE(engine().store().has(keys::Coins));
}

TEST_F(ShopTest, AnAdRowUnlocksOnlyWhenTheVideoPaysOut) {
    lock_all_then_check();
    GameManager::Coins = 5000;
    GameManager::Current_Click_Index = 4;
    s.shop->Show_Fish_Prices(4);
    s.shop->BuyFish();
    // The reward type records what the video is to pay for, and the unlock waits until the video
    // has been watched.
    EXPECT_EQ(AdsManager::rewardType, "Unlock");
    EXPECT_TRUE(service.card().has_value());
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(s.lock(4).active_self());
    seconds(0.5);
    EXPECT_TRUE(s.lock(4).active_self());
    EXPECT_FALSE(engine().store().has(keys::Unlock(4)));

    // The video lasts 1 s of real time and runs on while game time is stopped. At 0.5 s the lock
    // is still there; at 1.1 s the reward has been paid.
    seconds(0.6);
    EXPECT_FALSE(s.lock(4).active_self());
    EXPECT_FALSE(s.shop->BuyButton->active_self());
    EXPECT_EQ(engine().store().get(keys::Unlock(4)), 1);
    // A video fish costs no coins, however many the player has.
    EXPECT_EQ(GameManager::Coins, 5000);
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(ShopTest, AVideoSkippedBeforeItsEndUnlocksNothing) {
    lock_all_then_check();
    GameManager::Current_Click_Index = 2;
    s.shop->BuyFish();
    seconds(0.3);
    service.close();  // the player skips
    // Closed after 0.3 s, then run on to 1.3 s, past the point where the full video would have
    // paid, so that a late reward would show too.
    seconds(1.0);
    EXPECT_TRUE(s.lock(2).active_self());
    EXPECT_FALSE(engine().store().has(keys::Unlock(2)));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(ShopTest, ThePreviewShowsTheStoredSelectionAndTheBalanceAtStart) {
    // The fixture has already run the frame in which the shop starts. Nothing is stored yet, so
    // the preview falls back to fish 0.
    EXPECT_EQ(s.shop->SelectedFishName->text(), std::string(art::kPlayableNames[0]));
    EXPECT_EQ(s.shop->SelectedFish_Image->object().local_scale(), glm::vec3(0.5f));
    EXPECT_EQ(s.shop->SelectedFish_Image->picture(), art::picture(art::playable_preview(0)));

    s.shop->Show_SelectedFish(5);
    EXPECT_EQ(s.shop->SelectedFishName->text(), std::string(art::kPlayableNames[5]));
    // The preview takes the size of the new picture rather than keep that of the fish shown
    // before.
    glm::vec2 native = art::picture(art::playable_preview(5))->native_size();
    EXPECT_EQ(s.shop->SelectedFish_Image->object().get_component<fb::UiRect>()->size_delta(),
              native);
}

// ---- a relaunch: a new engine on the same store file

TEST(ShopRelaunch, UnlocksTheSelectionAndTheBalanceOutliveTheApp) {
    fb::test::TempDir dir;
    const auto file = dir / "store.db";
    art::register_all();

    // Each launch builds a new engine and scene, so only the file carries anything over. The store
    // is declared before the engine and thus outlives it, as the engine holds just a pointer to
    // it.
    auto launch = [&](auto&& play) {
        reset_class_wide_state();
        auto store = fb::Store::open(file);
        fb::Engine engine;
        fb::PhysicsWorld physics(engine);
        engine.set_store(store.get());
        MiniGameplay s = build_mini_gameplay(engine);
        GameManager::Coins = prefs::GetInt(keys::Coins);  // as GameManager's creation reads it
        s.shop->LockAllButtons();
        s.shop->Check_Shop_Prefs();
        engine.run_frames(1);
        play(s);
        // Clears the static instances and counters while the engine still exists, so that nothing
        // class-wide refers to its objects afterwards.
        reset_class_wide_state();
    };

    // 1700 coins less 1000 for fish 3 and 500 for fish 1 leave the 200 that the second launch must
    // show.
    launch([](MiniGameplay& s) {
        GameManager::Coins = 1700;
        prefs::SetInt(keys::PlayerFishIndex, 3);  // as the selection buttons store a choice
        GameManager::Current_Click_Index = 3;
        s.shop->BuyFish();
        GameManager::Current_Click_Index = 1;
        s.shop->BuyFish();
    });
    launch([](MiniGameplay& s) {
        // Fish 0 is free, 1 and 3 were bought, and 2 and 5 were left alone. The name shown comes
        // from the stored selection, not from the last purchase, which was fish 1.
        EXPECT_FALSE(s.lock(0).active_self());
        EXPECT_FALSE(s.lock(1).active_self());
        EXPECT_TRUE(s.lock(2).active_self());
        EXPECT_FALSE(s.lock(3).active_self());
        EXPECT_TRUE(s.lock(5).active_self());
        EXPECT_EQ(s.shop->SelectedFishName->text(), std::string(art::kPlayableNames[3]));
        EXPECT_EQ(s.shop->CoinsText->text(), "200");
    });
}

}  // namespace
}  // namespace game::test
