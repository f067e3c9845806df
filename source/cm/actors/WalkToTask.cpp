/*
 * Moves a character by the distance walked along a path. OnStart settles the queue link, gets a
 * path through StartPath and ComputePath and starts the walk look; UpdateTimer then adds a step to
 * m_Distance and places the character that far along m_Path. CheckArrival is the one test for the
 * end, asked by OnStart for a character already there and by UpdateTimer after a move.
 * m_LastTargetPoint remembers where the path leads, so a moved target brings a new path, unless
 * the path was computed in advance.
 */
#include "source/cm/actors/WalkToTask.h"

#include <algorithm>
#include <cmath>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/CharacterStates.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "source/cm/paths/PathFinderAStar.h"
#include "source/cm/paths/PathFollow.h"

namespace {

const KX::utf8string kDefaultWalk("walk");

float Distance(const KX::Pointf& a, const KX::Pointf& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool SamePoint(const KX::Pointf& a, const KX::Pointf& b) { return a.x == b.x && a.y == b.y; }

// Looks anywhere in the name but knows just these two spellings: "customer3" and "VipCustomer"
// match, "CUSTOMER" does not.
bool IsCustomerName(const KX::utf8string& name) {
    return name.Find(KX::utf8string("customer")) >= 0 || name.Find(KX::utf8string("Customer")) >= 0;
}

}  // namespace

WalkToTask::WalkToTask() {
    BindLuaClass("WalkToTask");
    m_PreviousAnimation.startFrame = -1;
    m_PreviousAnimation.endFrame = -1;
}

WalkToTask::WalkToTask(const Target& target) : WalkToTask() { m_Target = target; }

WalkToTask::WalkToTask(Actor* actor, const Target& target, const KX::utf8string& walkAnimation) : WalkToTask(target) {
    m_WalkAnimation = walkAnimation;
    SetActor(actor);
}

WalkToTask::~WalkToTask() = default;

Character* WalkToTask::GetCharacter() const { return dynamic_cast<Character*>(GetActor()); }

// Changes one bit and leaves the walker bits alone: 0x09 becomes 0x08 when blocking is ignored.
// ComputePath reads the mask, so a path already found stays as it is.
void WalkToTask::SetIgnoreBlocking(bool ignore) {
    if (ignore) {
        m_PathFlags &= ~PathLockedBlocks;
    } else {
        m_PathFlags |= PathLockedBlocks;
    }
}

// ---------------------------------------------------------------------------
// Paths

void WalkToTask::PrecalculatePath(const KX::Pointf& start) {
    // This flag keeps OnStart and UpdateTimer from calling StartPath, so the search uses the mask
    // as it stands and OnStart tests arrival from this start, not from the actor's position.
    m_PathPrecalculated = true;
    m_StartPoint = start;
    ComputePath(start);
}

void WalkToTask::StartPath() {
    Actor* actor = GetActor();
    if (actor) {
        m_StartPoint = actor->GetPosition();
        m_LastTargetPoint = m_Target.GetRoundedPosition();
    }
    Character* character = GetCharacter();
    Level* level = GetCurrentLevel();
    // Outside a story the search learns who is walking. The first match wins, so a hero whose name
    // contains "customer" gets only the hero bit.
    if (character && level && !level->IsInStory()) {
        if (character == GetLevelHero()) {
            m_PathFlags |= PathHero;
        } else if (character == level->GetObject(KX::utf8string("corra"))) {
            m_PathFlags |= PathCorra;
        } else if (IsCustomerName(character->GetName())) {
            m_PathFlags |= PathCustomer;
        }
    }
    ComputePath(m_StartPoint);
}

void WalkToTask::ComputePath(const KX::Pointf& start) {
    m_Path.Clear();
    const KX::LuaVar table = GetTable();
    const KX::Pointf end = m_Target.GetRoundedPosition();
    Level* level = GetCurrentLevel();
    Grid* grid = level ? level->GetGrid() : nullptr;
    // Only a walk at least as long as a cell's smaller side is searched. With cells of 20 by 15, a
    // target 12 away is reached in a straight line, one 15 away through the finder. The straight
    // key, a missing grid or a search that leaves fewer than two points also ends in the line
    // added below.
    if (!table.Get("straight").ToBoolean() && grid) {
        const float cell = static_cast<float>(std::min(grid->GetCellWidth(), grid->GetCellHeight()));
        if (Distance(start, end) >= cell) {
            PathFinderAStar finder(level->GetGridPathTurnPenalty());
            if (finder.FindPath(level, Target(start), m_Target, m_Path, static_cast<int>(m_PathFlags))) {
                Actor* actor = GetActor();
                PathFinder::SmoothPath(m_Path, actor ? actor->GetLuaTable() : KX::LuaVar());
            }
        }
    }

    // Measures the found path only. The straight line is added further down, so such a walk has
    // length zero here and EasedSpeed then answers the plain walk speed.
    float length = 0.0f;
    for (int32_t i = 1; i < m_Path.Count(); ++i) length += Distance(m_Path[i - 1], m_Path[i]);
    // Without a character there is no walk speed: the walk has no nominal duration.
    m_WalkDuration = 0.0f;
    if (Character* character = GetCharacter()) {
        float speed = character->GetWalkSpeed();
        // OnStart gives the character its new speed only after the path is made, so the duration
        // has to take it from the task's own table.
        const float newSpeed = static_cast<float>(table.Get("newAnimationWalkSpeed").ToNumberOrZero());
        if (newSpeed > 0.0f) {
            speed = newSpeed;
            const KX::LuaVar initial = table.Get("easeInitialSpeed");
            if (!initial.IsNil()) speed = std::max(static_cast<float>(initial.ToNumberOrZero()), newSpeed);
        }
        // Speed is in units per second, the duration in ms: a path of 300 at speed 150 takes 2000.
        m_WalkDuration = length / speed * 1000.0f;
    }
    if (m_Path.Count() < 2) {
        m_Path.PushBack(start);
        m_Path.PushBack(end);
    }
}

// ---------------------------------------------------------------------------
// Animations

void WalkToTask::PlayWalkAnimation(Character& character, int32_t frameTime) {
    character.PlayAnimationByName(SelectWalkAnimation(), -1, Animation::kStay, frameTime, Animation::kPlayDefault,
                                  false, Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
}

void WalkToTask::PlayIdle(Character& character) { character.PlayDefaultAnimation(); }

KX::utf8string WalkToTask::SelectWalkAnimation() {
    KX::utf8string name = m_WalkAnimation.IsEmpty() ? kDefaultWalk : m_WalkAnimation;
    Character* character = GetCharacter();
    if (!character || !IsCustomerName(character->GetName())) return name;
    const KX::utf8string defaultName = character->GetDefaultAnimation().animation;
    if (!defaultName.IsEmpty()) return name;
    SpriteExt::AnimationLayerList layers;
    character->CollectAnimationLayers(defaultName, layers);
    const SpriteExt::AnimationLayer* last = nullptr;
    for (const SpriteExt::AnimationLayer& layer : layers.layers) {
        if (!layer.name.IsEmpty()) last = &layer;
    }
    if (last && (last->name == KX::utf8string("angry") || last->name == KX::utf8string("annoyed"))) {
        name = name + KX::utf8string("_sick");
    }
    return name;
}

// ---------------------------------------------------------------------------
// The task's steps

bool WalkToTask::OnStart() {
    m_WalkElapsed = 0.0f;
    Character* character = GetCharacter();
    if (!character) return false;
    // Taken before StandUp and the walk animation can change it; OnFinish plays it again if asked.
    m_PreviousAnimation = character->GetCurrentAnimation();
    character->StandUp();

    if (m_Target.GetKind() == Target::QueuePositionKind) {
        const std::shared_ptr<QueuePosition> position = m_Target.GetQueuePosition();
        // A place that is gone leaves nowhere to walk to.
        if (!position) {
            character->ResetQueueLink(false);
            return false;
        }
        // UpdateTimer compares the character's place with the target's. Without this the first
        // step would find them different and either follow the old place or end the walk.
        if (character->GetQueuePosition() != position) character->SetQueuePosition(position);
        m_Waiting = false;
    } else {
        character->ResetQueueLink(false);
    }

    if (!m_PathPrecalculated) StartPath();
    // A character already there gets no walk, as CheckArrival has settled it. Behind the front of
    // a queue it answers false, and the task goes on.
    if (CheckArrival(m_StartPoint, m_Target.GetRoundedPosition())) return false;

    const KX::LuaVar table = GetTable();
    const float newSpeed = static_cast<float>(table.Get("newAnimationWalkSpeed").ToNumberOrZero());
    if (newSpeed > 0.0f) {
        KX::LuaVar characterTable = character->GetTable();
        // The original speed is saved once, so a later walk does not overwrite it: 60 replaced by
        // 100 and then by 200 still leaves 60 here.
        if (characterTable.Get("originalAnimationWalkSpeed").IsNil()) {
            characterTable["originalAnimationWalkSpeed"] = characterTable.Get("animationWalkSpeed");
        }
        characterTable["animationWalkSpeed"] = newSpeed;
    }
    const KX::LuaVar frameTimeValue = table.Get("walkFrameTime");
    const int32_t frameTime = frameTimeValue.IsNumber() && frameTimeValue.ToNumber() > 0.0
                                  ? static_cast<int32_t>(frameTimeValue.ToNumber())
                                  : -1;
    if (character->GetDoWalkToLock()) character->SetPositionLock(m_Target);
    if (!character->IsWalkingSuppressed()) {
        character->SetState(CharacterState::Walking);
        PlayWalkAnimation(*character, frameTime);
        character->ResumeLoopSound();
        // A step of zero ms adds no distance but places the character on the path at once. Its
        // answer is dropped, as the next update tests arrival again.
        UpdateTimer(0);
    }
    return true;
}

// Blends from easeInitialSpeed to the walk speed over the nominal duration. With 20 rising to 100,
// halfway in time easeIn gives 20 + 80 * 0.25 = 40 and easeOut 20 + 80 * 0.5 * 1.5 = 80. Without
// an easing or a duration the walk speed comes back unchanged.
float WalkToTask::EasedSpeed(float walkSpeed) const {
    const KX::LuaVar table = GetTable();
    const KX::LuaVar easing = table.Get("walkEasing");
    if (m_WalkDuration <= 0.0f || easing.IsNil()) return walkSpeed;
    const float initial = static_cast<float>(table.Get("easeInitialSpeed").ToNumberOrZero());
    const float delta = walkSpeed - initial;
    const float t = std::min(m_WalkElapsed / m_WalkDuration, 1.0f);
    const KX::utf8string kind = easing.IsString() ? easing.ToString() : KX::utf8string();
    if (kind == KX::utf8string("easeIn")) return initial + delta * t * t;
    if (kind == KX::utf8string("easeOut")) return initial + delta * t * (2.0f - t);
    if (kind == KX::utf8string("easeInOut")) {
        const float u = m_WalkElapsed / (m_WalkDuration * 0.5f);
        if (u < 1.0f) return initial + delta * 0.5f * u * u * u;
        const float v = std::min(u - 2.0f, 1.0f);
        return initial + delta * 0.5f * (v * v * v + 2.0f);
    }
    return walkSpeed;
}

bool WalkToTask::UpdateTimer(int ms) {
    m_WalkElapsed += static_cast<float>(ms);
    Character* character = GetCharacter();
    if (!character) return true;
    if (character->IsWalkingSuppressed()) return false;

    if (m_Target.GetKind() == Target::QueuePositionKind) {
        const std::shared_ptr<QueuePosition> own = character->GetQueuePosition();
        // The character's own place decides, not the stored target: a new place becomes the target
        // and ends the waiting, and a character with no place left is done.
        if (own != m_Target.GetQueuePosition()) {
            m_Waiting = false;
            if (!own) return true;
            m_Target = Target(own);
        }
    }

    const KX::Pointf targetPoint = m_Target.GetRoundedPosition();
    // The new path starts where the character stands, and m_Distance must return to zero because
    // it was measured along the path just replaced.
    if (!SamePoint(targetPoint, m_LastTargetPoint) && !m_PathPrecalculated) {
        PlayWalkAnimation(*character, -1);
        StartPath();
        m_Distance = 0.0f;
        m_Waiting = false;
    }
    if (m_Waiting) {
        character->LeaveQueuePosition();
        return false;
    }

    // At 150 units per second a step of 16 ms is 2.4 units, then scaled by the factor for the cell
    // the character stands in before the move.
    float step = static_cast<float>(ms) * EasedSpeed(character->GetWalkSpeed()) / 1000.0f;
    const KX::Pointf old = character->GetLocation();
    const uint32_t cellFlags = PathFollow::CellFlagsAt(old);
    step *= PathFollow::StepFactor(cellFlags);
    m_Distance += step;

    int32_t segment = 0;
    const KX::Pointf point = PathFollow::PointAt(m_Path, m_Distance, targetPoint, segment);
    character->SetLocation(point.x, point.y);

    int32_t facing = 0;
    if (PathFollow::FacingAfterMove(m_Path, segment, cellFlags, point.x - old.x, point.y - old.y, facing)) {
        character->SetDirection(facing);
    }

    Level* level = GetCurrentLevel();
    // Steps of 200 ms or more move the character but are not reported. The reported value is the
    // distance asked for, not one measured between the old and new points.
    if (ms < 200 && level) {
        if (character == GetLevelHero()) {
            level->OnHeroWalked(step);
        } else {
            level->OnCharacterWalked(step, character->GetName());
        }
    }
    return CheckArrival(point, targetPoint);
}

bool WalkToTask::CheckArrival(const KX::Pointf& point, const KX::Pointf& targetPoint) {
    // The comparison has no tolerance, so the path follower must return the target point itself at
    // the path's end for the walk to finish.
    if (!SamePoint(point, targetPoint)) return false;
    Character* character = GetCharacter();
    if (!character) return true;
    character->PauseLoopSound(false);
    if (m_Target.GetKind() != Target::QueuePositionKind) {
        character->SetState(CharacterState::Idle);
        return true;
    }
    character->SetDirection(Character::DirectionDown);
    PlayIdle(*character);
    const std::shared_ptr<QueuePosition> position = character->GetQueuePosition();
    Queue* queue = position ? position->GetQueue() : nullptr;
    // A place without a queue counts as the front. Elsewhere m_Waiting holds the character until
    // UpdateTimer sees a new place or a moved target point.
    if (!queue || queue->IsAtFront(position.get())) {
        character->LeaveQueuePosition();
        return true;
    }
    m_Waiting = true;
    return false;
}

// A character that still has a queue place keeps its look, but OnArrived is called either way.
// With both flags set the previous animation is played after the default one.
void WalkToTask::OnFinish() {
    Character* character = GetCharacter();
    if (!character) return;
    if (!character->GetQueuePosition()) {
        if (m_PlayDefaultOnFinish) PlayIdle(*character);
        if (m_PlayPreviousOnFinish) character->PlayAnimation(m_PreviousAnimation);
        if (m_DirectionOnFinish < Character::DirectionNone) character->SetDirection(m_DirectionOnFinish);
    }
    character->OnArrived(m_Target);
}

void WalkToTask::OnCancel() {
    Character* character = GetCharacter();
    if (!character) return;
    character->SetState(CharacterState::Idle);
    PlayIdle(*character);
}

// ---------------------------------------------------------------------------
// Lua

void WalkToTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Task>(state, "WalkToTask", "Task");
    RegisterLuaMembers(classTable);
}

void WalkToTask::RegisterLuaMembers(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using W = WalkToTask;
    KX::LuaClassBinder<WalkToTask> bind(state, classTable);
    bind.Setter("target", [](W* w, const KX::LuaVar& value) { w->m_Target = Target(value); })
        .Setter("walkAnimation",
                [](W* w, const KX::LuaVar& value) {
                    w->m_WalkAnimation = value.IsString() ? value.ToString() : KX::utf8string();
                })
        .Property("playDefaultOnFinish", &W::GetPlayDefaultOnFinish, &W::SetPlayDefaultOnFinish)
        .Property("playPreviousOnFinish", &W::GetPlayPreviousOnFinish, &W::SetPlayPreviousOnFinish)
        .Property("ignoreBlocking", &W::GetIgnoreBlocking, &W::SetIgnoreBlocking)
        .Property(
            "directionOnFinish",
            [state](W* w) {
                const char* name = Character::DirectionName(w->m_DirectionOnFinish);
                return name ? KX::LuaVar::FromString(state, KX::utf8string(name)) : KX::LuaVar();
            },
            [](W* w, const KX::LuaVar& value) {
                // A value that is no string, or a lookup that gives a negative number, becomes
                // DirectionNone, and OnFinish then does not turn the character.
                const int32_t direction = value.IsString() ? Character::DirectionFromName(value.ToString()) : -1;
                w->m_DirectionOnFinish = direction >= 0 ? direction : Character::DirectionNone;
            });
}
