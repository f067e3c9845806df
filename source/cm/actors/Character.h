#pragma once
// Character: the level object that walks and animates. Over the object it
// keeps a state name with script hooks, an emotion held as an appearance
// layer, a facing direction that adds a direction layer to every animation,
// the frame time of walk animations worked out from the walk speed, the
// value modifiers of the station it occupies and the queue place it waits
// on, and an optional looping sound that follows it. Walk tasks move it.
//
// It holds its queue place by a weak link; the place names the character back.

#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

namespace KX {
class SoundNode;
}

class QueuePosition;
class Station;

class Character : public Object {
public:
    static constexpr int32_t EmotionLayer = 16;
    static constexpr int32_t DirectionLayer = 32;
    static constexpr int32_t DirectionUp = 0;
    static constexpr int32_t DirectionDown = 1;
    static constexpr int32_t DirectionLeft = 2;
    static constexpr int32_t DirectionRight = 3;
    static constexpr int32_t DirectionNone = 4;
    static constexpr float DefaultWalkSpeed = 600.0f;

    Character();
    Character(const Character& other);
    ~Character() override;

    // --- overrides ---
    void Tick(int elapsedMs) override;
    float CalcValue(const KX::utf8string& name, float defaultValue) override;
    void CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) override;
    int32_t GetFrameTimeFor(const KX::utf8string& name) override;
    void OnFloorChanged(float change) override;
    // 0 to 3; a turning walker keeps its place in the walk cycle.
    void SetDirection(int32_t direction) override;
    void OnCreate() override;
    // The "default" and `traits` entries of the global characterTypes first,
    // then the description itself.
    void Setup(const KX::LuaVar& description) override;
    Target GetTarget() override;

    // --- the character's own operations, in their order ---
    virtual void SetEmotion(const KX::utf8string& emotion);
    // "RUN" while the base animation runs, otherwise the emotion.
    virtual KX::utf8string GetWalkStyle();
    // Once until ResetQueueLink(false): makes the queue of its place rearrange.
    virtual void LeaveQueuePosition();
    virtual void StandUp() {}
    // A walk task arrived at the target.
    virtual void OnArrived(const Target&) {}
    virtual void SetStation(Station* station) { m_Station = station; }
    virtual void ClearStation() { m_Station = nullptr; }
    // The defaults of the hooks onStateEnter and onStateLeave.
    virtual void OnStateEnter(const KX::utf8string& state, const KX::utf8string& previous);
    virtual void OnStateLeave(const KX::utf8string& state, const KX::utf8string& next);
    virtual KX::utf8string GetSelectSound() { return m_SelectSound; }

    // --- state ---
    // Runs onStateLeave (unless the state was empty), stores the state, then
    // runs onStateEnter (unless the new one is empty); the same state again
    // runs both hooks again.
    void SetState(const KX::utf8string& state);
    const KX::utf8string& GetState() const { return m_State; }

    KX::utf8string GetEmotion() { return GetAppearance(KX::utf8string("emo")); }
    int32_t GetDirection() const { return m_Direction; }
    // Distance per second, never below 1.
    float GetWalkSpeed();

    // --- queue and station ---
    // Links the character to the place, freeing the place it had; the same
    // place again changes nothing.
    void SetQueuePosition(const std::shared_ptr<QueuePosition>& position);
    // Drops the queue link and sets the left-queue flag to the value.
    void ResetQueueLink(bool leftQueue);
    std::shared_ptr<QueuePosition> GetQueuePosition() const { return m_QueuePosition.lock(); }
    // It has stepped out of its queue place (its group reads this).
    bool HasLeftQueue() const { return m_LeftQueue; }
    Station* GetStation() const { return m_Station; }
    // The special station table the character has been made to wait at;
    // null when none, or once that table is gone.
    Object* GetWaitStation() const { return m_WaitStation.Lock().Get(); }
    void SetWaitStation(Object* station) { m_WaitStation = station; }

    // --- loop sound ---
    void SetLoopSound(const KX::SmartPtr<KX::SoundNode>& sound);
    const KX::SmartPtr<KX::SoundNode>& GetLoopSound() const { return m_LoopSound; }
    void ResumeLoopSound();
    // Pauses it; with release, stops and drops it.
    void PauseLoopSound(bool release);
    float GetScreenPresence() const { return m_ScreenPresence; }
    float GetLoopPitchFactor() const { return m_LoopPitchFactor; }

    // --- accessors ---
    int32_t GetBaseWalkSpeed() const { return m_BaseWalkSpeed; }
    bool IsWalkingSuppressed() const { return m_SuppressWalking; }
    void SetSuppressWalking(bool suppress) { m_SuppressWalking = suppress; }
    bool GetDoWalkToLock() const { return m_DoWalkToLock; }
    void SetDoWalkToLock(bool lock) { m_DoWalkToLock = lock; }
    bool GetNeedsToExitForLevelEnd() const { return m_NeedsToExitForLevelEnd; }
    void SetNeedsToExitForLevelEnd(bool exit) { m_NeedsToExitForLevelEnd = exit; }
    void SetWalkFrameDistanceHor(float distance) { m_WalkFrameDistanceHor = distance; }
    void SetWalkFrameDistanceVer(float distance) { m_WalkFrameDistanceVer = distance; }
    void SetVerticalWalkMultiplier(float multiplier) { m_VerticalWalkMultiplier = multiplier; }
    void SetSelectSound(const KX::utf8string& name) { m_SelectSound = name; }

    // Direction names as scripts read and write them; nil (empty) outside 0..3.
    static const char* DirectionName(int32_t direction);
    // The index of one of the four names; -1 for anything else.
    static int32_t DirectionFromName(const KX::utf8string& name);

    // --- Lua ---
    class CharacterFactory;
    // "Character" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMembers(KX::LuaVar& classTable);

private:
    // The level description's values.heroWalkSpeed, truncated; 0 without one.
    static int32_t ReadBaseWalkSpeed();
    // Lets go of the current place, freeing it when it still names this character.
    void DropQueueLink();
    // The object's valueMultipliers, then its valueAdders, for the name.
    static float ApplyValueModifiers(Object* object, const KX::utf8string& name, float value);
    // Pitch, pan and screen presence of the loop sound for this frame.
    void UpdateLoopSound();
    void ReleaseLoopSound();

    int32_t m_BaseWalkSpeed = 0;
    bool m_SuppressWalking = false;
    KX::utf8string m_State;
    int32_t m_Direction = DirectionDown;
    float m_WalkFrameDistanceHor = 1.0f;
    float m_WalkFrameDistanceVer = 1.0f;
    std::weak_ptr<QueuePosition> m_QueuePosition;
    float m_VerticalWalkMultiplier = 1.0f;
    Station* m_Station = nullptr;
    KX::WeakPtr<Object> m_WaitStation;
    KX::SmartPtr<KX::SoundNode> m_LoopSound;
    KX::utf8string m_SelectSound;
    float m_LoopPitchFactor = 1.0f;
    float m_ScreenPresence = 1.0f;
    bool m_DoWalkToLock = false;
    bool m_NeedsToExitForLevelEnd = true;
    bool m_LeftQueue = false;
    bool m_SavedRoundPos = true;
};

// Registered under "Character": a character set up from the description, then laid out.
class Character::CharacterFactory : public KX::FactoryFor<Character> {};
