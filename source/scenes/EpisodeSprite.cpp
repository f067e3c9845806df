/*
 * Turns a page's script into a working map page and keeps its two clouds drifting. OnShow drops
 * what an earlier showing left, loads the script, passes each node through BindChildNode, which
 * files it by type and name and binds its clicks, and then fixes the drawing order and starts the
 * clouds. The page's tag is the episode number and selects the script, the number of days and the
 * shop room. Each cloud pass ends by starting the next, so the drift goes on until a pass cannot
 * start.
 */
#include "source/scenes/EpisodeSprite.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/ShopButton.h"
#include "source/scenes/SurpriseBoxSprite.h"

namespace {

KX::LuaVar PageGlobal(const char* name) {
    KX::Application* application = KX::Application::GetMain();
    return application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

// The shop upgrades of the episode's room the player owns.
int CountOwnedShopUpgrades(int episode) {
    // Counts offers, not groups, so two offers of one owned upgrade group add 2. Episode 2 reads
    // `shopDesc.room2`; a missing player, table or room gives 0.
    Player* player = GetCurrentGamePlayer();
    const KX::LuaVar shops = PageGlobal("shopDesc");
    if (!player || !shops.IsTable()) return 0;
    const KX::LuaVar offers = shops.Get(KX::utf8string(("room" + std::to_string(episode)).c_str()));
    if (!offers.IsTable()) return 0;
    int owned = 0;
    for (KX::LuaTableIterator it(offers), end; it != end; it.Next()) {
        const KX::LuaVar group = it.Value().Get("upgradeGroup");
        if (group.IsString() && player->HasUpgrade(group.ToString())) ++owned;
    }
    return owned;
}

}  // namespace

EpisodeSprite::EpisodeSprite() : SpriteExt(0.0f, 0.0f, nullptr) {}

EpisodeSprite::~EpisodeSprite() { Clear(); }

// Drops the page's own references only; the nodes stay children of the page until OnShow releases
// them.
void EpisodeSprite::Clear() {
    m_Days.Clear();
    m_PinsByDay.clear();
    m_ShopButton = nullptr;
    m_SurpriseBoxes.Clear();
    m_FirstCloud = nullptr;
    m_SecondCloud = nullptr;
}

DaySprite* EpisodeSprite::GetDay(int number) const {
    if (number < 1 || number > m_Days.Count()) return nullptr;
    return m_Days[number - 1].Get();
}

void EpisodeSprite::OnShow(MapScene* map) {
    const int episode = GetTag();
    // The page was built for a picture; without one there are no texels.
    if (GetImage() && GetWidth() > 0.0f && GetHeight() > 0.0f) {
        FixSeamsWithUVOffset();
        UploadImageData();
    }
    // Shown again, the page would gather a second set of days and backgrounds.
    Clear();
    // Modifiers aimed at the old nodes leave the animation tree before the nodes are released, so
    // that none keeps running on a node taken off the page.
    if (GetFirstChild()) {
        if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) {
            for (KX::GameNode* node = GetFirstChild(); node; node = node->GetNext(this)) tree->RemoveModifiersOf(node);
        }
        KX::GameNode::ReleaseChildren(this);
    }
    // BindChildNode adds each background's width to the page's, so a page without a picture has to
    // start from 0 again: backgrounds 1024 and 800 wide make it 1824.
    if (!GetImage()) SetSize(0.0f, 0.0f);

    EpisodesConfig* config = EpisodesConfig::Current();
    const int dayCount = config ? config->CountEpisodeShiftsMatching(episode) : 0;
    // Both lists get their full size before binding, as BindChildNode writes by index. Without a
    // config there are no slots, and a day found on the page is logged as out of range.
    m_Days.Resize(dayCount);
    m_PinsByDay.assign(static_cast<size_t>(dayCount), KX::KXVector<KX::SmartPtr<SpriteExt>>());
    const int owned = CountOwnedShopUpgrades(episode);

    LoadPage(episode);

    // The nodes are listed and held before binding, because binding can add a shop button to the
    // page being walked. That button is not bound in its turn, and the raw pointers in `sprites`
    // stay valid through the sort below.
    std::vector<KX::GameNode*> walk;
    for (KX::GameNode* node = GetFirstChild(); node; node = node->GetNext(this)) walk.push_back(node);
    std::vector<KX::SmartPtr<KX::GameNode>> held(walk.begin(), walk.end());
    std::vector<SpriteExt*> sprites;
    for (KX::GameNode* node : walk) BindChildNode(node, map, dayCount, owned, sprites);

