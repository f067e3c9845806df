#include "source/dialogs/EndGameDialog.h"

#include "engine/script/LuaObject.h"

EndGameDialog::EndGameDialog() { BindLuaClass("EndGameDialog"); }

void EndGameDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    HideOnClick(KX::utf8string("close"));
}

void EndGameDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "EndGameDialog", "MazDialog");
}
