/*
 * Builds a level, starts play, pays out at the end and handles the fish selection buttons.
 * on_start() makes the buttons and then calls Showlevel(), which fills the sea through
 * ObjectPooler, sets the objective and spawns a stopped player fish; PlayGame() releases it.
 * Retry(), Home() and NextLevel() each reload the active scene, so whatever must outlast a level
 * lives in statics or in the store. The player fish is found as child 0 of PlayerFishContainer and
 * its parts by child index, so the order of children in the templates matters.
 */
#include "game/state/game_manager.h"

#include <algorithm>
#include <string>
#include "game/state/class_wide.h"

#include <glm/glm.hpp>

#include "game/art/art.h"
#include "game/art/effects.h"
#include "game/fish/fish_scales.h"
#include "game/fish/indicator_script.h"
#include "game/meta/ads_manager.h"
#include "game/meta/fish_shop.h"
#include "game/player/player_controller.h"
#include "game/player/player_fish.h"
#include "game/player/virtual_joystick.h"
#include "game/state/feel.h"
#include "game/state/keys.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "game/state/prefs.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/math/saturating.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/world_text.h"

namespace game {

namespace {

// The label on child 0 of child 1: where the player fish and the boss carry their number.
fb::WorldText& number_label(const fb::SceneObject& fish) {
    return fish.child_ref(1).child_ref(0).get_component<fb::WorldText>().checked();
}

// On the player fish this collider is off from the spawn until PlayGame(), so the waiting fish
// takes part in no contacts through it.
fb::PolygonCollider& first_child_collider(const fb::SceneObject& fish) {
    return fish.child_ref(0).get_component<fb::PolygonCollider>().checked();
}

// lo can come up and hi cannot: (-10, 10) gives whole coordinates from -10 to 9, drawn separately
// for x and y.
glm::vec3 whole_number_spot(std::int32_t lo, std::int32_t hi) {
    const float x = static_cast<float>(fb::Random::range_int(lo, hi));
    const float y = static_cast<float>(fb::Random::range_int(lo, hi));
    return {x, y, 0.0f};
}

}  // namespace

// Timed calls find a method by its string: Showlevel() repeats "SpawnPowerUps" and "SpawnBacteria"
// this way. A string changed here must change wherever it is used, odd spellings included.
void GameManager::declare_operations(fb::OperationTable& ops) {
    ops.add("Showlevel", &GameManager::Showlevel);
    ops.add("PlayGame", &GameManager::PlayGame);
    ops.add("Retry", &GameManager::Retry);
    ops.add("Home", &GameManager::Home);
    ops.add("NextLevel", &GameManager::NextLevel);
    ops.add("Exit", &GameManager::Exit);
    ops.add("VolumeFunc", &GameManager::VolumeFunc);
    ops.add("ShowSimpleAds", &GameManager::ShowSimpleAds);
    ops.add("LevelComplete", &GameManager::LevelComplete);
    ops.add("UpdateCoins", &GameManager::UpdateCoins);
    ops.add("EnableNoThanks", &GameManager::EnableNoThanks);
    ops.add("DisableNoThanks", &GameManager::DisableNoThanks);
    ops.add("SpawnPlayerFish", &GameManager::SpawnPlayerFish);
    ops.add("SpawnPowerUps", &GameManager::SpawnPowerUps);
    ops.add("SpawnBacteria", &GameManager::SpawnBacteria);
    ops.add("Spawn_Bubbles", &GameManager::Spawn_Bubbles);
    ops.add("Update_PlayerFish_Number", &GameManager::Update_PlayerFish_Number);
    ops.add("Assign_BossNumber", &GameManager::Assign_BossNumber);
    ops.add("IncreaseSpeed", &GameManager::IncreaseSpeed);
    ops.add("ResetSpeed", &GameManager::ResetSpeed);
    ops.add("StaminaUp", &GameManager::StaminaUp);
    ops.add("Spawn_CharacterSelcetion_Buttons", &GameManager::Spawn_CharacterSelcetion_Buttons);
    ops.add("Button_Image_Changer", &GameManager::Button_Image_Changer);
}

const ClassWideReset kGameManagerReset(&GameManager::reset_class_wide);

// Covers the statics that a scene reload leaves alone. Coins goes to 0 in memory only; the stored
// amount comes back with the next on_create().
void GameManager::reset_class_wide() {
    ObjectiveFishCount = 0;
    Eaten_ObjectiveFishCount = 0;
    ObjectiveFish_Name.clear();
    PlayerFishIndex = 0;
    Current_Click_Index = 0;
    Coins = 0;
    GameOver = false;
    isPlaying = false;
}

// Needs a fish in the container, so it works only after SpawnPlayerFish() has run. on_frame()
// calls it every frame, which is why a fish may be hidden or replaced but the container must not
// be left empty.
fb::SceneObject& GameManager::player_fish() const {
    return PlayerFishContainer->child_ref(0);
}

PlayerController& GameManager::player_controller() const {
    return player_fish().get_component<PlayerController>().checked();
}

// ---------------------------------------------------------------- lifecycle

void GameManager::on_create() {
    played = false;
    // The start steps of other components, such as BubbleStarter and Patrol, reach the manager
    // through Instance, so it is set at creation.
    Instance = handle();
    LevelNumber = prefs::GetInt(keys::LevelNumber, 0);
    Coins = prefs::GetInt(keys::Coins, 0);
    CoinsText->set_text(std::to_string(Coins));
    Stamina = true;
    Rated = prefs::GetInt(keys::Rated, 0);
}

void GameManager::on_start() {
    // Fills the button and lock lists before the shop is asked to lock buttons and apply its
    // stored state.
    Spawn_CharacterSelcetion_Buttons();
    FishShop::Instance->LockAllButtons();
    FishShop::Instance->Check_Shop_Prefs();
    Showlevel();
    player_controller().Stopped = true;
    GameOver = false;
    // PlayGame shows the first tutorial card until it has been seen: made ahead until then.
    if (Tutorials.count() > 0) Tutorials[0]->set_drawn_ahead(prefs::GetInt(keys::Tutorial, 0) == 0);
}

void GameManager::on_frame() {
    // The boss pointer floats half a unit above the player fish, whatever the state of play.
    TargetIndicator->set_position(player_fish().position() + glm::vec3(0.0f, 0.5f, 0.0f));
}

// ---------------------------------------------------------------- level flow

void GameManager::Showlevel() {
    ObjectPooler& pooler = ObjectPooler::Instance.checked();
    pooler.ObjectPool();
    pooler.ObjectiveFishes();
    // Bosses come from level 3 on. Their tutorial card, entry 2, is shown as long as its key is 0
    // or absent.
    if (LevelNumber > 2) {
        pooler.SpawnBossFish();
        if (prefs::GetInt(keys::BossTutorial, 0) == 0) Tutorials[2]->set_active(true);
    }
    pooler.Show_FishChunk();
    // With the direct call above, chunks are shown at 0, 10, 20... seconds. The timer belongs to
    // the pooler, not to this object.
    pooler.invoke_repeating("Show_FishChunk", 10.0f, 10.0f);

    // The objective list must hold at least one fish by now: entry 0 gives the name to catch and
    // the length gives the number to eat, so five fish read "0 / 5".
    ObjectiveFish_Name = pooler.ObjectiveFish_List[0]->name();
    ObjectiveText->set_text("Catch " + ObjectiveFish_Name + " Fish");
    ObjectiveFishCount = pooler.ObjectiveFish_List.count();
    Eaten_ObjectiveFishCount = 0;
    ObjectiveFishCount_Text->set_text(std::to_string(Eaten_ObjectiveFishCount) + " / " +
                                      std::to_string(ObjectiveFishCount));

    // Has to follow SpawnBossFish(), because it aims the indicator at the first child of the boss
    // container. The two number labels are written last, once the fish that carry them exist.
    SpawnPlayerFish();
    SpawnPowerUps();
    invoke_repeating("SpawnPowerUps", 20.0f, 20.0f);
    SpawnBacteria();
    invoke_repeating("SpawnBacteria", 20.0f, 20.0f);
    Update_PlayerFish_Number();
    Assign_BossNumber();
}

// Lifts the two holds that SpawnPlayerFish() puts on a new fish: the controller's stop and the
// disabled collider. The tutorial key is only read here, so the card shows on each call until
// other code sets it.
void GameManager::PlayGame() {
    if (prefs::GetInt(keys::Tutorial, 0) == 0) Tutorials[0]->set_active(true);
    player_controller().Stopped = false;
    played = true;
    isPlaying = true;
    Joystick->object().set_active(true);
    TargetIndicator->set_active(true);
    first_child_collider(player_fish()).set_enabled(true);
}

// isPlaying is static and outlives the reload. It keeps its value here, whereas Home() clears it,
// so the reloaded scene can tell the two apart.
void GameManager::Retry() {
    GameOver = false;
    engine().load_scene(engine().active_scene_index());
}

void GameManager::Home() {
    isPlaying = false;
    GameOver = false;
    engine().load_scene(engine().active_scene_index());
}

void GameManager::NextLevel() {
    // A stored negative level counts as level 0; the top level stays the top level.
    LevelNumber = fb::saturating_add(std::max(LevelNumber, 0), 1);
    // Must be stored before the reload, because on_create() takes the level from this key again.
    prefs::SetInt(keys::LevelNumber, LevelNumber);
    PanelsManager::Instance->hide(Panel::LevelComplete);
    AdsManager::Instance()->ShowInterstitial();
    engine().load_scene(engine().active_scene_index());
}

void GameManager::Exit() {
    fb::Device::quit();
}

// The music source's own mute flag decides which way the switch goes; the listener volume and the
// button's picture are then made to follow it. The choice is not written to the store.
void GameManager::VolumeFunc() {
    fb::AudioSource& music = BgSound.checked();
    const bool was_muted = music.mute();
    music.set_mute(!was_muted);
    fb::Image& image = VolumeButton->get_component<fb::Image>().checked();
    if (was_muted) {
        fb::Audio::set_listener_volume(1.0f);
        image.set_picture(Unmute);
    } else {
        fb::Audio::set_listener_volume(0.0f);
        image.set_picture(Mute);
    }
    image.set_native_size();
}

void GameManager::ShowSimpleAds() {
    AdsManager::Instance()->ShowInterstitial();
}

void GameManager::LevelComplete() {
    feel::level_complete();
    // Hidden rather than destroyed: on_frame() goes on placing the boss pointer by this fish.
    player_fish().set_active(false);
    PanelsManager::Instance->show(Panel::LevelComplete);
    fb::Log::line("Level Completed");
    art::play_effect(art::kLevelComplete);
    // Near the top of the integer range the sum stops at the largest value instead of wrapping to
    // a negative balance. The new amount is stored at once, so it does not depend on NextLevel()
    // being called.
    Coins = fb::saturating_add(Coins, kLevelPayout);
    CoinsText->set_text(std::to_string(Coins));
    prefs::SetInt(keys::Coins, Coins);
    // LevelNumber is still the level just completed: the prompt follows levels 0, 3, 6...
    if (std::max(LevelNumber, 0) % 3 == 0 && Rated == 0) {
        PanelsManager::Instance->show(Panel::RateUs);
        PanelsManager::Instance->Show_LaterButton();
    }
}

// Redraws the amount from the static Coins and stores nothing, so code that changes Coins has to
// write the key itself.
void GameManager::UpdateCoins() {
    CoinsText->set_text(std::to_string(Coins));
}

void GameManager::EnableNoThanks() {
    NoThanksButton->set_active(true);
    NoThanksText->set_active(true);
}

void GameManager::DisableNoThanks() {
    NoThanksButton->set_active(false);
    NoThanksText->set_active(false);
}

// ---------------------------------------------------------------- level content

void GameManager::SpawnPlayerFish() {
    // The store decides, not the static: the key is read again at each spawn, so a new choice must
    // be stored before this is called.
    PlayerFishIndex = prefs::GetInt(keys::PlayerFishIndex, 0);
    if (PlayerFishIndex < 0 || PlayerFishIndex >= PlayerFish_List.count()) {
        // A stored selection that names no playable fish (a build with more fish, or an edited
        // store): play the first fish rather than fail the level build, and store that choice,
        // so that the shop's preview (which reads the key next) and later launches agree.
        fb::Log::line("PlayerFishIndex " + std::to_string(PlayerFishIndex) +
                      " is not a playable fish (0 to " +
                      std::to_string(PlayerFish_List.count() - 1) +
                      "); spawning fish 0 and storing 0");
        PlayerFishIndex = 0;
        prefs::SetInt(keys::PlayerFishIndex, 0);
    }
    fb::Handle<fb::SceneObject> fish =
        engine().instantiate(PlayerFish_List[PlayerFishIndex], PlayerFishContainer);
    fish->set_position(glm::vec3(0.0f));
    fish->set_local_scale(glm::vec3(kPlayerSpawnScale));
    // PlayerFish is added to the copy here, while PlayerController must already be on the
    // template, as the next line fetches it.
    fish->add_component<PlayerFish>();
    PlayerController& controller = fish->get_component<PlayerController>().checked();
    controller.joystick = Joystick;
    controller.joystickImage = joystickImage;
    TargetIndicator->set_local_position(glm::vec3(0.0f));
    controller.Stopped = true;
    fb::Log::line("STOPPED ");
    first_child_collider(*fish).set_enabled(false);
    IndicatorScript& indicator = TargetIndicator->get_component<IndicatorScript>().checked();
    // Without a boss, as on levels 0 to 2, Target is left as it is.
    if (BossFishesContainer->child_count() > 0) indicator.Target = BossFishesContainer->child(0);
    indicator.Pointer = TargetIndicator;
}

void GameManager::SpawnPowerUps() {
    // With 0 or 1 entries a full pair is added, one of each kind, so this method can bring the
    // list to 3 (1 + 2) but no further.
    if (PowerUpsList.count() >= 2) return;
    fb::Handle<fb::SceneObject> speed = engine().instantiate(SpeedUp_Prefab, PowerUps_Container);
    fb::Handle<fb::SceneObject> stamina =
        engine().instantiate(StaminaUp_Prefab, PowerUps_Container);
    speed->get_component<fb::SpriteRenderer>()->set_sorting_order(3);
    stamina->get_component<fb::SpriteRenderer>()->set_sorting_order(3);
    speed->set_position(whole_number_spot(-10, 10));
    stamina->set_position(whole_number_spot(-10, 10));
    PowerUpsList.add(speed);
    PowerUpsList.add(stamina);
}

void GameManager::SpawnBacteria() {
    // Taken before the new pair joins the list, since it also selects the spawn ranges further
    // down.
    const bool first = Bacteria_List.empty();
    // The repeat case reads the power-up list, not the bacteria list.
    if (!first && PowerUpsList.count() != 1) return;
    fb::Handle<fb::SceneObject> red = engine().instantiate(RedBacteria_Prefab, Bacteria_Container);
    fb::Handle<fb::SceneObject> green =
        engine().instantiate(GreenBacteria_Prefab, Bacteria_Container);
    red->get_component<fb::SpriteRenderer>()->set_sorting_order(3);
    green->get_component<fb::SpriteRenderer>()->set_sorting_order(3);
    if (first) {
        // Red at -10..-3, green at 3..10 (the range 10 to 2 includes 10 and excludes 2).
        red->set_position(whole_number_spot(-10, -2));
        green->set_position(whole_number_spot(10, 2));
    } else {
        red->set_position(whole_number_spot(-10, 10));
        green->set_position(whole_number_spot(-10, 10));
    }
    Bacteria_List.add(red);
    Bacteria_List.add(green);
}

void GameManager::Spawn_Bubbles() {
    // Each spot is drawn on its own from 20 by 20 whole-number positions, so two bubbles can share
    // one.
    for (int i = 0; i < 10; ++i) {
        fb::Handle<fb::SceneObject> bubble = engine().instantiate(Bubble_Prefab, BubbleContainer);
        bubble->set_position(whole_number_spot(-10, 10));
    }
}

void GameManager::Update_PlayerFish_Number() {
    number_label(player_fish()).set_text(std::to_string(Eaten_ObjectiveFishCount));
}

void GameManager::Assign_BossNumber() {
    if (BossFishesContainer->child_count() == 0) return;
    // The boss carries the number to eat and the player fish the number eaten. Once the player's
    // number reaches the boss's, EnemyFishBehaviour makes the boss flee instead of chase.
    number_label(BossFishesContainer->child_ref(0)).set_text(std::to_string(ObjectiveFishCount));
}

// Boosts add up while ResetSpeed() sets a fixed value: two boosts from 2 give 6, and one reset
// brings that back to 2.
void GameManager::IncreaseSpeed() {
    player_controller().Speed += 2.0f;
}

void GameManager::ResetSpeed() {
    player_controller().Speed = 2.0f;
}

void GameManager::StaminaUp() {
    StaminaBar->set_fill_amount(1.0f);
}

// ---------------------------------------------------------------- character selection

void GameManager::Spawn_CharacterSelcetion_Buttons() {
    // The click handlers run long after this loop has ended, so they capture a handle to the
    // manager and their own copy of i.
    fb::Handle<GameManager> self = handle();
    for (int i = 0; i < PlayerFish_List.count(); ++i) {
        fb::Handle<fb::SceneObject> button =
            engine().instantiate(ButtonPrefab, Character_Selection_Content);
        // The icon list runs parallel to PlayerFish_List and needs an entry for each fish, in the
        // same order.
        button->get_component<fb::Image>()->set_picture(PlayerFish_Icons_List[i]);
        // The button template fixes these positions: child 0 is the selection frame, child 1 the
        // lock.
        fb::SceneObject& frame = button->child_ref(0);
        fb::Image& frame_image = frame.get_component<fb::Image>().checked();
        frame_image.set_picture(NullSprite);
        frame_image.set_native_size();
        // The frame belongs to the button and must not take the clicks meant for it.
        frame_image.set_raycast_target(false);
        fb::SceneObject& lock = button->child_ref(1);
        // A fish counts as unlocked while its lock is inactive, which is what
        // Button_Image_Changer() tests. Each button therefore starts unlocked until the shop turns
        // its lock on.
        lock.set_active(false);
        fb::Button& clicks = button->get_component<fb::Button>().checked();
        clicks.add_click_handler([self, i] { self->Button_Image_Changer(i); });
        clicks.add_click_handler([i] { FishShop::Instance->Show_SelectedFish(i); });
        // Both lists grow by one per fish, so starting from empty lists entry i of each belongs to
        // fish i. The first list holds the frames, not the buttons themselves.
        Character_Selection_Buttons_List.add(frame.handle());
        LockButtons_List.add(lock.handle());
    }
}

// A click moves the selection frame to the button in either case. A locked fish then only shows
// its price, leaving the stored choice and the fish in the sea alone; an unlocked one is stored
// and swapped in. The index must be a valid position in both button lists.
void GameManager::Button_Image_Changer(int index) {
    Current_Click_Index = index;
    FishShop::Instance->Show_SelectedFish(index);
    // Clearing every frame first means the previous choice need not be remembered, and a second
    // click on the same fish still ends with its frame shown.
    for (const fb::Handle<fb::SceneObject>& frame : Character_Selection_Buttons_List)
        frame->get_component<fb::Image>()->set_picture(NullSprite);
    fb::Image& chosen =
        Character_Selection_Buttons_List[index]->get_component<fb::Image>().checked();
    chosen.set_picture(Selected);
    chosen.set_native_size();
    if (LockButtons_List[index]->active_in_hierarchy()) {
        FishShop::Instance->Show_Fish_Prices(index);
    } else {
        FishShop::Instance->Hide_BuyButton();
        PlayerFishIndex = index;
        prefs::SetInt(keys::PlayerFishIndex, index);
        // The old fish stays child 0 until the end of the frame; the new one is already
        // stopped by its spawn.
        player_fish().destroy();
        SpawnPlayerFish();
        player_controller().Stopped = true;
    }
    player_controller().Stopped = true;
}

}  // namespace game
