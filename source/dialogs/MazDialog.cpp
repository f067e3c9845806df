#include "source/dialogs/MazDialog.h"

#include "engine/script/LuaObject.h"

MazDialog::MazDialog() { BindLuaClass("MazDialog"); }

void MazDialog::Layout() { KX::Dialog::Layout(); }

void MazDialog::HideAnimated() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    RemoveFromScene();
}

void MazDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<KX::Dialog>(state, "MazDialog", "Dialog");
}
