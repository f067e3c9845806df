#pragma once
// Yoga: the posture minigame. Two figures of the same five body parts: the
// player's, whose parts are buttons, and the guide's, which shows the pose
// to reach. Each part's picture holds its poses as frames; a click moves a
// part to its next pose, wrapping round. A part in the guide's pose turns
// the guide's part to its "ok" picture and takes no more clicks. Every part
// that started out of pose brought into it wins; the frame's time running
// out loses. Clicks cost nothing.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
}

class Yoga : public HostedMinigame {
public:
    // Head, left hands, right hands, left legs, right legs.
    static constexpr int kPartCount = 5;

    Yoga();
    ~Yoga() override;

    // The game for the frame, of a variation of that difficulty; marked
    // unplayable when the description cannot be played, empty only when it
    // has no variation at all.
    static KX::SmartPtr<Yoga> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A part of the player's figure: moves it to its next pose.
    void OnClick(int part) override;

    KX::Button* GetPart(int part) const;
    KX::Sprite* GetGuide(int part) const;
    int GetPosition(int part) const { return part >= 0 && part < m_Positions.Count() ? m_Positions[part] : -1; }
    int GetTarget(int part) const { return part >= 0 && part < m_Targets.Count() ? m_Targets[part] : -1; }
    int GetToMatch() const { return m_ToMatch; }
    int GetMatched() const { return m_Matched; }

    class YogaFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The shapes and both figures of the chosen variation; false, logged,
    // when the description cannot be played.
    bool Build();
    void MakeShapes();
    bool MakeFigures();
    bool ReadPoses();
    // The guide's part in its ok picture, at that pose.
    void ShowGuideOk(int part, int pose);

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Parts;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Guides;
    KX::KXVector<KX::utf8string> m_OkImages;
    KX::KXVector<int32_t> m_Positions;
    KX::KXVector<int32_t> m_Targets;
    int32_t m_ToMatch = 0;
    int32_t m_Matched = 0;
};

// Registered under "Yoga".
class Yoga::YogaFactory : public KX::FactoryFor<Yoga> {};
