/*
 * Answers the level framework's questions from the current player profile and builds the game's
 * own hint, order and balloon objects for it. The host keeps no state: each call looks up the
 * current player, episodes config or level afresh, so an answer follows a change of profile at
 * once. Without a profile the queries fall back to empty, zero or false.
 */
#include "source/game/app/MazLevelHost.h"

#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/hints/Hints.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

// Works without a profile too: the episode, shift and level then keep the defaults of Place, and
// the two has flags tell the caller which parts were really filled in.
LevelHost::Place MazLevelHost::GetPlace() {
    Place place;
    if (const Player* player = GetCurrentGamePlayer()) {
        place.hasProfile = true;
        place.episode = player->GetEpisode();
        place.shift = player->GetShift();
        place.level = player->GetLevel();
        place.levelFile = player->GetLevelFile();
    }
    // The room name comes from the clamped episode, while the config lookups below take the
    // episode as the profile holds it. The name must be set first because GetRoom is given it.
    place.clampedEpisode = ClampEpisode(place.episode);
    place.roomName = Player::GetEpisodeRoom(place.clampedEpisode);
    if (const EpisodesConfig* config = EpisodesConfig::Current()) {
        place.hasEpisodes = true;
        place.levelInShift = config->FindLevelInShift(place.episode, place.shift, place.level);
        place.room = config->GetRoom(place.episode, place.shift, place.level, place.roomName);
    }
    return place;
}

KX::utf8string MazLevelHost::GetUpgradeSelection(const KX::utf8string& group) {
    Player* player = GetCurrentGamePlayer();
    return player ? player->GetUpgradeSelection(group) : KX::utf8string();
}

int MazLevelHost::GetUpgradeStatus(const KX::utf8string& group) {
    Player* player = GetCurrentGamePlayer();
    return player ? player->GetUpgradeStatus(group) : 0;
}

// On false the caller's choice is left untouched, so its earlier contents must not be taken for an
// answer.
bool MazLevelHost::GetUpgradeChoice(const KX::utf8string& group, UpgradeChoice& choice) {
    Player* player = GetCurrentGamePlayer();
    if (!player) return false;
    const Player::UpgradeState& state = player->GetUpgradeState(group);
    choice.selection = state.selection;
    choice.ae = state.ae;
    return true;
}

int MazLevelHost::GetProgressCount(int episode, const KX::utf8string& name) {
    Player* player = GetCurrentGamePlayer();
    return player ? player->GetProgressCount(episode, name) : 0;
}

void MazLevelHost::SetNeverShowHint(const KX::utf8string& hintId) { Hints::SetNeverShowHint(hintId); }

KX::SmartPtr<KX::GameNode> MazLevelHost::CreateHints() { return KX::SmartPtr<KX::GameNode>(new Hints()); }

std::shared_ptr<KX::LuaObject> MazLevelHost::CreateOrder(const KX::LuaVar& description) {
    auto order = std::make_shared<Order>();
    // A description that does not count as true still yields a usable order, with one step added
    // by hand instead of by Setup.
    if (IsTrue(description))
        order->Setup(description);
    else
        order->AddStep();
    return order;
}

KX::SmartPtr<SpriteExt> MazLevelHost::CreateOrderBalloon(KX::LuaObject& order, int maxSlotsPerRow, int maxIcons,
                                                         bool animated) {
    // An order that is not the game's own class, has no current step or has nothing to deliver
    // ends with expected at 0 and gets no balloon, so own is known to be set once the check is
    // passed.
    auto* own = dynamic_cast<Order*>(&order);
    Step* step = own ? own->GetCurrentStep() : nullptr;
    const int expected = step ? step->GetItemsToDeliver().Count() : 0;
    if (expected <= 0) return nullptr;
    KX::SmartPtr<OrderBalloon> balloon = own->CreateBalloon(maxSlotsPerRow, maxIcons, animated);
    balloon->UpdateLayout(expected);
    // The change to the base type goes through the raw pointer, which relies on the reference
    // count living in the object itself: the local pointer lets go on return.
    return KX::SmartPtr<SpriteExt>(balloon.Get());
}

KX::SmartPtr<SpriteExt> MazLevelHost::CreateImageBalloon(const KX::utf8string& imageId) {
    KX::SmartPtr<OrderBalloon> made(new OrderBalloon(2, 9999));
    made->SetContents(KX::GetImageResource(imageId));
    made->UpdateLayout(0);
    return KX::SmartPtr<SpriteExt>(made.Get());
}

void MazLevelHost::MarkStorySkipped() {
    if (auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel())) level->hasSkipStory = true;
}

// Answers true once per request: the flag is cleared along with the level file, so a second call
// gives false until the flag is set again.
bool MazLevelHost::TakeReturnToMap() {
    Player* player = GetCurrentGamePlayer();
    if (!player || !player->GetReturnToMap()) return false;
    player->SetReturnToMap(false);
    player->SetLevelFile(KX::utf8string());
    return true;
}
