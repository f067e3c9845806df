#pragma once
// LoadingDialog: the loading pop-up, shown at once (no pop-in) over a black
// sprite "blackBg_Sprite" that scripts place through the write-only property
// backgroundPosition = { x = ..., y = ... }. With stretching on, showing it
// spreads that sprite over the whole window and draws it over the rest.
// Created as the class "LoadingDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Sprite;
}

class LoadingDialog : public MazDialog {
public:
    LoadingDialog();

    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;

    // A table with the numbers x and y moves the black sprite there (now, or
    // when Setup finds it); anything else is ignored.
    void SetBackgroundPosition(const KX::LuaVar& value);
    void SetStretchBackground(bool stretch) { m_StretchBackground = stretch; }

    KX::Sprite* GetBlackBackground() const { return m_BlackBg.Get(); }

    class LoadingDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Off: no script asks for it, and the black sprite keeps the size its
    // description gives.
    bool m_StretchBackground = false;
    KX::SmartPtr<KX::Sprite> m_BlackBg;
    float m_BackgroundX = 0.0f;
    float m_BackgroundY = 0.0f;
};

// Registered under "LoadingDialog".
class LoadingDialog::LoadingDialogFactory : public KX::FactoryFor<LoadingDialog> {};
