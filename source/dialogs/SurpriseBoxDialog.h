#pragma once
// SurpriseBoxDialog: the window a surprise box on the map opens. A plain
// dialog (not a game dialog: no pop-in, no darkening) that builds its own
// frame, close button and title "Surprise Box!" around the content of its
// description, keeps its size between 400 and 1200 units each way and stands
// in the middle of the window. The content's buttons reach the dialog
// through their field `dialog`: `dialog.setSurpriseBoxState(name)` changes
// the box that opened it (its field `fromSurpriseBox`), which saves the
// player's profile; `dialog.close()` fades the window out. Created as the
// class "SurpriseBoxDialog" (base "Dialog"); modal while it is up.

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/widgets/Dialog.h"

namespace KX {
class BorderSprite;
class Button;
class Label;
class Sprite;
}  // namespace KX
class SurpriseBoxSprite;

class SurpriseBoxDialog : public KX::Dialog {
public:
    static constexpr float kMinSize = 400.0f;
    static constexpr float kMaxSize = 1200.0f;
    // The frame reaches this far beyond the dialog, half on each side.
    static constexpr float kFrameOutset = 25.0f;
    // The close button stands this far inside the top right corner.
    static constexpr float kCloseInset = 6.0f;
    // The title's middle is this far below the top edge, plus half its height.
    static constexpr float kTitleInset = 10.0f;
    static constexpr int kCloseFadeMs = 600;
    static constexpr const char* kTitle = "Surprise Box!";
    static constexpr const char* kCloseImage = "button_close:map_scene";

    SurpriseBoxDialog();
    ~SurpriseBoxDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // Clamps the size, places the frame, close button and title, lays out
    // the content and centres the dialog in the window. The base's layout
    // is not used.
    void Layout() override;
    // Fades out over 600 ms and leaves the scene; the script's onClose is
    // not run.
    void Close() override;
    // The box that opened the dialog takes the state (and saves it); without
    // such a box nothing happens.
    void SetSurpriseBoxState(const KX::utf8string& state);

    KX::BorderSprite* GetFrame() const { return m_Frame.Get(); }
    KX::Button* GetCloseButton() const { return m_CloseButton.Get(); }
    KX::Label* GetTitle() const { return m_Title.Get(); }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetContentSprites() const { return m_ContentSprites; }
    // Null until the first state change found it, or once it is gone.
    SurpriseBoxSprite* GetSurpriseBox() const;

    class SurpriseBoxDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::BorderSprite> m_Frame;
    KX::SmartPtr<KX::Button> m_CloseButton;
    KX::SmartPtr<KX::Label> m_Title;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_ContentSprites;
    // Weak: the box belongs to the map, which may be rebuilt under the dialog.
    KX::WeakPtr<SurpriseBoxSprite> m_SurpriseBox;
};

// Registered under "SurpriseBoxDialog".
class SurpriseBoxDialog::SurpriseBoxDialogFactory : public KX::FactoryFor<SurpriseBoxDialog> {};
