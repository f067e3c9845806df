/*
 * Keeps the dialog's picture size in step between the C++ field and the dialog's Lua table, and
 * defines the script class through which `picSize` reads the field.
 */
#include "source/game/metagame/UpgradeBuyDialog.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"

UpgradeBuyDialog::UpgradeBuyDialog() { BindLuaClass("UpgradeBuyDialog"); }

UpgradeBuyDialog::~UpgradeBuyDialog() = default;

void UpgradeBuyDialog::SetPicSize(int32_t size) {
    picSize = size;
    KX::LuaVar table = GetTable();
    // Without a Lua table nothing can shadow the field, so the field alone is enough.
    if (table.IsTable()) table["picSize"] = size;
}

void UpgradeBuyDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<UpgradeBuyDialog> binder(state,
                                                KX::DefineLuaClass<MazDialog>(state, "UpgradeBuyDialog", "MazDialog"));
    binder.Getter("picSize", [](UpgradeBuyDialog* dialog) { return dialog->GetPicSize(); });
}
