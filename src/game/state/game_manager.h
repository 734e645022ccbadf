#pragma once
// GameManager: the game controller of the gameplay scene. It owns the game state that every
// other part reads, builds the level before the first frame, keeps the boss pointer above the
// player fish, and carries the flow operations the scene's buttons call.
//
// Class-wide fields (static) survive reloads of the scene; everything else is rebuilt with
// every scene load. Names are the scene data's: buttons and delayed calls address them.
//
// Declared in state/, below the subsystems, so that each can read and call it and still depend
// only downward; the operations are in flow/game_manager.cpp.

#include <cstdint>
#include <string>

#include "game/state/class_wide.h"
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene_object.h"
#include "platform/math/saturating.h"
#include "platform/render/picture.h"

namespace fb {
class Text;
class Image;
class AudioSource;
}  // namespace fb

namespace game {

class VirtualJoystick;
class PlayerController;

class GameManager : public fb::ComponentOf<GameManager> {
  public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void declare_operations(fb::OperationTable& ops);
    // Starts after ObjectPooler and before PanelsManager.
    int start_order() const override { return -20; }

    // ---- class-wide state: survives scene reloads
    static inline ClassInstance<GameManager> Instance;
    static inline std::int32_t ObjectiveFishCount = 0;
    static inline std::int32_t Eaten_ObjectiveFishCount = 0;
    static inline std::string ObjectiveFish_Name;
    static inline std::int32_t PlayerFishIndex = 0;
    static inline std::int32_t Current_Click_Index = 0;
    static inline std::int32_t Coins = 0;
    // The coins a completed level pays.
    static constexpr std::int32_t kLevelPayout = 250;
    static inline bool GameOver = false;
    static inline bool isPlaying = false;
    // Resets the class-wide fields but Instance (registered for reset_class_wide_state).
    static void reset_class_wide();

    // ---- per scene load, in declared order (scene: set by the scene data)
    fb::List<fb::Handle<fb::SceneObject>> PlayerFish_List;  // scene: templates
    fb::List<fb::PictureRef> PlayerFish_Icons_List;         // scene
    fb::List<fb::Handle<fb::SceneObject>> Character_Selection_Buttons_List;
    fb::List<fb::Handle<fb::SceneObject>> LockButtons_List;
    fb::Handle<fb::SceneObject> BossFishesContainer;  // scene
    fb::Handle<fb::Text> ObjectiveFishCount_Text;     // scene
    fb::Handle<fb::Image> ObjectiveFillAmount;        // scene
    fb::List<fb::Handle<fb::SceneObject>> MoveSpots_List;
    std::int32_t LevelNumber = 0;
    fb::Handle<fb::SceneObject> ButtonPrefab;                 // scene: template
    fb::Handle<fb::SceneObject> Character_Selection_Content;  // scene
    fb::Handle<fb::Text> ObjectiveText;                       // scene
    fb::PictureRef Selected;                                  // scene
    fb::PictureRef NullSprite;                                // scene
    fb::Handle<fb::SceneObject> PlayerFishContainer;          // scene
    fb::Handle<fb::SceneObject> TargetIndicator;              // scene
    bool Stamina = true;
    fb::Handle<fb::SceneObject> Bubble_Prefab;        // scene: template
    fb::Handle<fb::SceneObject> BubbleContainer;      // scene
    fb::List<fb::Handle<fb::SceneObject>> Tutorials;  // scene: the three cards
    fb::Handle<fb::SceneObject> Ui;                   // scene
    fb::Handle<fb::SceneObject> NoThanksButton;       // scene
    fb::Handle<fb::SceneObject> NoThanksText;         // scene
    std::int32_t Rated = 0;
    fb::Handle<VirtualJoystick> Joystick;            // scene
    fb::Handle<fb::SceneObject> joystickImage;       // scene: the knob's object
    fb::Handle<fb::Image> StaminaBar;                // scene
    fb::Handle<fb::SceneObject> PowerUps_Container;  // scene
    fb::Handle<fb::SceneObject> StaminaUp_Prefab;    // scene: template
    fb::Handle<fb::SceneObject> SpeedUp_Prefab;      // scene: template
    fb::List<fb::Handle<fb::SceneObject>> PowerUpsList;
    fb::Handle<fb::SceneObject> Bacteria_Container;    // scene
    fb::Handle<fb::SceneObject> RedBacteria_Prefab;    // scene: template
    fb::Handle<fb::SceneObject> GreenBacteria_Prefab;  // scene: template
    fb::List<fb::Handle<fb::SceneObject>> Bacteria_List;
    fb::Handle<fb::Text> CoinsText;            // scene
    fb::Handle<fb::AudioSource> BgSound;       // scene
    fb::PictureRef Mute;                       // scene
    fb::PictureRef Unmute;                     // scene
    fb::Handle<fb::SceneObject> VolumeButton;  // scene: has an Image
    bool played = false;

    // ---- level flow
    void Showlevel();
    void PlayGame();
    void Retry();
    void Home();
    void NextLevel();
    void Exit();
    void VolumeFunc();
    void ShowSimpleAds();
    void LevelComplete();
    void UpdateCoins();
    void EnableNoThanks();
    void DisableNoThanks();

    // ---- level content
    void SpawnPlayerFish();
    void SpawnPowerUps();
    void SpawnBacteria();
    void Spawn_Bubbles();
    void Update_PlayerFish_Number();
    void Assign_BossNumber();
    void IncreaseSpeed();
    void ResetSpeed();
    void StaminaUp();

    // ---- character selection
    void Spawn_CharacterSelcetion_Buttons();
    void Button_Image_Changer(int index);

    // The level as players count it: from 1 (a stored 0 is the first level), and the top of
    // the range stays the top.
    int level_shown() const { return LevelNumber < 1 ? 1 : fb::saturating_add(LevelNumber, 1); }

    // The player fish (child 0 of PlayerFishContainer) and its steering.
    fb::SceneObject& player_fish() const;
    PlayerController& player_controller() const;

  protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
};

}  // namespace game
