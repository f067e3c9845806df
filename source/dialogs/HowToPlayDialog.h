#pragma once
// HowToPlayDialog: the help pages "howtoplay": a list of pictures, each with
// its text below it, scrolling in the dialog's scroll panel "scroll" (with
// its bar "slider"). The description names how many items to try
// (`itemsCount`) and the prefix of their text ids (`textIdPrefix`); item n
// is made from the blueprint "howtoplay_item" when the text prefix + n
// exists, shows the image "n:help" and its text, and stands 30 units below
// the one before. The list is built each time the dialog is shown. The
// dialog keeps where it is put (the side menu places it), so it lays out
// nothing itself. Created as the class "HowToPlayDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Label;
class ScrollPanel;
class Slider;
}  // namespace KX

class HowToPlayDialog : public MazDialog {
public:
    static constexpr float kItemGap = 30.0f;
    static constexpr float kTextInset = 15.0f;
    static constexpr const char* kItemBlueprint = "howtoplay_item";

    HowToPlayDialog();
    ~HowToPlayDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // Neither centred nor enlarged, and no close button or title placed.
    void Layout() override;
    // The show sound and the backdrop, then the list; no pop-in.
    void OnShow() override;

    KX::ScrollPanel* GetScrollPanel() const { return m_ScrollPanel.Get(); }
    const KX::utf8string& GetTextIdPrefix() const { return textIdPrefix; }

    class HowToPlayDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::Label> m_TitleLabel;
    KX::SmartPtr<KX::ScrollPanel> m_ScrollPanel;
    KX::SmartPtr<KX::Slider> m_Slider;
    KX::utf8string textIdPrefix;
};

// Registered under "HowToPlayDialog".
class HowToPlayDialog::HowToPlayDialogFactory : public KX::FactoryFor<HowToPlayDialog> {};
