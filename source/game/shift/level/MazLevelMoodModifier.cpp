// The level's sum of the bought mood modifiers.

#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/level/MazLevel.h"

float MazLevel::GetGlobalMoodModifier() {
    // Collected once it finds any; a level without modifiers searches again
    // at every call, and modifiers added after the collection never count.
    // A modifier purged meanwhile (a chooser or a script took it away) drops
    // out of the list.
    KX::KXVector<KX::WeakPtr<MoodModifier>> living;
    for (const KX::WeakPtr<MoodModifier>& entry : m_MoodModifiers) {
        if (entry.Lock()) living.PushBack(entry);
    }
    m_MoodModifiers.Swap(living);
    if (m_MoodModifiers.IsEmpty()) {
        for (MoodModifier* modifier : GetMoodModifiers()) m_MoodModifiers.PushBack(KX::WeakPtr<MoodModifier>(modifier));
    }
    float sum = 0.0f;
    for (const KX::WeakPtr<MoodModifier>& entry : m_MoodModifiers) {
        const KX::SmartPtr<MoodModifier> modifier = entry.Lock();
        if (!modifier || !modifier->GetUpgradeMark()) continue;
        if (modifier->IsGlobal()) sum = static_cast<float>(double(sum) + modifier->GetStrength());
        if (modifier->IsCashRegister() && !m_MoodModifierTotalDone)
            m_MoodModifierTotal = static_cast<float>(double(m_MoodModifierTotal) + modifier->GetStrength());
    }
    m_MoodModifierTotalDone = true;
    return sum;
}
