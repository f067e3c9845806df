#pragma once
// EpisodeSprite: one episode's page of the map, tagged with the episode's
// number. Showing it loads "script/rooms/map" N ".lua" into it (the objects
// of `levelDesc`: backgrounds side by side, a day per regular shift, pins,
// clouds, a shop button, surprise boxes, decorations) and binds each kind:
// days by their tag into the day list, clicks of days and their locks to the
// map, pins to their day, the shop button replaced by a ShopButton, boxes
// refreshed from the profile, "fullshop_" decorations kept only while all
// eight of the episode's shop upgrades are owned, and two clouds drifting.
// Made by the map, with no Lua class of its own.
//
// A page shown again is emptied first; a pin of a day the page does not
// have is logged and left where it is.

#include <vector>

#include "engine/core/KXVector.h"
#include "source/cm/objects/SpriteExt.h"

class DaySprite;
class MapScene;
class ShopButton;
class SurpriseBoxSprite;

class EpisodeSprite : public SpriteExt {
public:
    // The number of a room's shop upgrades; all owned shows "fullshop_".
    static constexpr int kShopUpgradeCount = 8;
    static constexpr int kCloudDriftMs = 60000;
    static constexpr int kCloudFadeMs = 10000;

    EpisodeSprite();
    ~EpisodeSprite() override;

    void OnShow(MapScene* map);
    void OnShopClick();
    void DriftFirstCloud(int durationMs, int fadeMs);
    void DriftSecondCloud(int durationMs, int fadeMs, int headStartMs);

    const KX::KXVector<KX::SmartPtr<DaySprite>>& GetDays() const { return m_Days; }
    // The day of that number (1-based); null when the page has none.
    DaySprite* GetDay(int number) const;
    const std::vector<KX::KXVector<KX::SmartPtr<SpriteExt>>>& GetPinsByDay() const { return m_PinsByDay; }
    ShopButton* GetShopButton() const { return m_ShopButton.Get(); }
    const KX::KXVector<KX::SmartPtr<SurpriseBoxSprite>>& GetSurpriseBoxes() const { return m_SurpriseBoxes; }
    SpriteExt* GetFirstCloud() const { return m_FirstCloud.Get(); }
    SpriteExt* GetSecondCloud() const { return m_SecondCloud.Get(); }

private:
    void Clear();
    void LoadPage(int episode);
    void BindChildNode(KX::GameNode* node, MapScene* map, int dayCount, int ownedUpgrades,
                       std::vector<SpriteExt*>& sprites);
    void Drift(SpriteExt* cloud, int lowestY, int range, int durationMs, int fadeMs, int headStartMs, bool first);

    KX::KXVector<KX::SmartPtr<DaySprite>> m_Days;
    std::vector<KX::KXVector<KX::SmartPtr<SpriteExt>>> m_PinsByDay;
    KX::SmartPtr<ShopButton> m_ShopButton;
    KX::KXVector<KX::SmartPtr<SurpriseBoxSprite>> m_SurpriseBoxes;
    KX::SmartPtr<SpriteExt> m_FirstCloud;
    KX::SmartPtr<SpriteExt> m_SecondCloud;
    float m_CloudLeft = 0.0f;
    float m_CloudRight = 0.0f;
};
