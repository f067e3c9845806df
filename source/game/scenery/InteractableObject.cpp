/*
 * Runs a timed work and two waits on the hero's distance, all from Tick. OnWorkStart sets the
 * countdown going and EndWork stops it, reloads it and raises the leave wait; OnClick raises the
 * click wait. Each wait is a flag that stays up until its distance test passes, then plays its
 * pair of lists once. The hero is held weakly and may be missing at any step, so what concerns it
 * is skipped or put off, while sounds and list animations go on without it.
 */
#include "source/game/scenery/InteractableObject.h"

#include "engine/math/MathUtil.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Animation.h"

namespace {

const KX::utf8string kTakeNotes("take_notes");
const KX::utf8string kTakeNotesSound("take_notes:sound");
const KX::utf8string kWalk("walk");

}  // namespace

InteractableObject::InteractableObject() {
    SetClickable(true);
    BindLuaClass("InteractableObject");
}

InteractableObject::~InteractableObject() {
    // Gone in the middle of a work: its timer can no longer end it, and the
    // hero would hold still for good.
    if (m_Working) ReleaseHero(m_Hero.Lock().Get());
}

void InteractableObject::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    // The countdown is loaded here, so a workTime a script sets later counts only from the work
    // after the next finished one.
    m_RemainingWorkTime = workTime;
    Hero();
}

// The weak hold lets the hero be destroyed freely; the level is asked again when the hold is
// empty, and an empty answer leaves the next call to try anew.
KX::SmartPtr<Character> InteractableObject::Hero() {
    KX::SmartPtr<Character> hero = m_Hero.Lock();
    if (!hero) {
        if (Level* level = GetCurrentLevel()) hero = level->GetHero();
        m_Hero = hero;
    }
    return hero;
}

float InteractableObject::HeroDistance(const Character* hero) const {
    return KX::Distance(KX::Pointf(GetX(), GetY()), KX::Pointf(hero->GetX(), hero->GetY()));
}

bool InteractableObject::OnClick() {
    Hero();
    // A flag, not a counter: several clicks before the hero is near play the click lists once.
    m_ClickPending = true;
    return false;
}

