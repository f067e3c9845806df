#pragma once
// NoDiamondsDialog: the notice that the diamonds do not cover a purchase
// ("no_diamonds", opened by the map and the metagame room). Its "map" button
// leads to the map, its "close" button closes it; the buttons that would
// reach network services ("login", "open_neighbors") are taken away whatever
// the layout says. Modal; created as the class "NoDiamondsDialog" (base
// "MazDialog").

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
}

class NoDiamondsDialog : public MazDialog {
public:
    NoDiamondsDialog();
    ~NoDiamondsDialog() override;

    // The base's setup; a "close" child closes the dialog.
    void Setup(const KX::LuaVar& description) override;
    // The base's show, the buttons found and bound, "login" and
    // "open_neighbors" removed, then the pop-in.
    void OnShow() override;
    // Asks for the map (0, 0); the dialog leaves with the old scene.
    void GoToMap();

    KX::Button* GetMapButton() const { return m_MapButton.Get(); }

    class NoDiamondsDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::Button> m_MapButton;
    KX::SmartPtr<KX::Button> m_LoginButton;
    KX::SmartPtr<KX::Button> m_NeighborsButton;
};

// Registered under "NoDiamondsDialog".
class NoDiamondsDialog::NoDiamondsDialogFactory : public KX::FactoryFor<NoDiamondsDialog> {};
