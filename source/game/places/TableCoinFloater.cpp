// The coin that level scripts make jump out of a table: its floater and the
// floater of its text, built from the scripts' floater descriptions.

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/places/Table.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// A private copy of the named floater description; a missing one is an
// empty table, so the coin and the text still run.
KX::LuaVar CopiedDescription(KX::LuaState* lua, const char* name) {
    const KX::LuaVar floaters = lua->GetGlobals().Get("floaters");
    const KX::LuaVar description = floaters.IsTable() ? floaters.Get(name) : KX::LuaVar();
    if (description.IsTable()) return description.Copy(-1);
    KX_LOG_WARNING("No floater description '%s'", name);
    return KX::LuaVar::NewTableOn(lua);
}

int32_t IntParameter(const KX::LuaVar& parameters, const char* key) {
    return KX::TruncateToInt(parameters.Get(key).ToNumberOrZero());
}

}  // namespace

void Table::DoCoinAnimation(const KX::LuaVar& parameters) {
    auto* level = MazLevel::GetCurrent();
    KX::LuaState* lua = GetTable().GetState();
    if (!level || !lua) {
        KX_LOG_WARNING("Table %s: a coin animation without a level", GetName().c_str());
        return;
    }
    const KX::LuaVar given = parameters.IsTable() ? parameters : KX::LuaVar::NewTableOn(lua);
    const int32_t x = IntParameter(given, "origX");
    const int32_t y = IntParameter(given, "origY");
    const int32_t duration = IntParameter(given, "duration");
    const int32_t height = IntParameter(given, "height");
    const bool useTail = given.Get("useTail").ToBoolean();
    const int32_t coinSound = IntParameter(given, "coinSound");

    KX::SmartPtr<FloaterSequence> sequence = level->StartFloaterSequence();
    const std::shared_ptr<KX::Modifier> root = level->GetAnimationRoot();

    KX::LuaVar coin = CopiedDescription(lua, "wishFountainCoin");
    coin["x"] = x;
    coin["y"] = y;
    KX::LuaVar text = CopiedDescription(lua, "generic");
    const KX::LuaVar texts = coin.Get("texts");
    if (texts.ToBoolean()) {
        text["textId"] = texts.IsTable() ? texts.Get(coinSound) : KX::LuaVar();
        text["x"] = x + KX::TruncateToInt(coin.Get("floaterXDisplacement").ToNumberOrZero());
        text["y"] = y + KX::TruncateToInt(coin.Get("floaterYDisplacement").ToNumberOrZero());
    }

    // The jump may move its sound on; the text stays the one asked for.
    int32_t soundCounter = coinSound;
    KX::SmartPtr<BonusFloater> jump(new BonusFloater());
    const std::shared_ptr<KX::Modifier> chain =
        jump->AddCoinJump(*sequence, 0, coin, root, root, &soundCounter, this, duration, height, useTail);
    int32_t textCounter = coinSound;
    KX::SmartPtr<BonusFloater> label(new BonusFloater());
    label->Setup(*sequence, 0, text, root, chain, &textCounter);
    level->TrackFloaterSequence(sequence);
}
