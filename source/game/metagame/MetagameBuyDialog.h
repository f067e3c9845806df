#pragma once
// MetagameBuyDialog: the decoration book's confirmation window. The book
// fills it (picture, price, description) and answers its "buy" and
// "cancel"; the dialog itself only carries the largest side its picture may
// take, `picSize`, from its description in the "dialogs" data set.
// Created as the class "MetagameBuyDialog" (base "MazDialog").

#include <cstdint>

#include "engine/core/Factory.h"
#include "source/dialogs/MazDialog.h"

class MetagameBuyDialog : public MazDialog {
public:
    // Never shrunk below this, never enlarged.
    static constexpr float kSmallestScale = 0.1f;
    static constexpr float kLargestScale = 1.0f;

    MetagameBuyDialog();
    ~MetagameBuyDialog() override;

    int32_t GetPicSize() const { return m_PicSize; }
    void SetPicSize(int32_t size) { m_PicSize = size; }

    // The scale that fits a picture of that size (its larger side, whole
    // units) into picSize; a picture without a size is left at 1.
    static float FitScale(float width, float height, int32_t picSize);

    class MetagameBuyDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int32_t m_PicSize = 0;
};

// Registered under "MetagameBuyDialog".
class MetagameBuyDialog::MetagameBuyDialogFactory : public KX::FactoryFor<MetagameBuyDialog> {};
