#pragma once
// ShopScene: the upgrade shop ("shop") of one episode's room. The room is a
// level built from "script/rooms/shop.lua"; the nodes after its "background"
// that have a price tag (their name + "_tag") are the shop's items, each
// selling the upgrade group its script's `baseAnimation` names at the price
// `shopDesc["room" N]` asks. A click on an item or its tag opens
// "shop_item", which buys; its "buy" command starts the purchase animation
// (a coin from the HUD to the tag, the counter running down from the old
// balance, the checkmark). The room's shop animations play one after
// another 10 to 15 s apart, a two-step introduction leads to the item
// "1_6" on the first visits, and "back" (or "map") restores the player's
// level file and returns to the scene the player's shop return scene names.
// Created as the class "ShopScene" (base "MazScene").
//
// A node the descriptions lack is reported once and its steps are skipped;
// a "buy" for an upgrade group no item sells is logged and ignored.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "source/scenes/MazScene.h"

#include <vector>

namespace KX {
class Label;
class Sprite;
}  // namespace KX

class ShopScene : public MazScene {
public:
    static constexpr const char* kRoomScript = "script/rooms/shop.lua";
    static constexpr const char* kAnimationsScript = "script/animations/shop_animations.lua";
    static constexpr const char* kItemDialog = "shop_item";
    static constexpr const char* kIntroductionItem = "1_6";
    static constexpr const char* kFirstHint = "SHOP_INTRODUCTION1";
    static constexpr const char* kSecondHint = "SHOP_INTRODUCTION2";
    // The purchase: the counter starts after the wait, the coin's flight
    // follows it, the checkmark pops when the coin is back to its size.
    static constexpr int kPurchaseWaitMs = 300;
    static constexpr int kCounterMs = 400;
    static constexpr int kCoinFlightMs = 600;
    static constexpr int kCoinGrowMs = 400;
    static constexpr int kCheckmarkMs = 800;
    static constexpr float kShortOfMoneyAlpha = 0.7f;

    ShopScene();
    ~ShopScene() override;

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    void OnShow() override;
    // Queues the next shop animation after a random pause.
    void OnEndStoryTaskStart(const KX::utf8string& storyName) override;
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    // Opens the item dialog for the first clickable tag or item; the click
    // is never taken, so the listeners below still see it.
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;

    // Owned tags lose their price and show their checkmark; the others
    // fade when the player cannot pay them. `except` is left as it is.
    void UpdateTags(KX::Sprite* except);
    void UpdateHud();
    void ShowIntroductionHints();
    void PlayRandomShopAnimation();

    const std::vector<KX::utf8string>& GetShopAnimations() const { return m_ShopAnimations; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetItems() const { return m_Items; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetTags() const { return m_Tags; }
    bool IsIntroductionMode() const { return m_IntroductionMode; }
    void SetAnimationDelays(int minMs, int maxMs) {
        m_AnimationDelayMin = minMs;
        m_AnimationDelayMax = maxMs;
    }

    class ShopSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void FindShopAnimations(int episode);
    void BuildItems(const KX::LuaVar& offers);
    void AddItem(KX::Sprite& item, KX::Sprite& tag, const KX::LuaVar& offers);
    bool IsItemClickable(KX::Sprite& node, const KX::MouseMessageData& mouse) const;
    void OpenItemDialog(KX::Sprite& node);
    void Leave();
    void PlayPurchase(KX::GameNode* sender);
    KX::Sprite* FindItemOf(const KX::utf8string& upgradeGroup) const;
    void SetBackEnabled(bool enabled);

    std::vector<KX::utf8string> m_ShopAnimations;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Items;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Tags;
    KX::SmartPtr<KX::Label> m_DiamondLabel;
    KX::SmartPtr<KX::Label> m_CoinsLabel;
    KX::SmartPtr<KX::Sprite> m_CoinIcon;
    KX::utf8string m_SavedLevelFile;
    bool m_IntroductionMode = false;
    int m_AnimationDelayMin = 10000;
    int m_AnimationDelayMax = 15000;
};

// Registered under "ShopScene".
class ShopScene::ShopSceneFactory : public KX::FactoryFor<ShopScene> {};
