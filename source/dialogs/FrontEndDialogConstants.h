#pragma once
// Texts of the front-end and map dialogs.

#include "engine/core/utf8string.h"

// The close button of the surprise-box dialog.
namespace SurpriseBoxDialogResource {

inline const KX::utf8string CloseButton("button_close:map_scene");

}  // namespace SurpriseBoxDialogResource
