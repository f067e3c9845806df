#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"

void MapScene::RefreshMap(const std::shared_ptr<KX::Modifier>&, int) {
    Layout();
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    for (const KX::SmartPtr<EpisodeSprite>& page : m_Episodes) {
        const KX::KXVector<KX::SmartPtr<DaySprite>>& days = page->GetDays();
        for (int slot = 0; slot < days.Count(); ++slot)
            if (DaySprite* day = days[slot].Get())
                day->UpdateProgress(player->GetShiftStatisticsFor(page->GetTag(), slot + 1));
    }
    EpisodeSprite* current = GetEpisode(player->GetEpisode());
    if (DaySprite* day = current ? current->GetDay(player->GetShift()) : nullptr) day->SetChecked(true);
    UpdateDayGlows();
}

void MapScene::QueueRefresh() { RefreshMap(KX::AnimTree::AddGroupToActiveScene(KX::utf8string()), 0); }
