#pragma once
// Node helpers the game's dialogs share: a dialog's description may leave
// out any node it fills.

#include "engine/framework/GameNode.h"

// Shows or hides the node when the dialog has it.
inline void ShowNode(KX::GameNode* node, bool visible) {
    if (node) node->SetVisible(visible);
}
