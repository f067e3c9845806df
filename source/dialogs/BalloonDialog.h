#pragma once
// BalloonDialog: a speech or message balloon that stands above a node.

#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/BorderSprite.h"
#include "source/dialogs/MazDialog.h"

class BalloonDialog : public MazDialog {
public:
    BalloonDialog() = default;
    ~BalloonDialog() override = default;

    // Stands the balloon at the screen position moved by the offset.
    void PlaceAt(const KX::Pointf& offset, const KX::Pointf& screenPosition) {
        SetLocation(screenPosition.x + offset.x, screenPosition.y + offset.y);
    }

    // Shapes the sprite as a balloon body of that size with its tip below it
    // and writes the height the frame ends with. For now the body takes the
    // size and the height is the body's; the frame images and the tip come
    // with the balloon dialog itself.
    static void BuildFrame(KX::BorderSprite* frame, int width, int height, int /*tipType*/, int /*tipSide*/,
                           int& heightOut, KX::Point_t<float>* /*tipPoint*/, int /*tipShift*/,
                           const KX::utf8string& /*customImage*/) {
        if (!frame) return;
        frame->SetSize(static_cast<float>(width), static_cast<float>(height));
        heightOut = height;
    }
};
