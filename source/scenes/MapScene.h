#pragma once
// MapScene: the episode map ("map"), the screen between shifts. A page per
// episode rides on the scroller "scroll"; a click on an unlocked day makes
// it the current level and opens the level start card ("levelStart") for it,
// from which "start_game" starts the shift in "game". It keeps the currency
// display and the daily challenge's clock, the checked day's blinking glow,
// the day markers, and leaves for the shop, the trophy room, the metagame
// room and the daily challenge, and opens its menu overlay ("map_overlay")
// and, once a day that names one is won, our other game's card
// ("crossPromotion").
// Created as the class "MapScene" (base "MazScene").
//
// A node the layout lacks is reported once and its steps are skipped; the
// daily clock reads an empty window as no time passed; markers skip pages
// the map does not have; the window's activation refreshes only the map on
// screen.

#include "engine/core/KXVector.h"
#include "source/dialogs/DailyClock.h"
#include "source/scenes/MazScene.h"

namespace KX {
class Button;
class Label;
class Modifier;
class ModifierBlink;
}  // namespace KX
class DaySprite;
class EpisodeSprite;
class SwipeSpriteLight;
class ThresholdSprite;

class MapScene : public MazScene {
public:
    static constexpr int kWindowActiveMessage = 518;
    static constexpr int kMuteMessage = 2131;
    static constexpr int kUnmuteMessage = 2132;
    static constexpr int kPlayersLoadedMessage = 2305;
    // The map is drawn for this width.
    static constexpr float kMapWidth = 2048.0f;
    static constexpr float kMapHeight = 1536.0f;
    static constexpr int kOverlayFadeMs = 600;
    // The overlay's entrance starts this long after the map's buttons begin to fade.
    static constexpr int kOverlayIntroDelayMs = 200;
    static constexpr int kGlowBlinkMs = 300;
    // Units per frame of a page turned by an arrow.
    static constexpr float kPageTurnSpeed = 75.0f;
    static constexpr const char* kCrossPromotionDialog = "crossPromotion";

    MapScene();
    ~MapScene() override;

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    void Tick(int elapsedMs) override;
    // The pages filled and bound, the refresh started half a second later,
    // the scroller on the player's page, the one-time introductions and the
    // map music; see MapSceneShow.cpp.
    void OnShow() override;
    void OnCreate() override;
    void OnDeactivate() override;
    void Layout() override;
    bool OnKeyDown(const KX::KeyboardMessageData& key) override;
    void OnMessage(const KX::Message& message) override;

    void OnDayClick(EpisodeSprite* page, DaySprite* day);
    void UpdateDayGlows();
    void OnScrollChanged(int stop, bool started);
    void RemoveDayMarkers();
    void UpdateDailyTimer();
    // The clock for a window of that length with that much of it left.
    void ShowDailyTime(long long windowMs, long long leftMs);
    void OnDiamondPlusClick();
    void OnAbilitiesClick();
    // The first cross-promotion entry whose shift the player has won and
    // that was never shown (its value still -1); -1 when none waits. Entry i
    // belongs to the i-th shift that an episode's `crossPromotion` names.
    int GetPendingCrossPromotion() const;
    // While one is pending and no "crossPromotion" is open: that dialog for
    // it, shown, and the profiles saved (the dialog marks the entry shown).
    void OpenPendingCrossPromotion();
    void OpenMapOverlay(bool animated);
    // The daily button shows itself again and is brought up to date.
    void OnDailyDialogClosed();

    // --- the daily button: hidden when nothing is on offer; the running
    // challenge's missing stars as empty diamonds; sparkles while none runs ---
    void UpdateDailyButton();

    // --- one-time introductions, each a hint shown once per profile ---
    void ShowTrophiesHint();
    void ShowDiamondsHint();
    void ShowMetagameHint();
    void ShowDailyHint1();
    void ShowDailyHint2();
    // The diamonds' introduction, while the player stands before the second
    // day of the first episode and no menu waits to open.
    void ShowDiamondsIntroduction();
    // The first daily hint, and once it was seen the second; nothing while
    // no daily challenge is on offer. The state is not used.
    void ShowDailyIntroduction(int tutorialState);
    // "MUSIC_" + name, in the current episode's room's version when the
    // music section has one; the same name again changes nothing.
    void PlayMusic(const KX::utf8string& name);
    const KX::utf8string& GetMusicName() const { return m_MusicName; }
    // Brings every page in line with the player's progress; what is new is
    // celebrated in animations chained after `after`.
    void RefreshMap(const std::shared_ptr<KX::Modifier>& after, int unused = 0);
    // The refresh at once, in a new group of the active scene.
    void QueueRefresh();

    // The page of that episode (1-based); null when the map has none.
    EpisodeSprite* GetEpisode(int episode) const;
    int GetEpisodeCount() const { return m_Episodes.Count(); }
    SwipeSpriteLight* GetScroll() const { return m_Scroll.Get(); }
    KX::Dialog* GetMapOverlay() const { return m_MapOverlay.Get(); }
    void SetDayMarkerCountdown(int ms) { m_DayMarkerCountdown = ms; }
    int GetDayMarkerCountdown() const { return m_DayMarkerCountdown; }

    class MapSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void StartShift(const KX::utf8string& command);
    void OpenDailyDialog();
    void CloseMapOverlay();
    void ShowDayMarkers();
    // The currency display in line with the player's coins and diamonds.
    void ShowCounters();
    // The show sequence's steps (MapSceneShow.cpp).
    void BindPages();
    void ShowMetagameIntroduction();
    void BindScrollArrows();
    void PrepareChapterTitle();
    void PlaceOnMapSpot();
    void StartDiamondAttention();
    // Fades the named HUD sprites side by side in the group, to alpha.
    std::shared_ptr<KX::Modifier> FadeHud(const std::shared_ptr<KX::Modifier>& group,
                                          std::initializer_list<const char*> names, float alpha);
    KX::Pointf WindowSize() const;

    KX::utf8string m_MusicName;
    KX::SmartPtr<KX::Dialog> m_MapOverlay;
    KX::SmartPtr<SwipeSpriteLight> m_Scroll;
    KX::KXVector<KX::SmartPtr<EpisodeSprite>> m_Episodes;
    KX::SmartPtr<KX::Sprite> m_ChapterTitle;
    KX::SmartPtr<KX::Sprite> m_HudCounterGroup;
    KX::SmartPtr<KX::Label> m_CoinsLabel;
    KX::SmartPtr<KX::Label> m_DiamondLabel;
    KX::SmartPtr<KX::Label> m_DiamondCount;
    KX::SmartPtr<KX::Button> m_DiamondButton;
    KX::SmartPtr<KX::Button> m_DiamondIcon;
    KX::SmartPtr<KX::Button> m_DiamondPlusButton;
    std::shared_ptr<KX::Modifier> m_DiamondAttention;
    int m_DayMarkerCountdown = -1;
    std::shared_ptr<KX::ModifierBlink> m_GlowBlink;
    KX::SmartPtr<KX::Dialog> m_NoDiamondsDialog;
    KX::SmartPtr<KX::Dialog> m_DailyDialog;
    DailyClock m_DailyClock;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_LittleDiamonds;
};

// Registered under "MapScene".
class MapScene::MapSceneFactory : public KX::FactoryFor<MapScene> {};
