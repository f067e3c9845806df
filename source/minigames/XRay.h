#pragma once
// XRay: the bone-setting minigame. An x-ray picture shows some bones out of
// place; the player presses one, drags it, and lets it go on its place. A
// dragged bone snaps onto its place once that lies inside a square around
// the pointer, and a release while it sits there sets it. Setting every
// displaced bone wins; the frame's time running out loses.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
class Label;
}  // namespace KX

class XRay : public HostedMinigame {
public:
    // Side of the square around the pointer inside which a bone snaps.
    static constexpr float kSnapSize = 200.0f;

    XRay();
    ~XRay() override;

    // The game for the frame, of a variation of that difficulty; marked
    // unplayable when the description cannot be played, empty only when it
    // has no variation at all.
    static KX::SmartPtr<XRay> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A bone button: picks that bone up when it is out of place.
    void OnClick(int id) override;

    int GetSelected() const { return m_Selected; }
    int GetBoneCount() const { return m_Bones.Count(); }
    int GetBrokenCount() const { return m_BrokenCount; }
    int GetPlacedCount() const { return m_PlacedCount; }
    bool IsInPlace(int id) const { return id >= 0 && id < m_InPlace.Count() && m_InPlace[id] != 0; }
    KX::Button* GetBone(int id) const;
    KX::Sprite* GetBonePicture(int id) const;
    KX::Pointf GetTargetPosition(int id) const;
    KX::Label* GetDebugLabel() const { return m_DebugLabel.Get(); }
    const KX::Rectf& GetSnapRect() const { return m_SnapRect; }

    class XRayFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The picture, the bones and the label of the chosen variation; false,
    // logged, when the description cannot be played.
    bool Build();
    bool MakeBones(const KX::LuaVar& parts);
    bool DisplaceBrokenBones();
    // Where a bone goes once set: its override position when given, else
    // where it lies.
    KX::Pointf SetPosition(int id) const;
    void SetBone(int id);

    KX::LuaVar m_Table;
    KX::SmartPtr<KX::Sprite> m_Background;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Bones;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_BonePictures;
    KX::KXVector<KX::Pointf> m_TargetPositions;
    KX::KXVector<KX::Pointf> m_BrokenPositions;
    KX::KXVector<KX::Pointf> m_OverridePositions;
    KX::KXVector<uint8_t> m_InPlace;
    KX::SmartPtr<KX::Label> m_DebugLabel;
    int32_t m_BrokenCount = 0;
    int32_t m_PlacedCount = 0;
    int32_t m_Selected = -1;
    KX::Rectf m_SnapRect;
};

// Registered under "XRay".
class XRay::XRayFactory : public KX::FactoryFor<XRay> {};
