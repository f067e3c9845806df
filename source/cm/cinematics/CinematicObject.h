#pragma once
// CinematicObject: the sprite that cinematics create. It plays frame
// animations by name, runs chains of movement, scale, alpha, rotation and
// blink animations, cross-fades into and out of pre-blurred copies of its
// image, may move with the camera by a parallax factor, and keeps the size
// its cinematic gave it: the size is applied again every frame, because
// playing a frame animation resizes a sprite to its frames. Created as the
// class "CinematicObject" (base "Object").

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Modifier;
class ModifierGroup;
}  // namespace KX

class CinematicObject : public Object {
public:
    // A remembered size of -1 is none.
    static constexpr float kNoSize = -1.0f;
    // Degrees to the radians that rotations take.
    static constexpr float kDegreesToRadians = 0.017453292f;

    CinematicObject();
    ~CinematicObject() override;

    // Object's tick, then the remembered size again while there is no blur copy.
    void Tick(int elapsedMs) override;
    // Object's setup; keeps the image's resource name for the blur copies.
    void Setup(const KX::LuaVar& description) override;

    using SpriteExt::PlayAnimation;
    // Plays the named animation endlessly (loop) or once at `speed` ms a
    // frame and stays on its last frame; flip mirrors the object.
    void PlayAnimation(const KX::utf8string& name, bool loop, int speed, bool flip);
    // A new chain of the entries ("moveTo", "scale", "alpha", "rotate",
    // "blink"), each after the one before or, when `simultaneous`, beside it.
    void Animate(const KX::LuaVar& list);
    // Cross-fades into (on) or out of the blurred copies over `duration` ms.
    void Blur(bool on, int duration);

    float GetParallax() const { return m_Parallax; }
    void SetParallax(float parallax) { m_Parallax = parallax; }
    const KX::Pointf& GetRememberedSize() const { return m_RememberedSize; }
    void SetRememberedSize(float width, float height) { m_RememberedSize = KX::Pointf(width, height); }
    // Sets the size and remembers it.
    void SetRememberedSizeAndApply(float width, float height);
    void ApplyRememberedSize();
    const KX::utf8string& GetImageName() const { return m_ImageName; }
    void SetImageName(const KX::utf8string& name) { m_ImageName = name; }
    const Animation& GetCinematicAnimation() const { return m_Animation; }
    const std::shared_ptr<KX::ModifierGroup>& GetChain() const { return m_Chain; }

    class CinematicObjectFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A new unnamed group on the active scene's tree, also the chain's tail.
    void StartChain();
    // One child of the blur cross-fade, made on first use.
    CinematicObject* BlurChild(const KX::utf8string& name, const KX::utf8string& image, float alpha);
    std::shared_ptr<KX::Modifier> BuildEntry(const KX::LuaVar& entry);

    float m_Parallax = 0.0f;
    Animation m_Animation;
    std::shared_ptr<KX::ModifierGroup> m_Chain;
    std::shared_ptr<KX::Modifier> m_ChainTail;
    KX::Pointf m_RememberedSize{kNoSize, kNoSize};
    KX::utf8string m_ImageName;
};

// Registered under "CinematicObject".
class CinematicObject::CinematicObjectFactory : public KX::FactoryFor<CinematicObject> {};
