// The end of the shift's start: the pre-shift story gives way to the shift,
// and what is new on the floor since the player last saw this room is
// introduced once (the entertainer, a bigger tray, new objects), each
// celebration after the one before; newly bought styles are celebrated once
// per sprite and upgrade group.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/View.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

// Positions closer than this vertically stand in one row.
constexpr float kRowTolerance = 25.0f;
// Sprites fainter than this are not celebrated.
constexpr float kVisibleAlpha = 0.1f;

using ModifierPtr = std::shared_ptr<KX::Modifier>;

// A scripted introductionPos is returned as it stands, without subtracting the view. Otherwise the
// sprite's position is made relative to the view: a sprite at (700, 300) with the view at (200, 0)
// gives (500, 300).
KX::Pointf IntroductionPosition(const SpriteExt& sprite, const View* view) {
    const KX::LuaVar position = sprite.GetTable().Get("introductionPos");
    if (!position.IsNil()) {
        KX::Pointf point(0.0f, 0.0f);
        position.ToPoint(point);
        return point;
    }
    const KX::Pointf origin = view ? view->GetPosition() : KX::Pointf(0.0f, 0.0f);
    return KX::Pointf(sprite.GetX() - origin.x, sprite.GetY() - origin.y);
}

// Visibility alone isn't enough, since a sprite faded to an alpha of 0.1 or less can still be
// flagged visible.
bool IsShown(const SpriteExt& sprite) { return sprite.IsVisible() && sprite.GetColor().alpha > kVisibleAlpha; }

// The sprite's own introduction text; "none" and an empty id show nothing.
KX::utf8string IntroductionText(const SpriteExt& sprite) {
    const KX::utf8string& id = sprite.GetIntroductionTextId();
    return id == "none" ? KX::utf8string() : id;
}

// Without a configuration no shift counts as daily, so OnShiftStartEnd treats it as a normal one.
bool IsDailyShift(const Player& player) {
    const EpisodesConfig* config = EpisodesConfig::Current();
    return config && config->IsDailyShift(player.GetEpisode(), player.GetShift());
}

// Reading order: rows from the top (a row takes every position within the
// tolerance of its first one), each row from the left.
void SortInReadingOrder(std::vector<std::pair<KX::Pointf, SpriteExt*>>& sprites) {
    // Sorting by height first makes each row a contiguous run, which the loop below relies on.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    for (auto row = sprites.begin(); row != sprites.end();) {
        // The row is measured from its first sprite, not from the previous one: heights 100, 120
        // and 130 put 120 in the first row but start a new one at 130. The first sprite always
        // fits its own row, so every pass moves forward.
        auto end = std::find_if(row, sprites.end(),
                                [top = row->first.y](const auto& s) { return s.first.y - top >= kRowTolerance; });
        std::stable_sort(row, end, [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        row = end;
    }
}

}  // namespace

// Ends the story on gameplay levels even when there is no player; only the introductions need one.
// Challenge and daily shifts don't set the shift flag.
void MazLevel::OnShiftStartEnd() {
    auto* player = GetCurrentMazPlayer();
    if (IsGamePlayLevel()) {
        if (player && !IsCurrentChallengeShift(*player) && !IsDailyShift(*player))
            player->SetShiftFlag(player->GetEpisode(), GetCurrentShiftSlot(), true, true);
        RestoreAfterStory(true);
    }
    if (!player) return;
    const KX::utf8string room = Player::GetEpisodeRoom(ClampEpisode(player->GetEpisode()));
    // Each step returns the last effect it queued, or the chain it was given if it played nothing,
    // so the next step always continues from the latest celebration.
    ModifierPtr chain = IntroduceEntertainer(*player, room, nullptr);
    chain = IntroduceTrays(*player, room, chain);
    IntroduceFloorSprites(*player, room, chain);
    CelebrateBoughtStyles(*player);
}

ModifierPtr MazLevel::IntroduceEntertainer(MazPlayer& player, const KX::utf8string& room, ModifierPtr chain) {
    StationaryCharacter* entertainer = GetEntertainer();
    if (!entertainer) return chain;
    // The episode is part of the key, so the same entertainer is introduced again in another
    // episode, even one set in the same room.
    const KX::utf8string key = room + "_e" + std::to_string(player.GetEpisode()).c_str() + "-" + entertainer->GetName();
    if (player.HasSeenIntroduction(key)) return chain;
    // Recorded before the shift check: an entertainer already present in the first shift counts as
    // seen and isn't celebrated in the second.
    player.AddSeenIntroduction(key);
    if (player.GetShift() <= 1) return chain;
    return PlayUnlockEffect(chain, IntroductionPosition(*entertainer, GetView()), IntroductionText(*entertainer), 0);
}

