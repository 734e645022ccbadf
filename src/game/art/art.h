#pragma once
// The game's pictures and sounds, all drawn and composed in code. Every picture is registered
// under one of the names below; the scenes look them up by name.
//
// Sizes at scale 1 (world units for world pictures, canvas units = pixels for the UI):
//   fish_*            0.75 x 1      head up, tail down; "_b" is the same fish, tail swung over
//   boss_*            14.4 x 17.6   (about 3.5 long at the spawn scale 0.2)
//   player_*          6.75 x 9      (0.9 long at the spawn scale 0.1, 2.25 at 0.25)
//   icon_<Name>       200 x 200     framed square tiles; <Name> previews 640 x 480, fish sideways
//   powerup_*, bacteria_*  0.8 x 0.8;  bubble 0.32 x 0.32;  ui_boss_pointer 0.6 x 0.8
//   sea_* layers      60 x 60, each to be centred on the sea's centre (the 30 x 30 sea is the
//                     middle of it); the sand's top edge runs about 13 units below the centre
//   sea_edge          60 x 2, a dark rock band along its bottom fading upwards: its up side
//                     faces into the sea
//   ui_selected_frame, ui_null_frame 220 x 220 (around a 200 x 200 icon); ui_sound_*,
//   ui_settings, ui_shop, ui_star 128 x 128; ui_coin 96 x 96; ui_lock 100 x 120;
//   ui_ad_badge 128 x 96; ui_joystick_bg 320 x 320; ui_joystick_knob 144 x 144;
//   ui_hand 160 x 200; ui_logo 960 x 320.

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/render/picture.h"

namespace fb {
class AudioSource;
}

namespace game::art {

// Registers every picture and sound (idempotent; call once at start-up, tests too).
void register_all();

// The picture of that name. A name that was never registered is a programming error: it logs
// one line (once per name) and returns a small, loud magenta square so the fault shows on
// screen.
fb::PictureRef picture(std::string_view name);
// The sound of that name (the clip's name is the same); an unknown name logs one line and
// gives a short silent clip. The music is composed the first time it is asked for.
fb::AudioClipRef sound(std::string_view name);
// Gives a scene's music source its clip without making the main thread wait: the music is
// composed on another thread the first time (the source takes it when it is ready). Where no
// audio output is open nothing would hear it: the source gets a short silent loop and nothing
// is composed.
void set_music(fb::AudioSource& source);

// ---- world: fish kinds by index, one row each in kFishKinds (fish_kinds.h).
// Picture of kind i: "fish_" + lower-case name, e.g. "fish_yellow"; a second frame with the
// tail bent the other way: "fish_yellow_b" (the tail wiggle).
std::string fish_picture(int kind, bool second_frame = false);

// The body colour and the lit colour of a fish named after its kind or boss ("Green",
// "Shark"); a neutral grey pair for any other name.
struct FishColors {
    fb::Rgba body;
    fb::Rgba light;
};
FishColors fish_colors(std::string_view fish_name);

// Bosses: larger and more menacing.
inline constexpr std::string_view kBossNames[2] = {"Shark", "Angler"};
std::string boss_picture(int boss, bool second_frame = false);  // "boss_shark", "boss_shark_b"

// Playable fish: the preview picture's name is the display name; icons "icon_" + name.
inline constexpr std::string_view kPlayableNames[6] = {"Finn",   "Coral",  "Bubbles",
                                                       "Marina", "Goldie", "Neptune"};
std::string playable_preview(int index);  // "Finn"
std::string playable_icon(int index);     // "icon_Finn"
std::string playable_picture(int index,
                             bool second_frame = false);  // "player_finn", "player_finn_b"

// Pickups and hazards.
inline constexpr std::string_view kSpeedUp = "powerup_speed";
inline constexpr std::string_view kStaminaUp = "powerup_stamina";
inline constexpr std::string_view kRedBacteria = "bacteria_red";
inline constexpr std::string_view kGreenBacteria = "bacteria_green";
inline constexpr std::string_view kBubble = "bubble";

// Sea: parallax layers from far to near, and the edge of the sea.
inline constexpr std::string_view kBackdrop = "sea_backdrop";  // depth gradient
inline constexpr std::string_view kLightRays = "sea_light_rays";
inline constexpr std::string_view kFarPlants = "sea_far_plants";
inline constexpr std::string_view kSandFloor = "sea_sand_floor";
inline constexpr std::string_view kNearPlants = "sea_near_plants";
inline constexpr std::string_view kSeaEdge = "sea_edge";  // a soft border strip

// UI.
inline constexpr std::string_view kSelectedFrame = "ui_selected_frame";
inline constexpr std::string_view kNullFrame = "ui_null_frame";
inline constexpr std::string_view kSoundOn = "ui_sound_on";
inline constexpr std::string_view kSoundOff = "ui_sound_off";
inline constexpr std::string_view kLock = "ui_lock";
inline constexpr std::string_view kCoin = "ui_coin";
inline constexpr std::string_view kAdBadge = "ui_ad_badge";
inline constexpr std::string_view kSettingsIcon = "ui_settings";
inline constexpr std::string_view kShopIcon = "ui_shop";
inline constexpr std::string_view kPauseIcon = "ui_pause";
inline constexpr std::string_view kJoystickBackground = "ui_joystick_bg";
inline constexpr std::string_view kJoystickKnob = "ui_joystick_knob";
inline constexpr std::string_view kBossPointer = "ui_boss_pointer";  // an arrow pointing up
inline constexpr std::string_view kStar = "ui_star";
inline constexpr std::string_view kHand = "ui_hand";  // tutorial hint
inline constexpr std::string_view kLogo = "ui_logo";

// Sounds.
inline constexpr std::string_view kMusic = "music_underwater";
inline constexpr std::string_view kBite = "sfx_bite";
inline constexpr std::string_view kPowerUp = "sfx_powerup";
inline constexpr std::string_view kDeath = "sfx_death";
inline constexpr std::string_view kLevelComplete = "sfx_level_complete";
inline constexpr std::string_view kClick = "sfx_click";

}  // namespace game::art
