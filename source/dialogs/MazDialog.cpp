#include "source/dialogs/MazDialog.h"

#include "engine/framework/Scene.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"

MazDialog::MazDialog() { BindLuaClass("MazDialog"); }

void MazDialog::Layout() { KX::Dialog::Layout(); }

void MazDialog::HideAnimated() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Callers chain what follows the dialog on its onClose; a second click
    // must not start that twice.
    if (m_State != kStateClosed) Close();
    RemoveFromScene();
}

KX::Scene* MazDialog::GetScene() const {
    for (KX::GameNode* node = GetParent(); node; node = node->GetParent())
        if (auto* scene = dynamic_cast<KX::Scene*>(node)) return scene;
    return nullptr;
}

void MazDialog::HideOnClick(const KX::utf8string& buttonName) {
    auto* button = FindChild<KX::Button>(buttonName, true);
    if (!button) return;
    KX::WeakPtr<MazDialog> self(this);
    button->GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<MazDialog> dialog = self.Lock()) dialog->HideAnimated();
    });
}

void MazDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<KX::Dialog>(state, "MazDialog", "Dialog");
}
