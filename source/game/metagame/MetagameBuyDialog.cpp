#include "source/game/metagame/MetagameBuyDialog.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaWrapper.h"

MetagameBuyDialog::MetagameBuyDialog() { BindLuaClass("MetagameBuyDialog"); }

MetagameBuyDialog::~MetagameBuyDialog() = default;

float MetagameBuyDialog::FitScale(float width, float height, int32_t picSize) {
    const int side = std::max(KX::TruncateToInt(width), KX::TruncateToInt(height));
    // A missing picture has no side to fit.
    if (side <= 0) return kLargestScale;
    const float fit = static_cast<float>(picSize) / static_cast<float>(side);
    if (fit <= kSmallestScale) return kSmallestScale;
    return std::min(fit, kLargestScale);
}

void MetagameBuyDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<MetagameBuyDialog> bind(state,
                                               KX::DefineLuaClass<MazDialog>(state, "MetagameBuyDialog", "MazDialog"));
    bind.Getter("picSize", [](MetagameBuyDialog* dialog) { return dialog->m_PicSize; });
}
