/*
 * Gives a character its look, walking pace and place in a queue. Setup applies shared descriptions
 * before the character's own. Direction feeds the animation layers and, together with the walk
 * speed, the frame time of walking. CalcValue passes numbers such as the speed through the
 * modifiers of the station and queue the character is at. The character and its queue position
 * refer to each other, weakly from this side, and DropQueueLink undoes both ends.
 */
#include "source/cm/actors/Character.h"

#include <algorithm>
#include <cstdlib>

#include "engine/graphics/RenderState.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/sound/SoundNode.h"
#include "source/cm/actors/CharacterStates.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/objects/Station.h"
#include "source/cm/paths/GridNode.h"

namespace {

const KX::utf8string kEmotionAppearance("emo");
// The index is the direction number that DirectionName and DirectionFromName translate, so the
// order must agree with the direction constants.
const char* const kDirectionNames[] = {"up", "down", "left", "right"};

bool Contains(const KX::utf8string& text, const char* part) { return text.Find(KX::utf8string(part)) >= 0; }

bool FacesUpOrDown(int32_t direction) {
    return direction == Character::DirectionUp || direction == Character::DirectionDown;
}

}  // namespace

Character::Character() : m_BaseWalkSpeed(ReadBaseWalkSpeed()) {
    BindLuaClass("Character");
    SetAppearance(kEmotionAppearance, KX::utf8string(), EmotionLayer);
    SetFlag(KX::roundPos, true);
}

// The base walk speed is read from the level description again rather than copied, and the mark
// for having left the queue is not carried over.
Character::Character(const Character& other)
    : Object(other),
      m_BaseWalkSpeed(ReadBaseWalkSpeed()),
      m_State(other.m_State),
      m_Direction(other.m_Direction),
      m_WalkFrameDistanceHor(other.m_WalkFrameDistanceHor),
      m_WalkFrameDistanceVer(other.m_WalkFrameDistanceVer),
      m_QueuePosition(other.m_QueuePosition),
      m_VerticalWalkMultiplier(other.m_VerticalWalkMultiplier),
      m_Station(other.m_Station),
      m_SelectSound(other.m_SelectSound),
      m_LoopPitchFactor(other.m_LoopPitchFactor),
      m_ScreenPresence(other.m_ScreenPresence),
      m_DoWalkToLock(other.m_DoWalkToLock),
      m_NeedsToExitForLevelEnd(other.m_NeedsToExitForLevelEnd),
      m_SavedRoundPos(other.m_SavedRoundPos) {
    BindLuaClass("Character");
}

Character::~Character() { ReleaseLoopSound(); }

// Takes heroWalkSpeed as a number or as text and cuts off the fraction, so "120.7" gives 120. A
// missing value, or text that does not start with a number, gives 0.
int32_t Character::ReadBaseWalkSpeed() {
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!state) return 0;
    const KX::LuaVar values = state->GetGlobals().Get("levelDesc").Get("values");
    if (!values.IsTable()) return 0;
    const KX::LuaVar speed = values.Get("heroWalkSpeed");
    if (speed.IsNumber()) return static_cast<int32_t>(speed.ToNumber());
    if (speed.IsString()) return static_cast<int32_t>(std::strtod(speed.ToString().c_str(), nullptr));
    return 0;
}

// ---------------------------------------------------------------------------
// Setup

void Character::Setup(const KX::LuaVar& description) {
    KX::LuaState* state = GetTable().GetState();
    const KX::LuaVar types = state ? state->GetGlobals().Get("characterTypes") : KX::LuaVar();
    if (types.IsTable()) {
        const KX::LuaVar defaults = types.Get("default");
        // The comparison ends the recursion: when the defaults themselves are being set up, they
        // must not call for the defaults again.
        if (defaults.ToBoolean() && !(defaults == description)) Setup(defaults);
        const KX::LuaVar traits = description.IsTable() ? description.Get("traits") : KX::LuaVar();
        if (traits.IsString()) {
            const KX::LuaVar entry = types.Get(traits.ToString());
            // The entry goes through the whole of Setup, so it may name traits of its own, and the
            // defaults run again before it. The character's own description still comes last. A
            // chain of traits must not lead back to itself.
            if (entry.IsTable()) Setup(entry);
            // The traits name is used only while the character has no name. Nested traits come
            // first, because the recursion above has already run.
            if (GetName().IsEmpty()) SetName(traits.ToString());
        }
    }
    Object::Setup(description);
    if (description.IsTable()) {
        const KX::LuaVar multiplier = description.Get("verticalWalkMultiplier");
        if (multiplier.IsNumber()) m_VerticalWalkMultiplier = static_cast<float>(multiplier.ToNumber());
    }
    // A draw of 0.5 gives 1.1, halfway between 0.9 and 1.3. Nested setups draw too, and the
    // outermost, being last, decides.
    m_LoopPitchFactor = 0.9f + (1.3f - 0.9f) * KX::Random::Get().NextFloat();
    ReadValueModifiers();
}

