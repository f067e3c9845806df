#pragma once
// InteractableObject: clickable decoration the hero works at for a while,
// taking notes. Around that work it plays named animations on other level
// objects: after a click (once the hero has come near enough), when the work
// starts, when its time is over, and once the hero has walked far enough away
// again. Each objects list pairs with the animations list of its event by
// position.
//
// The hero is looked up from the level whenever it is still missing: objects
// are set up before the level has its hero, and a work may start without any
// click. Every step that concerns the hero waits for one.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

class Character;

class InteractableObject : public Object {
public:
    using NameList = KX::KXVector<KX::utf8string>;

    InteractableObject();
    ~InteractableObject() override;

    // Object's setup; the work time then loads and the hero is looked up.
    void Setup(const KX::LuaVar& description) override;
    // Counts the work down, then runs the click and leave waits, whether
    // the level plays or not.
    void Tick(int elapsedMs) override;
    // The hero takes notes, with its sound, and the start animations play.
    bool OnWorkStart(WorkTask* task) override;
    // The object ends the work by its own timer.
    void OnWorkFinish(WorkTask* task) override;
    // Waits for the hero to come near, then plays the click animations; the
    // click goes on to the level.
    bool OnClick() override;

    // Script values: a table gives its values as text (numbers in their text
    // form, anything else empty) in traversal order, a string a list of one,
    // anything else an empty list.
    static NameList ToNameList(const KX::LuaVar& value);

    bool IsWorking() const { return m_Working; }
    int32_t GetRemainingWorkTime() const { return m_RemainingWorkTime; }
    bool IsClickPending() const { return m_ClickPending; }
    bool IsLeavePending() const { return m_LeavePending; }

    int32_t workTime = 0;
    // 0: at once.
    int32_t onClickProximity = 0;
    int32_t onLeaveProximity = 0;
    NameList objectsOnStart;
    NameList animationsOnStart;
    NameList objectsOnEnd;
    NameList animationsOnEnd;
    NameList onClickObjects;
    NameList onClickAnimations;
    NameList onLeaveObjects;
    NameList onLeaveAnimations;

    class InteractableObjectFactory;
    // "InteractableObject" with base "Object", registering "Object" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The hero, looked up again while there is none; null without one.
    KX::SmartPtr<Character> Hero();
    float HeroDistance(const Character* hero) const;
    void EndWork();
    // The hero walks again and leaves its notes: "walk" while it has tasks,
    // else its default animation.
    static void ReleaseHero(Character* hero);
    // The i-th object plays the i-th animation; objects without one, and
    // names of no level object, are left alone.
    static void PlayLists(const NameList& objects, const NameList& animations);
    static void PlayObjectAnimation(Object* object, const KX::utf8string& name);

    bool m_Working = false;
    // Reloaded from workTime only at setup and when a work ends.
    int32_t m_RemainingWorkTime = 0;
    bool m_ClickPending = false;
    bool m_LeavePending = false;
    KX::WeakPtr<Character> m_Hero;
};

// Registered under "InteractableObject": an object set up from the description, then laid out.
class InteractableObject::InteractableObjectFactory : public KX::FactoryFor<InteractableObject> {};