ModifierPtr MazLevel::IntroduceTrays(MazPlayer& player, const KX::utf8string& room, ModifierPtr chain) {
    // The size without extra slots, used below to tell an enlarged tray from an ordinary one.
    const int maxTraySize = static_cast<int>(CalcValue(KX::utf8string("maxTraySize"), 0.0f));
    KX::LuaState* state = KX::LuaState::GetMain();
    const int barsMs = state ? static_cast<int>(state->GetGlobals().Get("storyBarsDuration").ToNumber()) : 0;
    for (const KX::SmartPtr<Tray>& tray : m_Trays) {
        // A tray the player works with is new to the room once per size; one
        // a script keeps out of sight is not.
        if (!tray || !tray->IsDisplayed()) continue;
        // The size belongs to the key, so a tray growing from 5 to 6 counts as new again.
        const KX::utf8string key = room + "_TRAY-" + std::to_string(tray->GetMaxSize()).c_str();
        if (player.HasSeenIntroduction(key)) continue;
        player.AddSeenIntroduction(key);
        // An ordinary size is remembered but not celebrated. Unlike the other introductions, a
        // bigger tray is also celebrated in the first shift.
        if (tray->GetMaxSize() <= maxTraySize) continue;
        // With nothing queued yet, the animation root serves as the starting point, because the
        // delay has to be attached to something.
        const ModifierPtr after = chain ? chain : ModifierPtr(GetAnimationRoot());
        if (!after) continue;
        // The delay goes in front of every tray's effect, so a second tray waits for the first
        // effect and then for the delay. A negative duration is treated as 0.
        chain = PlayUnlockEffect(after->AtEnd(std::make_shared<KX::ModifierDelay>(std::max(barsMs, 0))),
                                 IntroductionPosition(*tray, GetView()), KX::utf8string("BIGGER_TRAY"), 0);
    }
    return chain;
}

ModifierPtr MazLevel::IntroduceFloorSprites(MazPlayer& player, const KX::utf8string& room, ModifierPtr chain) {
    std::vector<std::pair<KX::Pointf, SpriteExt*>> sprites;
    KX::GameNode::VisitTree(GetGameLayer(), [&](KX::GameNode* node) {
        // Leaves out a node that is on its way out together with everything beneath it.
        if (node->IsObsolete()) return KX::eTraverseSkipChildren;
        if (auto* sprite = dynamic_cast<SpriteExt*>(node))
            sprites.emplace_back(IntroductionPosition(*sprite, GetView()), sprite);
        return KX::eTraverseContinue;
    });
    // The effects are chained in list order, so this sort decides the order the player sees them
    // in.
    SortInReadingOrder(sprites);
    for (const auto& [position, sprite] : sprites) {
        // Sprites of the same name share a key, so only the first in reading order can be
        // celebrated.
        const KX::utf8string key = room + "_" + sprite->GetName();
        if (player.HasSeenIntroduction(key)) continue;
        // Marked as seen even if nothing plays, so a sprite that is hidden now, or met in the
        // first shift, won't be celebrated when it shows up later.
        player.AddSeenIntroduction(key);
        if (player.GetShift() > 1 && IsShown(*sprite))
            chain = PlayUnlockEffect(chain, position, IntroductionText(*sprite), 0);
    }
    return chain;
}

void MazLevel::CelebrateBoughtStyles(Player& player) {
    std::vector<SpriteExt*> sprites;
    KX::GameNode::VisitTree(GetGameLayer(), [&](KX::GameNode* node) {
        if (node->IsObsolete()) return KX::eTraverseSkipChildren;
        if (auto* sprite = dynamic_cast<SpriteExt*>(node)) sprites.push_back(sprite);
        return KX::eTraverseContinue;
    });
    // Works from the collected list, so the walk through the tree is finished before any effect
    // starts.
    for (SpriteExt* sprite : sprites) {
        const KX::LuaVar& table = sprite->GetTable();
        const KX::LuaVar group = table.Get("upgradeGroup");
        if (!table.Get("showBoughtEffect").ToBoolean() || !group.IsString()) continue;
        const KX::utf8string name = group.ToString();
        Player::UpgradeState& upgrade = player.GetUpgradeState(name);
        int32_t& status = upgrade.status[upgrade.selection];
        // Raises the selected option's status to at least 3 and never lowers it. This comes before
        // the text and visibility checks, so it also happens for a hidden sprite.
        status = std::max(status, 3);
        const KX::LuaVar text = table.Get("shopBoughtTextId");
        // Leaves before the style is remembered, so a sprite hidden now can still be celebrated on
        // a later call.
        if (!text.IsString() || text.ToString() == "none" || !IsShown(*sprite)) continue;
        // Sprite and group must both match: the same sprite is celebrated again for another group.
        const bool celebrated =
            std::any_of(m_CelebratedStyles.begin(), m_CelebratedStyles.end(),
                        [&](const auto& seen) { return seen.first.Lock().Get() == sprite && seen.second == name; });
        if (celebrated) continue;
        // The weak pointer doesn't keep the sprite alive, and once the sprite is gone its entry no
        // longer matches any sprite.
        m_CelebratedStyles.emplace_back(KX::WeakPtr<SpriteExt>(sprite), name);
        // Passes no chain, so these effects are not queued behind the introductions or behind one
        // another.
        PlayUnlockEffect(nullptr, IntroductionPosition(*sprite, GetView()), text.ToString(), 0);
    }
}
