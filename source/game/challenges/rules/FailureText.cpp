/*
 * Looks up a rule's text in its script table and floats it where the group is being served.
 */
#include "source/game/challenges/rules/FailureText.h"

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/shift/level/MazLevel.h"

namespace FailureText {

bool ShowOverGroup(const Challenge& rule, const char* key, CustomerGroup* group) {
    KX::utf8string textId;
    if (!rule.GetTable().TryGetString(KX::utf8string(key), textId) || textId.IsEmpty()) return false;
    auto* place = group ? dynamic_cast<SpriteExt*>(group->GetServedObject()) : nullptr;
    MazLevel* level = MazLevel::GetCurrent();
    if (place && level) {
        const KX::Pointf position = place->GetFloaterPosition();
        level->CreateTextFloater(textId, position.x, position.y);
    }
    // True even when no floater was made because the group, its place or the level is missing: the
    // result says that the rule has a text.
    return true;
}

}  // namespace FailureText