void Character::OnCreate() {
    // Called for its effect on the anchor, which depends on size and floor; the argument is
    // ignored. The overhead and shadow are placed last, after the position is in step.
    OnFloorChanged(0.0f);
    SyncPosition();
    CalcSpriteObstructs();
    CalcSpriteShadow();
    UpdateOverheadPosition();
    UpdateShadowPosition();
}

// The anchor is the middle of the bottom edge, moved on by the floor: a character 60 wide and 100
// high with floor 20 is anchored at (30, 120).
void Character::OnFloorChanged(float) { SetAnchorPosition(GetWidth() / 2.0f, GetHeight() + GetFloor()); }

// ---------------------------------------------------------------------------
// State, emotion and direction

void Character::SetState(const KX::utf8string& state) {
    const KX::utf8string next = state;  // the argument may be the field itself
    const KX::utf8string previous = m_State;
    KX::LuaVar table = GetTable();
    KX::LuaState* lua = table.GetState();
    if (!previous.IsEmpty() && table.IsTable()) {
        table["onStateLeave"].CallMethod({KX::LuaVar::FromString(lua, previous), KX::LuaVar::FromString(lua, next)});
    }
    // Changed between the two hooks, so onStateLeave still finds the old state in the field and
    // onStateEnter the new one. Setting the same state again runs both.
    m_State = next;
    if (!next.IsEmpty() && table.IsTable()) {
        table["onStateEnter"].CallMethod({KX::LuaVar::FromString(lua, next), KX::LuaVar::FromString(lua, previous)});
    }
}

void Character::OnStateEnter(const KX::utf8string& state, const KX::utf8string&) {
    if (state != CharacterState::Walking) return;
    // Saved before it is cleared, so that OnStateLeave puts back what the character had and does
    // not turn rounding on for one that had it off.
    m_SavedRoundPos = HasFlag(KX::roundPos);
    SetFlag(KX::roundPos, false);
}

void Character::OnStateLeave(const KX::utf8string& state, const KX::utf8string&) {
    if (state == CharacterState::Walking) SetFlag(KX::roundPos, m_SavedRoundPos);
}

void Character::SetEmotion(const KX::utf8string& emotion) { SetAppearance(kEmotionAppearance, emotion, 0); }

const char* Character::DirectionName(int32_t direction) {
    // Numbers outside 0 to 3 have no name, which includes the -1 that DirectionFromName gives for
    // an unknown one. CollectAnimationLayers then adds no direction layer.
    return direction >= 0 && direction < 4 ? kDirectionNames[direction] : nullptr;
}

int32_t Character::DirectionFromName(const KX::utf8string& name) {
    for (int32_t i = 0; i < 4; ++i) {
        if (name == KX::utf8string(kDirectionNames[i])) return i;
    }
    return -1;
}

void Character::SetDirection(int32_t direction) {
    if (direction == m_Direction) return;
    m_Direction = direction;
    const int32_t frames = GetFrameCount();
    // Read before the animation is played again, since that may change the frame. An animation of
    // one frame or none counts as at its start, which also avoids dividing by zero.
    const float progress = frames > 1 ? static_cast<float>(GetFrame()) / static_cast<float>(frames - 1) : 0.0f;
    const Animation current = GetCurrentAnimation();
    // Playing the current animation again makes it pick its layers for the new direction.
    PlayAnimation(current);
    if (Contains(GetCurrentAnimation().animation, "walk")) {
        // A walk goes on at the same share of its cycle: frame 3 of 7 is 3 / 6 = 0.5, so with 9
        // frames it continues at frame 4.
        SetFrame(static_cast<int32_t>(static_cast<float>(GetFrameCount() - 1) * progress));
    }
}

void Character::CollectAnimationLayers(const KX::utf8string& name, AnimationLayerList& layers) {
    SpriteExt::CollectAnimationLayers(name, layers);
    if (const char* facing = DirectionName(m_Direction)) {
        layers.layers.PushBack(AnimationLayer{KX::utf8string(facing), DirectionLayer});
    }
}

// ---------------------------------------------------------------------------
// Walking numbers

KX::utf8string Character::GetWalkStyle() {
    // A running base animation takes precedence over the emotion. GetFrameTimeFor looks up the
    // step distance by this style.
    if (Contains(GetBaseAnimation(), "_RUN")) return KX::utf8string("RUN");
    return GetEmotion();
}

float Character::GetWalkSpeed() {
    float speed = CalcValue(KX::utf8string(IsLocked() ? "animationWalkSpeed" : "walkSpeed"), DefaultWalkSpeed);
    if (FacesUpOrDown(m_Direction)) speed *= m_VerticalWalkMultiplier;
    // Kept at 1 or more because GetFrameTimeFor divides by it.
    return speed < 1.0f ? 1.0f : speed;
}

