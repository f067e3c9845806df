#pragma once
// SurpriseBoxSprite: a box on an episode's page of the map, known by its
// episode and index. Its state ("closed", "available" or "spent") is the
// current player's, kept in the profile's "sbstate" and saved at every
// change. An available box shows a bobbing question mark; a spent one its
// open image. A click opens the dialog named for its state, which gets the
// box in its field `fromSurpriseBox` and changes the box through its
// `setSurpriseBoxState` (scripts may also set the box's Lua property
// `state`). Created as the class "SurpriseBoxSprite" (base "Button").

#include "engine/core/Factory.h"
#include "engine/widgets/Button.h"

namespace KX {
class Dialog;
class SurpriseBoxState;
}  // namespace KX

class SurpriseBoxSprite : public KX::Button {
public:
    enum State { kClosed = 0, kAvailable = 1, kSpent = 2 };
    // The question mark bobs between these heights.
    static constexpr float kBobTop = -100.0f;
    static constexpr float kBobBottom = -30.0f;
    static constexpr int kBobMs = 1200;

    SurpriseBoxSprite();
    ~SurpriseBoxSprite() override;

    void Setup(const KX::LuaVar& description) override;

    KX::utf8string GetState() const;
    // "closed", "available" or "spent" (exactly); any other text keeps the
    // state. Either way the state is written to the profile and shown.
    void SetState(const KX::utf8string& state);
    void UpdateImage();
    // The question mark and its bobbing, the click handler, and the state
    // read back from the profile.
    void Refresh();
    void OnClick();

    int GetStateValue() const { return m_State; }
    int GetIndexId() const { return m_IndexId; }
    int GetEpisodeId() const { return m_EpisodeId; }
    KX::Sprite* GetQuestionMark() const { return m_QuestionMark.Get(); }
    KX::Dialog* GetDialog() const { return m_Dialog.Get(); }

    class SurpriseBoxSpriteFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    static KX::SurpriseBoxState* States();
    // The profile's text for this box; empty when it has none.
    KX::utf8string StoredState(const KX::SurpriseBoxState& states) const;

    int m_State = kClosed;
    KX::utf8string m_CloseImage{"surprisebox:map_scene"};
    KX::utf8string m_OpenImage{"surprisebox:map_scene"};
    KX::utf8string m_DialogClosed;
    KX::utf8string m_DialogAvailable;
    KX::utf8string m_DialogSpent;
    int m_IndexId = 1;
    int m_EpisodeId = 1;
    KX::SmartPtr<KX::Dialog> m_Dialog;
    KX::SmartPtr<KX::Sprite> m_QuestionMark;
};

// Registered under "SurpriseBoxSprite".
class SurpriseBoxSprite::SurpriseBoxSpriteFactory : public KX::FactoryFor<SurpriseBoxSprite> {};
