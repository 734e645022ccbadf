// The class-wide state: every piece registers its own reset, and one call puts all of it back
// to a fresh application's, including an instance slot no list names.

#include <string>

#include "game/flow/game_settings.h"
#include "game/meta/ads_manager.h"
#include "game/meta/fish_shop.h"
#include "game/player/move.h"
#include "game/player/player_controller.h"
#include "game/player/player_fish.h"
#include "game/state/class_wide.h"
#include "game/state/game_manager.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "game/state/revive.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

class Marker : public fb::ComponentOf<Marker> {
  public:
    static constexpr std::string_view kTypeName = "Marker";
    static inline ClassInstance<Marker> Instance;

  protected:
    void on_create() override { Instance = handle(); }
};

class ClassWide : public fb::test::GameTest {};

TEST_F(ClassWide, OneResetEmptiesEveryInstanceAndRestoresEveryField) {
    auto marker = make("marker")->add_component<Marker>();
    ASSERT_EQ(Marker::Instance, marker);
    // A template's components are not created, so the managers need no scene around them.
    auto o = engine().create_template("holder");
    GameManager::Instance = o->add_component<GameManager>();
    PanelsManager::Instance = o->add_component<PanelsManager>();
    ObjectPooler::Instance = o->add_component<ObjectPooler>();
    FishShop::Instance = o->add_component<FishShop>();
    Revive::Instance = o->add_component<Revive>();
    Move::Instance = o->add_component<Move>();
    PlayerFish::Instance = o->add_component<PlayerFish>();
    PlayerController::instance = o->add_component<PlayerController>();
    AdsManager::instance = o->add_component<AdsManager>();
    GameManager::Coins = 500;
    GameManager::isPlaying = true;
    GameManager::ObjectiveFish_Name = "Tuna";
    ObjectPooler::FishIndexCount = 7;
    AdsManager::rewardType = "Revive";
    GameSettings::current().PackageIdentifier = "com.example.other";

    reset_class_wide_state();

    EXPECT_FALSE(Marker::Instance);
    EXPECT_FALSE(GameManager::Instance);
    EXPECT_FALSE(PanelsManager::Instance);
    EXPECT_FALSE(ObjectPooler::Instance);
    EXPECT_FALSE(FishShop::Instance);
    EXPECT_FALSE(Revive::Instance);
    EXPECT_FALSE(Move::Instance);
    EXPECT_FALSE(PlayerFish::Instance);
    EXPECT_FALSE(PlayerController::instance);
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_EQ(GameManager::Coins, 0);
    EXPECT_FALSE(GameManager::isPlaying);
    EXPECT_EQ(GameManager::ObjectiveFish_Name, "");
    EXPECT_EQ(ObjectPooler::FishIndexCount, 0);
    EXPECT_EQ(AdsManager::rewardType, "");
    EXPECT_EQ(GameSettings::current().PackageIdentifier, GameSettings{}.PackageIdentifier);
    // The components themselves are per-scene: the reset leaves them alone.
    EXPECT_TRUE(marker);
}

}  // namespace
}  // namespace game::test