    for (SpriteExt* sprite : sprites) sprite->ResortByFloor(sprite->GetWorldFloor(), false);
    // Collected first and moved afterwards, since moving a node during the walk would upset it.
    // Each button goes last among its parent's children; the replaced shop button is obsolete and
    // left out.
    std::vector<KX::SmartPtr<KX::Button>> buttons;
    for (KX::GameNode* node = GetFirstChild(); node; node = node->GetNext(this)) {
        auto* button = dynamic_cast<KX::Button*>(node);
        if (button && !button->IsObsolete()) buttons.emplace_back(button);
    }
    for (const KX::SmartPtr<KX::Button>& button : buttons) {
        if (KX::GameNode* parent = button->GetParent()) KX::GameNode::AppendChild(parent, button.Get());
    }

    if (auto* player = GetCurrentMazPlayer()) player->SelectLevelAfterLastPlayed();
    for (const KX::SmartPtr<SurpriseBoxSprite>& box : m_SurpriseBoxes) box->Refresh();

    // The track spans both clouds: with one at 100 to 300 and the other at 900 to 1200 it runs
    // from 100 to 1200. A lone cloud has no track, so it is let go and does not drift.
    if (m_FirstCloud && m_SecondCloud) {
        if (m_SecondCloud->GetCenterX() > m_FirstCloud->GetCenterX()) {
            m_CloudLeft = m_FirstCloud->GetLeft();
            m_CloudRight = m_SecondCloud->GetRight();
        } else {
            m_CloudLeft = m_SecondCloud->GetLeft();
            m_CloudRight = m_FirstCloud->GetRight();
        }
        DriftFirstCloud(kCloudDriftMs, kCloudFadeMs);
        DriftSecondCloud(kCloudDriftMs, kCloudFadeMs, kCloudDriftMs / 2);
    } else {
        m_FirstCloud = nullptr;
        m_SecondCloud = nullptr;
    }
}

void EpisodeSprite::LoadPage(int episode) {
    KX::LoadObjectsFromFile(this, KX::utf8string(("script/rooms/map" + std::to_string(episode) + ".lua").c_str()),
                            KX::utf8string("levelDesc"));
}

void EpisodeSprite::BindChildNode(KX::GameNode* node, MapScene* map, int dayCount, int ownedUpgrades,
                                  std::vector<SpriteExt*>& sprites) {
    if (auto* day = dynamic_cast<DaySprite*>(node)) {
        const int slot = day->GetTag() - 1;
        // Weak pointers, because the page holds the day and the day holds this handler: a strong
        // pointer to the page would close a cycle and keep both alive.
        KX::WeakPtr<EpisodeSprite> self(this);
        KX::WeakPtr<DaySprite> weakDay(day);
        KX::WeakPtr<MapScene> weakMap(map);
        auto click = [self, weakDay, weakMap]() {
            KX::SmartPtr<EpisodeSprite> page = self.Lock();
            KX::SmartPtr<DaySprite> clicked = weakDay.Lock();
            KX::SmartPtr<MapScene> scene = weakMap.Lock();
            if (page && clicked && scene) scene->OnDayClick(page.Get(), clicked.Get());
        };
        if (slot >= 0 && slot < dayCount) {
            // A later day with the same tag takes the slot; the earlier one keeps its click, but
            // GetDay no longer finds it.
            if (DaySprite* held = m_Days[slot].Get()) {
                KX_LOG_ERROR("ERROR: Duplicate day! ep %d index %d (%d)", held->GetEpisodeId(), held->GetIndexId(),
                             slot);
            }
            m_Days[slot] = KX::SmartPtr<DaySprite>(day);
            day->GetClickHandler().BindFunction(click);
        } else {
            KX_LOG_ERROR("a DaySprite with a crazy tag! %d, \"%s\"", slot, day->GetName().c_str());
        }
        if (KX::Button* lock = day->GetLockButton()) lock->GetClickHandler().BindFunction(click);
        day->SetMapScene(map);
        day->SetEpisode(this);
        day->GetTable()["checkedChanged"] = GetTable().Get("onCheckedChanged");
    }
    if (auto* sprite = dynamic_cast<SpriteExt*>(node); sprite && !dynamic_cast<DaySprite*>(node)) {
        const KX::utf8string& name = sprite->GetName();
        if (name.StartsWith(KX::utf8string("pin_"))) {
            // Reads the digits after the prefix: "pin_12_b" is day 12, and a name without digits
            // there gives 0, which the range check refuses.
            const int day = std::atoi(name.c_str() + 4);
            if (day >= 1 && day <= dayCount) {
                m_PinsByDay[static_cast<size_t>(day - 1)].PushBack(KX::SmartPtr<SpriteExt>(sprite));
            } else {
                KX_LOG_ERROR("The map page %d has a pin \"%s\" of no day it has; it is left alone", GetTag(),
                             name.c_str());
            }
        }
        if (name.Find(KX::utf8string("background")) >= 0) {
            SetSize(GetWidth() + sprite->GetWidth(), sprite->GetHeight());
        }
        if (name.StartsWith(KX::utf8string("fullshop_")) && ownedUpgrades != kShopUpgradeCount)
            sprite->SetObsolete(true);
        if (name.StartsWith(KX::utf8string("cloud"))) {
            if (!m_FirstCloud)
                m_FirstCloud = KX::SmartPtr<SpriteExt>(sprite);
            else
                m_SecondCloud = KX::SmartPtr<SpriteExt>(sprite);
        }
        sprites.push_back(sprite);
    }
    auto* button = dynamic_cast<KX::Button*>(node);
    if (button && !dynamic_cast<ShopButton*>(node) && button->GetName().Find(KX::utf8string("shop")) >= 0) {
        KX::SmartPtr<ShopButton> shop(new ShopButton());
        // Found by the page's own name for it, as the button it stands in for.
        shop->SetName(button->GetName());
        shop->SetImage(button->GetImage());
        shop->SetLocation(button->GetX(), button->GetY());
        shop->AddCoin();
        button->SetObsolete(true);
        m_ShopButton = shop;
        AddChild(shop.Get());
        KX::WeakPtr<EpisodeSprite> self(this);
        shop->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<EpisodeSprite> page = self.Lock()) page->OnShopClick();
        });
    }
    if (auto* box = dynamic_cast<SurpriseBoxSprite*>(node))
        m_SurpriseBoxes.PushBack(KX::SmartPtr<SurpriseBoxSprite>(box));
}

