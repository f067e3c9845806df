#pragma once
// OptionChooseDialog: a full-window choice between two story branches that a
// level's script creates by class name while the shift is not running. It
// dims the window and shows two large buttons side by side, each labelled
// with a text id; a click fades the chooser out and asks the level's task
// system for the scripted animation of that option. Once the shift runs the
// chooser goes at once.
//
// Only the first click counts: the buttons still take clicks while the fade
// runs, and a second one would start the other branch as well.

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "source/cm/objects/SpriteExt.h"

namespace KX {
class Button;
}

class OptionChooseDialog : public SpriteExt {
public:
    static constexpr int kFadeMs = 500;
    static constexpr float kBackdropAlpha = 0.7f;

    OptionChooseDialog();
    ~OptionChooseDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // Leaves once the level's shift runs; nothing else happens in a tick.
    void Tick(int ms) override;

    // Animated: fades out over kFadeMs in a new group of the active scene's
    // animations, then leaves; otherwise leaves at once.
    void Dismiss(bool animated);
    void OnChoice1();
    void OnChoice2();

    // The option buttons, 0 and 1 (null before the setup).
    KX::Button* GetButton(int index) const;
    bool HasChosen() const { return m_Chosen; }

    // Text ids of the two buttons' labels and the names of their animations.
    KX::utf8string firstOptionText;
    KX::utf8string secondOptionText;
    KX::utf8string firstAnimation;
    KX::utf8string secondAnimation;

    class OptionChooseDialogFactory;
    // "OptionChooseDialog" with base "SpriteExt".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::Button> AddOption(int value, float x, const KX::utf8string& textId,
                                       void (OptionChooseDialog::*handler)());
    void Choose(const KX::utf8string& animation);

    KX::SmartPtr<KX::Button> m_Buttons[2];
    bool m_Chosen = false;
};

class OptionChooseDialog::OptionChooseDialogFactory : public KX::FactoryFor<OptionChooseDialog> {};
