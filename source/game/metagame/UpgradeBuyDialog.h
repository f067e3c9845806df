#pragma once
// UpgradeBuyDialog: the dialog in which the player confirms one station
// upgrade. Its picture, texts and buttons come from the description
// "buyDialog"; the station shop fills and closes it. It adds only the size
// its picture is fitted to, readable from scripts.

#include <cstdint>

#include "source/dialogs/MazDialog.h"

class UpgradeBuyDialog : public MazDialog {
public:
    UpgradeBuyDialog();
    ~UpgradeBuyDialog() override;

    int32_t GetPicSize() const { return picSize; }
    // Also the script's `picSize`, which the description's own number would
    // otherwise shadow.
    void SetPicSize(int32_t size);

    // Units the picture is fitted to, written by the shop when it fills the dialog.
    int32_t picSize = 0;

    class UpgradeBuyDialogFactory;
    // "UpgradeBuyDialog" with base "MazDialog" (defined first when missing)
    // and the read-only `picSize`.
    static void RegisterLuaClass(KX::LuaState* state);
};

class UpgradeBuyDialog::UpgradeBuyDialogFactory : public KX::FactoryFor<UpgradeBuyDialog> {};
