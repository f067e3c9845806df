#include "source/dialogs/ShiftClosedDialog.h"

#include "engine/script/LuaObject.h"

ShiftClosedDialog::ShiftClosedDialog() { BindLuaClass("ShiftClosedDialog"); }

void ShiftClosedDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    HideOnClick(KX::utf8string("close"));
    HideOnClick(KX::utf8string("continue"));
}

void ShiftClosedDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "ShiftClosedDialog", "MazDialog");
}
