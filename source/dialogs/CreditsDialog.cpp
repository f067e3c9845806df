#include "source/dialogs/CreditsDialog.h"

#include "engine/script/LuaObject.h"

CreditsDialog::CreditsDialog() { BindLuaClass("CreditsDialog"); }

void CreditsDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    HideOnClick(KX::utf8string("close"));
}

void CreditsDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "CreditsDialog", "MazDialog");
}
