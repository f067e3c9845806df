#pragma once
// MazLevelHost: the game's answers to the level framework: the current
// profile's place in the episodes, its upgrades, progress counters and
// never-show hints, and the game's hint node, orders and order balloons. The
// application installs it when it is made.

#include "source/cm/level/LevelHost.h"

class MazLevelHost : public LevelHost {
public:
    Place GetPlace() override;
    KX::utf8string GetUpgradeSelection(const KX::utf8string& group) override;
    int GetUpgradeStatus(const KX::utf8string& group) override;
    bool GetUpgradeChoice(const KX::utf8string& group, UpgradeChoice& choice) override;
    int GetProgressCount(int episode, const KX::utf8string& name) override;
    void SetNeverShowHint(const KX::utf8string& hintId) override;

    KX::SmartPtr<KX::GameNode> CreateHints() override;
    std::shared_ptr<KX::LuaObject> CreateOrder(const KX::LuaVar& description) override;
    KX::SmartPtr<SpriteExt> CreateOrderBalloon(KX::LuaObject& order, int maxSlotsPerRow, int maxIcons,
                                               bool animated) override;
    KX::SmartPtr<SpriteExt> CreateImageBalloon(const KX::utf8string& imageId) override;
    void MarkStorySkipped() override;
    bool TakeReturnToMap() override;
};
