// The level's general floater builders: a floater from a description (the
// script's createFloater), the same sized like a payment, and a text floater.

#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/scoring/FloaterTexts.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// A private copy of the description, merged with the `floaters` entry that
// its "id" names.
KX::LuaVar MergedDescription(const KX::LuaVar& description) {
    // Working on a copy keeps the merge below out of the caller's table, which a script may use
    // again.
    KX::LuaVar copy = description.Copy(-1);
    const KX::LuaVar id = description.Get("id");
    // With an id that is not a string, or one without an entry, the description stays as the
    // caller wrote it.
    if (id.IsString()) {
        const KX::LuaVar entry = FloaterTexts::Entry(id.ToString());
        if (IsTrue(entry)) copy.CopyInto(entry, -1, false, false);
    }
    return copy;
}

}  // namespace

// The sequence is started on the level's animation root first and then shared with the floater
// layer. Without a layer it is still returned, so callers can fill it without a check.
KX::SmartPtr<FloaterSequence> MazLevel::StartFloaterSequence() {
    KX::SmartPtr<FloaterSequence> sequence(new FloaterSequence());
    sequence->Start(m_AnimationRoot);
    if (FloaterLayer* layer = GetFloaterLayer()) layer->AddChildShared(sequence);
    return sequence;
}

// Half of the window's unit size on each axis: 1000 by 600 gives (500, 300).
KX::Pointf MazLevel::GetWindowCentre() {
    const KX::Pointf size = GameWindowUnitSize();
    return KX::Pointf(size.x * 0.5f, size.y * 0.5f);
}

void MazLevel::TrackFloaterSequence(const KX::SmartPtr<FloaterSequence>& sequence) {
    if (FloaterLayer* layer = GetFloaterLayer()) layer->AddSequence(sequence);
}

namespace {

// Both public builders end here and differ only in `sized`. The sequence is started before the
// floater is set up in it, and is tracked only once it has its content.
KX::SmartPtr<FloaterSequence> BuildFromDescription(MazLevel& level, const KX::LuaVar& description, bool sized) {
    const KX::LuaVar merged = MergedDescription(description);
    KX::SmartPtr<FloaterSequence> sequence = level.StartFloaterSequence();
    KX::SmartPtr<BonusFloater> floater(new BonusFloater());
    if (sized) {
        const KX::LuaVar bonusScore = merged.Get("bonusScore");
        // The fraction is cut off, so 12.9 sizes like 12; a missing or non-numeric score sizes
        // like 0.
        const int amount = bonusScore.IsNumber() ? static_cast<int>(bonusScore.ToNumber()) : 0;
        // The size follows the "checkout" entry whatever id the description names.
        FloaterTexts::SizeText(*floater, FloaterTexts::Entry(KX::utf8string("checkout")), amount);
    }
    // The counter is local, so each floater built here starts again from 1.
    int counter = 1;
    const std::shared_ptr<KX::Modifier> root = level.GetAnimationRoot();
    floater->Setup(*sequence, 0, merged, root, root, &counter);
    level.TrackFloaterSequence(sequence);
    return sequence;
}

}  // namespace

KX::SmartPtr<FloaterSequence> MazLevel::CreateFloaterById(const KX::LuaVar& description) {
    return BuildFromDescription(*this, description, false);
}

KX::SmartPtr<FloaterSequence> MazLevel::CreateFloater(const KX::LuaVar& description) {
    return BuildFromDescription(*this, description, true);
}

// Packs the arguments into a fresh description and takes the unsized path, where the id "generic"
// selects the entry to merge.
KX::SmartPtr<FloaterSequence> MazLevel::CreateTextFloater(const KX::utf8string& textId, float x, float y) {
    KX::LuaVar description = KX::LuaVar::NewTableOn(KX::LuaState::GetMain());
    description["id"] = "generic";
    description["textId"] = textId;
    description["x"] = x;
    description["y"] = y;
    description["align"] = "center";
    return CreateFloaterById(description);
}
