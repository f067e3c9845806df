// The shift's minigames: their places in the level's list, how often each
// was opened and which difficulty its next play gets.

#include <algorithm>

#include "engine/script/LuaState.h"
#include "source/game/shift/level/MazLevel.h"

int MazLevel::GetMinigameIndex(const KX::utf8string& name) const {
    for (int i = 0; i < m_Minigames.Count(); ++i) {
        if (m_Minigames[i] == name) return i;
    }
    return -1;
}

int MazLevel::GetMinigamePlayCount(int index) const {
    return index >= 0 && index < m_MinigameStartTimes.Count() ? m_MinigameStartTimes[index] : 0;
}

void MazLevel::CountMinigamePlay(int index) {
    if (index >= 0 && index < m_MinigameStartTimes.Count()) ++m_MinigameStartTimes[index];
}

KX::utf8string MazLevel::GetMinigameDifficulty(int index) const {
    if (index < 0 || index >= m_Minigames.Count()) return KX::utf8string();
    const KX::LuaVar levels = GetTable().GetGlobals().Get("levelDesc").Get(m_Minigames[index]);
    const int count = levels.IsTable() ? levels.GetLength() : 0;
    if (count <= 0) return KX::utf8string();
    // Past the end of the list the hardest entry stays.
    const int entry = std::min(std::max(GetMinigamePlayCount(index), 0) + 1, count);
    return levels.Get(entry).AsString();
}