// The frame time of a walk follows from the distance covered per frame, so the steps keep pace
// with the movement: 12 at speed 80 gives 12 * 1000 / 80 = 150 ms. The list of distances by style
// is used only for sideways walking and falls back to the horizontal distance.
int32_t Character::GetFrameTimeFor(const KX::utf8string& name) {
    if (!Contains(name, "walk")) return SpriteExt::GetFrameTimeFor(name);
    float distance = m_WalkFrameDistanceVer;
    if (!FacesUpOrDown(m_Direction)) {
        distance = m_WalkFrameDistanceHor;
        const KX::utf8string style = GetWalkStyle();
        const KX::LuaVar list = style.IsEmpty() ? KX::LuaVar() : GetTable().Get("walkFrameDistanceList");
        if (list.ToBoolean() && list.IsTable()) {
            const KX::LuaVar entry = list.Get(style);
            if (entry.IsNumber()) distance = static_cast<float>(entry.ToNumber());
        }
    }
    return static_cast<int32_t>(distance * 1000.0f / GetWalkSpeed());
}

// ---------------------------------------------------------------------------
// Values and the actor's target

float Character::ApplyValueModifiers(Object* object, const KX::utf8string& name, float value) {
    // The factor comes before the addend: 100 with multiplier 1.5 and adder 10 gives 160, not 165.
    // Without an object, a table or an entry the value passes through unchanged.
    if (!object) return value;
    const KX::LuaVar table = object->GetTable();
    if (!table.IsTable()) return value;
    const KX::LuaVar multipliers = table.Get("valueMultipliers");
    if (multipliers.IsTable()) {
        const KX::LuaVar factor = multipliers.Get(name);
        if (factor.IsNumber()) value *= static_cast<float>(factor.ToNumber());
    }
    const KX::LuaVar adders = table.Get("valueAdders");
    if (adders.IsTable()) {
        const KX::LuaVar addend = adders.Get(name);
        if (addend.IsNumber()) value += static_cast<float>(addend.ToNumber());
    }
    return value;
}

float Character::CalcValue(const KX::utf8string& name, float defaultValue) {
    // Each step works on the result of the one before: the sprite's own modifiers, the station,
    // the object the queue position targets, then the queue station holding that position. Station
    // and queue station may be null, which ApplyValueModifiers lets through.
    float value = SpriteExt::CalcValue(name, defaultValue);
    value = ApplyValueModifiers(m_Station, name, value);
    if (const std::shared_ptr<QueuePosition> position = GetQueuePosition()) {
        const Target& target = position->GetTarget();
        if (target.GetKind() == Target::Sprite || target.GetKind() == Target::Actor) {
            value = ApplyValueModifiers(target.GetObject(), name, value);
        }
        if (Level* level = GetCurrentLevel()) {
            value = ApplyValueModifiers(level->FindQueueStationHolding(position.get()), name, value);
        }
    }
    return value;
}

Target Character::GetTarget() {
    // The station comes before the queue. A queue position counts only if its target is an actor,
    // whose object then answers; in other cases the worker goes to the character itself.
    if (m_Station) return m_Station->GetTarget();
    if (const std::shared_ptr<QueuePosition> position = GetQueuePosition()) {
        const Target& target = position->GetTarget();
        if (target.GetKind() == Target::Actor) {
            if (Object* object = target.GetObject()) return object->GetTarget();
        }
    }
    return Object::GetTarget();
}

// ---------------------------------------------------------------------------
// Queue link

void Character::DropQueueLink() {
    const std::shared_ptr<QueuePosition> old = m_QueuePosition.lock();
    m_QueuePosition.reset();
    // The place is cleared only if it still names this character; it may have another occupant by
    // now, or, for a copied character, still hold the original.
    if (old && old->GetOccupant() == this) old->ClearOccupant();
}

void Character::SetQueuePosition(const std::shared_ptr<QueuePosition>& position) {
    // Null does not mean leaving the queue; ResetQueueLink is the way to drop the link. Taking the
    // same place again is skipped, as it would needlessly clear and refill it.
    if (!position || position == m_QueuePosition.lock()) return;
    // The old place is given up first, so the character is never the occupant of two places.
    DropQueueLink();
    m_QueuePosition = position;
    position->SetOccupant(this);
}

void Character::ResetQueueLink(bool leftQueue) {
    m_LeftQueue = leftQueue;
    DropQueueLink();
}

void Character::LeaveQueuePosition() {
    if (m_LeftQueue) return;
    const std::shared_ptr<QueuePosition> position = m_QueuePosition.lock();
    // Without a place there is nothing to leave, and nothing to use up.
    if (!position) return;
    // Set before the queue rearranges, so a call that comes back here during that returns at once.
    // The link to the place stays until ResetQueueLink or a new place replaces it.
    m_LeftQueue = true;
    if (position->GetQueue()) position->GetQueue()->Rearrange();
}
