#pragma once
// CrossPromotionDialog: another game of ours presented on the map
// ("crossPromotion"): its title, its picture and two buttons. "play" opens
// the game's page on our site in the browser (an http or https address
// only), records the entry as opened and pays one diamond; "close" closes.
// Which game is shown is script data: the entry `index + 1` of the Lua
// tables `gameToShow` (the game's name, used for its picture
// "<name>:cross_promotion" and as the page's `id`) and `gameMapping` (the key
// of its title texts "FAMILY_TREE_EXPANDED_HEADER_<key>", else
// "FAMILY_TREE_HEADER_<key>"). The player's `crossPromotion` entry of the
// index reads 0 once shown, 1 once opened. Created as the class
// "CrossPromotionDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class CrossPromotionDialog : public MazDialog {
public:
    static constexpr const char* kPageKind = "up";
    static constexpr const char* kAddressGlobal = "redirectorURL";

    CrossPromotionDialog();
    ~CrossPromotionDialog() override;

    // The entry shown (0-based); set before the dialog is shown.
    void SetGameIndex(int index) { m_GameIndex = index; }
    int GetGameIndex() const { return m_GameIndex; }

    // The base's show; the title, picture and buttons of the entry; the
    // entry marked shown; the pop-in.
    void OnShow() override;
    // The game's page in the browser, the entry marked opened, one diamond,
    // and the dialog closes.
    void OnPlay(const KX::utf8string& gameName);

    KX::Label* GetTitle() const { return m_Title.Get(); }
    KX::Sprite* GetGameImage() const { return m_GameImage.Get(); }
    KX::Button* GetPlayButton() const { return m_PlayButton.Get(); }
    KX::Button* GetCloseButton() const { return m_CloseButton.Get(); }

    class CrossPromotionDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_GameIndex = 0;
    KX::SmartPtr<KX::Button> m_CloseButton;
    KX::SmartPtr<KX::Button> m_PlayButton;
    KX::SmartPtr<KX::Sprite> m_GameImage;
    KX::SmartPtr<KX::Label> m_Title;
};

// Registered under "CrossPromotionDialog".
class CrossPromotionDialog::CrossPromotionDialogFactory : public KX::FactoryFor<CrossPromotionDialog> {};