bool InteractableObject::OnWorkStart(WorkTask*) {
    const KX::SmartPtr<Character> hero = Hero();
    if (hero)
        hero->PlayAnimationByName(kTakeNotes, -1, Animation::kStay, 60, Animation::kPlayDefault, false,
                                  Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    PlaySampleByName(kTakeNotesSound, 1.0f, 0.0f, 1.0f);
    // A walk the hero is sent on meanwhile keeps it taking notes.
    if (hero) hero->SetSuppressWalking(true);
    m_Working = true;
    PlayLists(objectsOnStart, animationsOnStart);
    return true;
}

void InteractableObject::OnWorkFinish(WorkTask*) {}

void InteractableObject::EndWork() {
    // Reloaded before the next work can start, since OnWorkStart does not touch the countdown.
    m_RemainingWorkTime = workTime;
    m_Working = false;
    ReleaseHero(Hero().Get());
    PlayLists(objectsOnEnd, animationsOnEnd);
    m_LeavePending = true;
}

void InteractableObject::ReleaseHero(Character* hero) {
    if (!hero) return;
    hero->SetSuppressWalking(false);
    if (!hero->HasNoTaskEntries())
        hero->PlayAnimationByName(kWalk, -1, Animation::kStay, -1, Animation::kPlayDefault, false,
                                  Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    else
        hero->PlayAnimation(Animation(hero->GetDefaultAnimation()));
}

// The countdown runs first, so a leave wait raised by EndWork is tested in the same tick: with
// onLeaveProximity 0 the leave lists play right after the end lists.
void InteractableObject::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    if (m_Working) {
        m_RemainingWorkTime -= elapsedMs;
        // With 10 ms left, a tick of 16 gives -6 and ends the work; a workTime of 0 ends it at the
        // first tick.
        if (m_RemainingWorkTime <= 0) EndWork();
    }
    if (m_ClickPending) {
        // A distance of 0 needs no hero at all. With any other, a missing hero keeps the click
        // waiting.
        const KX::SmartPtr<Character> hero = onClickProximity == 0 ? nullptr : Hero();
        const bool near =
            onClickProximity == 0 || (hero && HeroDistance(hero.Get()) <= static_cast<float>(onClickProximity));
        if (near) {
            m_ClickPending = false;
            PlayLists(onClickObjects, onClickAnimations);
        }
    }
    if (m_LeavePending) {
        const KX::SmartPtr<Character> hero = onLeaveProximity == 0 ? nullptr : Hero();
        // Both limits are inclusive: at a distance of exactly 50, a limit of 50 counts as near for
        // the click and as away for the leave.
        const bool away =
            onLeaveProximity == 0 || (hero && HeroDistance(hero.Get()) >= static_cast<float>(onLeaveProximity));
        if (away) {
            m_LeavePending = false;
            PlayLists(onLeaveObjects, onLeaveAnimations);
        }
    }
}

void InteractableObject::PlayLists(const NameList& objects, const NameList& animations) {
    Level* level = GetCurrentLevel();
    if (!level) return;
    // The shorter list sets the end: three objects with two animations leave the third object
    // alone.
    for (int i = 0; i < objects.Count() && i < animations.Count(); ++i) {
        if (Object* object = level->GetObject(objects[i])) PlayObjectAnimation(object, animations[i]);
    }
}

void InteractableObject::PlayObjectAnimation(Object* object, const KX::utf8string& name) {
    const Animation animation(name, 1, -1, Animation::kStay, Animation::kPlayDefault, false, Animation::kStoryUnset, -1,
                              -1, Animation::FrozenFrames());
    object->SetBaseAnimation(name);
    object->PlayAnimation(animation);
}

InteractableObject::NameList InteractableObject::ToNameList(const KX::LuaVar& value) {
    NameList names;
    if (value.IsString()) {
        names.PushBack(value.ToString());
    } else if (value.IsTable()) {
        for (KX::LuaTableIterator it(value), end; it != end; it.Next()) {
            const KX::LuaVar& item = it.Value();
            // An unusable value still takes a place as empty text; skipping it would shift every
            // later name onto the wrong partner in the paired list.
            names.PushBack(item.IsString() || item.IsNumber() ? item.ToString() : KX::utf8string());
        }
    }
    return names;
}

// ---------------------------------------------------------------------------
// Lua

void InteractableObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using I = InteractableObject;
    KX::LuaClassBinder<I> bind(state, KX::DefineLuaClass<Object>(state, "InteractableObject", "Object"));
    bind.Property(
            "workTime", [](I* i) { return i->workTime; }, [](I* i, int32_t ms) { i->workTime = ms; })
        .Setter("onClickProximity", [](I* i, int32_t distance) { i->onClickProximity = distance; })
        .Setter("onLeaveProximity", [](I* i, int32_t distance) { i->onLeaveProximity = distance; });
    // The setter keeps its own copy of the member pointer, as it is called long after this
    // function has returned.
    const auto list = [&bind](const char* name, NameList I::*field) {
        bind.Setter(name, [field](I* i, const KX::LuaVar& value) { i->*field = ToNameList(value); });
    };
    list("objectsOnStart", &I::objectsOnStart);
    list("animationsOnStart", &I::animationsOnStart);
    list("objectsOnEnd", &I::objectsOnEnd);
    list("animationsOnEnd", &I::animationsOnEnd);
    list("onClickObjects", &I::onClickObjects);
    list("onClickAnimations", &I::onClickAnimations);
    list("onLeaveObjects", &I::onLeaveObjects);
    list("onLeaveAnimations", &I::onLeaveAnimations);
}
