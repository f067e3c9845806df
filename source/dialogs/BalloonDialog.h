#pragma once
// BalloonDialog: a speech or message balloon that stands above a node.

#include "engine/math/Point_t.h"
#include "source/dialogs/MazDialog.h"

class BalloonDialog : public MazDialog {
public:
    BalloonDialog() = default;
    ~BalloonDialog() override = default;

    // Stands the balloon at the screen position moved by the offset.
    void PlaceAt(const KX::Pointf& offset, const KX::Pointf& screenPosition) {
        SetLocation(screenPosition.x + offset.x, screenPosition.y + offset.y);
    }
};
