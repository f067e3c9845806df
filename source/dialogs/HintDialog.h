#pragma once
// HintDialog: the tutorial hint pop-up ("hint"): a header, the hint's text,
// an optional OK button and four corner arrows, placed beside the node the
// hint points at with one arrow bobbing towards it. Its description decides
// which mouse input still reaches the level, which clicks close it and which
// nodes keep ticking; inside a level the level stays paused while it is up.
// Every hint shown or closed goes into the player's never-show list. Created
// as the class "HintDialog" (base "MazDialog").

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/CursorRequest.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

struct HintDialogDescription;

class HintDialog : public MazDialog {
public:
    // A close by any click waits this long after the show.
    static constexpr int kCloseGuardMs = 500;
    // Between the target's rectangle and the dialog, and between an anchor
    // point and the dialog.
    static constexpr float kTargetMargin = 50.0f;

    HintDialog();
    ~HintDialog() override;

    // The hint to show: its texts, the press it cancels, the darkening.
    void SetDescription(const std::shared_ptr<HintDialogDescription>& description);
    const std::shared_ptr<HintDialogDescription>& GetDescription() const { return m_Description; }

    // --- KX::Dialog ---
    void OnShow() override;
    // Ignored while a close-by-any-click hint is younger than the guard.
    void Close() override;
    void OnHidden() override;

    // --- GameNode ---
    bool IsInside(float x, float y) override;
    void ResetInputState() override;
    void Tick(int elapsedMs) override;

    // --- KX::LuaObject ---
    void Layout() override;
    void Setup(const KX::LuaVar& description) override;

    // --- KX::iInputListener ---
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // Whether the hint takes the message away from what lies below it.
    bool ShouldBlockInput(const KX::MouseMessageData& mouse);
    // Whether a left-button release at the point closes the hint. A hint
    // that keeps the level's input and waits for a click on its subject
    // closes on any click while no subject is there to be clicked, so that
    // it never leaves the player stuck; a hint without an OK button closes
    // on a click on its own box as well.
    bool WouldCloseAt(const KX::Pointf& point);
    // The shown arrow bobs towards the target along its diagonal.
    void AnimateArrow(KX::Sprite* arrow, int pointerType);

    // The rectangle (x, y, w, h) in screen units the last layout placed the
    // dialog in.
    const KX::Rectf& GetPlacementArea() const { return m_PlacementArea; }
    const KX::CursorRequest& GetCursorRequest() const { return m_CursorRequest; }
    int GetShownTime() const { return m_ShownTime; }
    KX::Sprite* GetArrow(int pointerType) const;
    KX::Label* GetTextLabel() const { return m_TipTextLabel.Get(); }
    KX::Button* GetOkButton() const { return m_OkButton.Get(); }

    float originalHeight = 680.0f;
    float originalWidth = 680.0f;
    float okButtonBottomOffsetY = 160.0f;
    float additionalOkButtonHeight = 0.0f;
    float minHeight = 680.0f;
    bool darkenBackground = false;
    // Kept for scripts; the layout does not read it.
    KX::Pointf targetOffset{60.0f, 50.0f};
    KX::Pointf arrowOffset{-23.0f, -29.0f};
    KX::utf8string closeHintSoundId{"hint_close:sound"};
    KX::utf8string hintTipTextId{"HINT_TIP"};
    KX::utf8string hintInstructionTextId{"HINT_INSTRUCTION"};

    class HintDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The area the dialog is placed in, choosing (and writing back) the
    // pointer and anchor where the description leaves them open.
    KX::Rectf ChoosePlacementArea(float screenWidth, float screenHeight);
    // Sizes the dialog to its text within the area and works out where in
    // it the pointer puts the dialog, in screen units; `textFits` says
    // whether the whole text has room in that height.
    KX::Rectf SizeAndPlace(const KX::Rectf& area, float screenHeight, bool& textFits);
    // Whether the box shows all its text inside the screen without lying
    // over the hint's target.
    bool StandsClearOfItsTarget(const KX::Rectf& box, bool textFits, float screenWidth, float screenHeight);
    void PlayCloseSound();
    // Whether the player has a way to close the hint other than by any
    // click: its OK button, a click inside it, or a subject in sight that
    // takes clicks.
    bool OffersAWayOut();
    // Whether the point lies on the box of a hint that shows no OK button:
    // such a box reads as a note, and a click on it is the player's answer.
    bool IsOverButtonlessBox(const KX::Pointf& point);
    KX::utf8string TextOf(const KX::utf8string& id) const;

    KX::SmartPtr<KX::Label> m_TipHeaderLabel;
    KX::SmartPtr<KX::Label> m_TipTextLabel;
    KX::SmartPtr<KX::Button> m_OkButton;
    KX::SmartPtr<KX::Sprite> m_ArrowTopLeft;
    KX::SmartPtr<KX::Sprite> m_ArrowTopRight;
    KX::SmartPtr<KX::Sprite> m_ArrowBotLeft;
    KX::SmartPtr<KX::Sprite> m_ArrowBotRight;
    std::shared_ptr<HintDialogDescription> m_Description;
    KX::CursorRequest m_CursorRequest{1};
    int m_ShownTime = 0;
    KX::Rectf m_PlacementArea;
};

// Registered under "HintDialog".
class HintDialog::HintDialogFactory : public KX::FactoryFor<HintDialog> {};
