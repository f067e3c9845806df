#pragma once
// Texts of the front-end and map dialogs.

#include "engine/core/utf8string.h"

// The names under which the front end's dialogs are made and found.
inline constexpr const char* kMapOverlayName = "MapOverlay";
inline constexpr const char* kMainMenuName = "main_menu";
inline constexpr const char* kPlayerSelectName = "player_select";
inline constexpr const char* kNewPlayerName = "new_player";

// The close button of the surprise-box dialog.
namespace SurpriseBoxDialogResource {

inline const KX::utf8string CloseButton("button_close:map_scene");

}  // namespace SurpriseBoxDialogResource