void EpisodeSprite::OnShopClick() {
    // Stored before the command, so that whatever handles "shop" finds this page's episode already
    // set.
    if (Player* player = GetCurrentGamePlayer()) player->SetShopEpisode(GetTag());
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->HandleCommand(KX::utf8string("shop"), this);
}

void EpisodeSprite::DriftFirstCloud(int durationMs, int fadeMs) {
    // `range` counts the possible heights: 60 + 0 to 60 + 160 gives 60 to 220 here, and the second
    // cloud gets 80 to 220.
    Drift(m_FirstCloud.Get(), 60, 161, durationMs, fadeMs, 0, true);
}

void EpisodeSprite::DriftSecondCloud(int durationMs, int fadeMs, int headStartMs) {
    Drift(m_SecondCloud.Get(), 80, 141, durationMs, fadeMs, headStartMs, false);
}

void EpisodeSprite::Drift(SpriteExt* cloud, int lowestY, int range, int durationMs, int fadeMs, int headStartMs,
                          bool first) {
    // A pass that cannot start also ends the loop, since only the last step of a pass starts the
    // next; OnShow has to start it again.
    if (!cloud || cloud->IsObsolete()) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene || !scene->GetAnimRoot()) return;
    cloud->SetY(
        static_cast<float>(lowestY + static_cast<int>(KX::Random::Get().NextBits(32) % static_cast<uint32_t>(range))));
    std::shared_ptr<KX::ModifierGroup> group = scene->GetAnimRoot()->AddGroup(KX::utf8string());
    auto move = std::make_shared<KX::ModifierLocationLine>(m_CloudLeft, cloud->GetY(), m_CloudRight - cloud->GetWidth(),
                                                           cloud->GetY(), durationMs, KX::Easing());
    move->setY = false;
    move->SetClient(cloud);
    group->Also(move);
    std::shared_ptr<KX::Modifier> wait = std::make_shared<KX::ModifierDelay>(1);
    group->Also(wait);
    auto fadeIn = std::make_shared<KX::ModifierAlpha>(0.0f, 1.0f, fadeMs);
    fadeIn->SetClient(cloud);
    // The fades and the hold fill the whole run: with 10000 ms and fades of 1000 the hold is 8000.
    // A run shorter than two fades would make it negative. The 1 ms delay in front puts the next
    // pass just after the move's end.
    auto hold = std::make_shared<KX::ModifierDelay>(durationMs - 2 * fadeMs);
    auto fadeOut = std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, fadeMs);
    fadeOut->SetClient(cloud);
    KX::WeakPtr<EpisodeSprite> self(this);
    auto again = KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self, durationMs, fadeMs, first]() {
        KX::SmartPtr<EpisodeSprite> page = self.Lock();
        if (!page) return;
        if (first)
            page->DriftFirstCloud(durationMs, fadeMs);
        else
            page->DriftSecondCloud(durationMs, fadeMs, 0);
    });
    wait->AtEnd(fadeIn)->AtEnd(hold)->AtEnd(fadeOut)->AtEnd(again);
    // Runs the group ahead at once, so the second cloud starts half a pass in. Its later passes
    // get 0, as both loops are equally long and keep the gap.
    if (headStartMs > 0) group->Tick(headStartMs);
}
