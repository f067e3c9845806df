#pragma once
// DaySprite: one day (one shift) on an episode's page of the map: a switch
// that works out from the episodes whether its shift is an ordinary, a
// challenge or an event day, takes that day's base image and builds its
// children: three stars (three diamonds on a challenge day), the number, the
// ring of a playable day, the glow of the checked day, the lock, the
// found-mouse marker (not on challenge days) and the event badge. Only the
// stars, the number and the lock start visible; the page and the map decide
// the rest. Created as the class "DaySprite" (base "Switch") from the page's
// description, with the shared setup `setups[setupId]` ("day_button").
//
// A number colour written with alpha 0 (as the default 0x00004488 is) is
// drawn opaque: a transparent layer would not be drawn at all.
//
// The map shows the player's progress on the day with UpdateProgress: the
// lock goes, a playable day gets its ring and takes clicks, and the day
// shows the stars of its best result; what the map has not celebrated yet
// (the unlock, each new star) is played once in the chain it hands in and
// marked in the shift's record.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/widgets/Switch.h"

namespace KX {
class Label;
class Modifier;
}  // namespace KX
class EpisodeSprite;
class MapScene;
class ShiftStatistics;
class SpriteExt;

class DaySprite : public KX::Switch {
public:
    DaySprite();
    ~DaySprite() override;

    // The switch's own frame; the hover and checked overlay is never drawn.
    void UpdateFrameToInputState() override;
    void Setup(const KX::LuaVar& description) override;

    // The star celebration's steps, in milliseconds.
    static constexpr int kPopDelayMs = 200;
    static constexpr int kPopStepMs = 200;
    static constexpr int kOverlayFadeMs = 300;
    static constexpr int kStarFadeMs = 250;
    static constexpr int kStarGapMs = 400;
    // Units per frame of the glide to the page of a day unlocked on a later page.
    static constexpr float kGlideToPageSpeed = 60.0f;

    // The day's look from the shift's record and whether the current player
    // has the shift unlocked: no lock, the ring and clicks only when
    // unlocked, a star for each of the best result's stars (none for a
    // shift never finished), the badge and the marker (not on challenge
    // days) as the record says. What is new is queued after `chain`: the
    // unlock's pop and ring (when the record's `sua` is not set, or forced),
    // then each star above the record's `hssa` with its sparkles and coin,
    // and fireworks for the third; the record is marked at once. Answers
    // the end of the chain. Without a chain nothing is played and nothing
    // marked: the day shows its stars as they are.
    std::shared_ptr<KX::Modifier> UpdateProgress(ShiftStatistics& record, bool force,
                                                 const std::shared_ptr<KX::Modifier>& chain);

    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetStars() const { return m_Stars; }
    KX::Button* GetLockButton() const { return m_LockButton.Get(); }
    KX::Label* GetLevelLabel() const { return m_LevelLabel.Get(); }
    KX::Sprite* GetAvailableOverlay() const { return m_AvailableOverlay.Get(); }
    SpriteExt* GetMarker() const { return m_Marker.Get(); }
    KX::Sprite* GetGlow() const { return m_Glow.Get(); }
    KX::Sprite* GetDiamondBadge() const { return m_DiamondBadge.Get(); }
    bool IsChallengeDay() const { return m_IsChallengeDay; }
    bool IsEventDay() const { return m_IsEventDay; }
    int GetIndexId() const { return m_IndexId; }
    int GetEpisodeId() const { return m_EpisodeId; }
    MapScene* GetMapScene() const { return m_MapScene; }
    void SetMapScene(MapScene* map) { m_MapScene = map; }
    EpisodeSprite* GetEpisode() const { return m_Episode; }
    void SetEpisode(EpisodeSprite* episode) { m_Episode = episode; }

    class DaySpriteFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A step that glides the map's scroller to this day's page.
    std::shared_ptr<KX::Modifier> GlideToOwnPage();
    // The pop after `at`: a pause, then squeeze, swell and settle; its last step.
    std::shared_ptr<KX::Modifier> PopAfter(const std::shared_ptr<KX::Modifier>& at);
    static std::shared_ptr<KX::Modifier> SoundStep(const char* name);
    // One burst of the emitter at (x, y) from the day's middle, in the day's parent.
    std::shared_ptr<KX::Modifier> SparklesAt(float x, float y, const char* emitter, float scale);

    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Stars;
    KX::SmartPtr<KX::Button> m_LockButton;
    KX::SmartPtr<KX::Label> m_LevelLabel;
    KX::SmartPtr<KX::Sprite> m_AvailableOverlay;
    KX::SmartPtr<SpriteExt> m_Marker;
    KX::SmartPtr<KX::Sprite> m_Glow;
    KX::SmartPtr<KX::Sprite> m_DiamondBadge;
    bool m_IsChallengeDay = false;
    bool m_IsEventDay = false;
    int m_IndexId = 1;
    int m_EpisodeId = 1;
    MapScene* m_MapScene = nullptr;
    EpisodeSprite* m_Episode = nullptr;
};

// Registered under "DaySprite".
class DaySprite::DaySpriteFactory : public KX::FactoryFor<DaySprite> {};
