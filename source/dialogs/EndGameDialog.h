#pragma once
// EndGameDialog: the card that closes the story ("endgame"): a picture with
// two side pictures, a marquee, the end text, a continue button and a share
// button. It fades in; continue closes it inside a shift (the level's onClose
// leads on to the end credits) and goes to the map anywhere else; closing
// fades the marquee out. Everything shown comes from its description; the
// share button gets no handler from the card. Created as the class
// "EndGameDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class EndGameDialog : public MazDialog {
public:
    static constexpr int kFadeInMs = 500;
    static constexpr int kMarqueeFadeMs = 500;

    EndGameDialog();
    ~EndGameDialog() override;

    // Fades the marquee out in the group "Credits Start", then the base's
    // close (onClose and the fade-out).
    void Close() override;
    // Puts the side pictures beside the picture and fades the card in; the
    // base's pop-in is not used.
    void OnShow() override;
    // The marquee stands in the middle of the window.
    void Layout() override;
    void Setup(const KX::LuaVar& description) override;

    // The continue button: closes the card in a shift, else asks for the map;
    // either way the card takes no further input.
    void OnContinue();

    KX::Sprite* GetMarquee() const { return m_Marquee.Get(); }
    KX::Sprite* GetPicture() const { return m_Picture.Get(); }
    KX::Sprite* GetPictureLeft() const { return m_PictureLeft.Get(); }
    KX::Sprite* GetPictureRight() const { return m_PictureRight.Get(); }
    KX::Label* GetEndText() const { return m_EndText.Get(); }
    KX::Button* GetShareButton() const { return m_ShareButton.Get(); }
    KX::Button* GetContinueButton() const { return m_ContinueButton.Get(); }

    class EndGameDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Each starts as an empty node of its own, outside the tree, so that a
    // layout without the part leaves the card working.
    KX::SmartPtr<KX::Sprite> m_Marquee;
    KX::SmartPtr<KX::Sprite> m_Picture;
    KX::SmartPtr<KX::Sprite> m_PictureLeft;
    KX::SmartPtr<KX::Sprite> m_PictureRight;
    KX::SmartPtr<KX::Label> m_EndText;
    KX::SmartPtr<KX::Button> m_ShareButton;
    KX::SmartPtr<KX::Button> m_ContinueButton;
};

// Registered under "EndGameDialog".
class EndGameDialog::EndGameDialogFactory : public KX::FactoryFor<EndGameDialog> {};
