/*
 * Looks up floater descriptions and the size curve in the Lua globals and applies them to labels.
 * Each lookup is checked for its type before use, so absent script data leaves the label
 * untouched.
 */
#include "source/game/scoring/FloaterTexts.h"

#include "engine/script/LuaState.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/LuaTruth.h"

namespace FloaterTexts {

namespace {

KX::LuaVar Global(const char* name) {
    KX::LuaState* state = KX::LuaState::GetMain();
    // Without a main Lua state this returns a default LuaVar, which the type checks of the callers
    // turn away.
    return state ? state->GetGlobals().Get(name) : KX::LuaVar();
}

}  // namespace

KX::LuaVar Entry(const KX::utf8string& id) {
    const KX::LuaVar table = Global("floaters");
    return table.IsTable() ? table.Get(id) : KX::LuaVar();
}

void SizeText(KX::Label& label, const KX::LuaVar& entry, int amount) {
    const KX::LuaVar curve = Global("getInterpolatedEmbedValueByValue");
    const KX::LuaVar sizes = entry.IsTable() ? entry.Get("textSizes") : KX::LuaVar();
    if (!curve.IsCallable() || !sizes.IsTable()) return;
    const KX::LuaVar size = curve.Call(sizes, KX::LuaVar::FromNumber(KX::LuaState::GetMain(), amount));
    if (size.IsNumber() && size.ToNumber() > 0.0) label.SetTextSize(static_cast<float>(size.ToNumber()));
}

void ApplyLineHeight(KX::Label& label, const KX::LuaVar& entry) {
    const KX::LuaVar height = entry.IsTable() ? entry.Get("lineHeight") : KX::LuaVar();
    // Unlike the text size, the height is not tested for being above 0.
    if (IsTrue(height)) label.SetLineHeight(static_cast<float>(height.ToNumber()));
}

}  // namespace FloaterTexts
