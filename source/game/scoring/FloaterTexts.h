#pragma once
// FloaterTexts: what the level reads from the scripts' `floaters` table and
// its size curve `getInterpolatedEmbedValueByValue`. Missing data reads as
// nil and changes nothing.

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {
class Label;
}

namespace FloaterTexts {

// The description under that id; nil without one (or without the table).
KX::LuaVar Entry(const KX::utf8string& id);
// The label's text size for the amount from the entry's "textSizes"; a
// result that is not a number above 0 leaves it as it is.
void SizeText(KX::Label& label, const KX::LuaVar& entry, int amount);
// The entry's "lineHeight", unless it is nil or false.
void ApplyLineHeight(KX::Label& label, const KX::LuaVar& entry);

}  // namespace FloaterTexts
