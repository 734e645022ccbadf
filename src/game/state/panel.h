#pragma once
// The gameplay scene's full-screen panels, named by their index in PanelsManager::PanelsList.
// The numbers are also what button bindings pass to ShowPanel / HideSpecific_Panel and what a
// scenario dump lists as the shown panels.

namespace game {

enum class Panel : int {
    MainMenu = 0,
    InGame = 1,  // the in-game screen, also the parent of the level's fish
    LevelComplete = 2,
    Shop = 3,
    RateUs = 4,
    Privacy = 5,
    Settings = 6,  // a child of the main menu
    Revive = 7,
    GameOver = 8,
};

inline constexpr int kPanelCount = 9;

constexpr int panel_index(Panel panel) {
    return static_cast<int>(panel);
}

}  // namespace game
