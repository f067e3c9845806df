#pragma once
// MazCharacter: the game's own character, the base of patients, the hero and
// the helpers. Over the character it adds the appearances "gender" and
// "race", sitting on a chair, idles chosen by a patient's mood, animations
// that hide the shadow, score floaters above the head, and a loop sound that
// fades out with the character's presence on screen.
//
// Seated at a table, the character draws only its lowest part (the table
// clip height, from its value "tableClipHeight") under its chair, while a
// clone of it, the top part, stands under the table and draws the rest over
// the table top. The forwarding operations keep both halves on the same
// animation, frame, appearances and direction.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/actors/Character.h"

class Chair;

class MazCharacter : public Character {
public:
    // Score floaters start this far above the anchor.
    static constexpr float FloaterHeight = 130.0f;
    static constexpr int32_t GenderLayer = 0x40000800;

    MazCharacter();
    // No top part; the chair is kept.
    MazCharacter(const MazCharacter& other);
    ~MazCharacter() override;

    // --- overrides ---
    void Render(KX::Graphics& graphics) override;
    void Tick(int elapsedMs) override;
    void SetFrame(int32_t index) override;
    void SetBaseAnimation(const KX::utf8string& value) override;
    // The top part's answer when there is one.
    bool SetAppearance(const KX::utf8string& name, const KX::utf8string& value, int32_t weight) override;
    void RemoveAppearance(const KX::utf8string& name) override;
    // With a top part, the top part shows the same request held still, and
    // is clipped to all but the lowest table clip height.
    void PlayAnimation(const Animation& animation) override;
    void SetFloor(float floor) override;
    void SetWorldFloor(float worldFloor) override;
    void UpdateShadowPosition() override;
    void CalcSpriteShadow() override;
    bool IsShadowShown() override;
    void SetDirection(int32_t direction) override;
    void SetEmotion(const KX::utf8string& emotion) override;
    // On a chair: the chair stands it up.
    void StandUp() override;

    // --- the game character's own operations, in their order ---
    virtual KX::SmartPtr<MazCharacter> Clone();
    virtual void SitAtChair(Chair* chair, bool playSound);
    virtual void StopSitting();

    // A patient's idle by its mood; everyone else's default animation.
    void PlayDefaultAnimationWithMood();
    // The level's animationDescs entry for the name asks for no shadow.
    static bool IsNoShadowAnimation(const KX::utf8string& name);

    // --- accessors ---
    const KX::SmartPtr<MazCharacter>& GetTopPart() const { return m_TopPart; }
    // Null while standing, and once the chair is gone.
    Chair* GetChair() const;
    bool GetRecalcLocalFloor() const { return m_RecalcLocalFloor; }
    void SetRecalcLocalFloor(bool recalc) { m_RecalcLocalFloor = recalc; }

    // --- Lua ---
    class MazCharacterFactory;
    // "MazCharacter" with base "Character", registering "Character" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMembers(KX::LuaVar& classTable);

private:
    KX::SmartPtr<MazCharacter> m_TopPart;
    KX::WeakPtr<Chair> m_Chair;
    bool m_RecalcLocalFloor = true;
};

// Registered under "MazCharacter": a character set up from the description, then laid out.
class MazCharacter::MazCharacterFactory : public KX::FactoryFor<MazCharacter> {};
