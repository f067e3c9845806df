/*
 * Opens and closes a door from two sources that both write m_Closed. Tick measures the distance to
 * the level's characters and plays a movement when the result differs from the one it last played.
 * HandleTrigger instead keeps a list of objects reported inside and reacts when the list gains its
 * first or loses its last one. Both end in PlayDoorAnimation, which changes no door state itself.
 */
#include "source/game/scenery/SenzorDoor.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Animation.h"

SenzorDoor::SenzorDoor() { BindLuaClass("SenzorDoor"); }

SenzorDoor::~SenzorDoor() = default;

void SenzorDoor::Tick(int elapsedMs) {
    Level* level = GetCurrentLevel();
    if (!level || !level->IsShiftRunning()) return;
    Object::Tick(elapsedMs);

    // Worked out afresh each tick: closed unless some character is found in range, and the first
    // one found settles it.
    m_Closed = true;
    KX::KXVector<Character*> characters;
    Level::CollectCharacters(level->GetGameLayer(), characters, true);
    const KX::Pointf door(GetX(), GetY());
    for (Character* character : characters) {
        // The edge counts as inside: with a radius of 100, a character exactly 100 away opens the
        // door.
        if (m_SenzorRadius >= KX::Distance(door, KX::Pointf(character->GetX(), character->GetY()))) {
            m_Closed = false;
            break;
        }
    }
    // Without this test the movement and its sound would start again every tick.
    if (m_Closed == m_ShownClosed) return;
    m_ShownClosed = m_Closed;
    PlayDoorAnimation(m_Closed ? Movement::Close : Movement::Open);
}

void SenzorDoor::HandleTrigger(const KX::utf8string& name, const KX::LuaVar& params) {
    const bool entering = name == kEnterTrigger;
    if (!entering && name != kLeaveTrigger) return;
    // The list is updated before the door is judged. If two objects enter and one leaves, 1
    // remains and the door stays open; when the second leaves, the count is 0 and it closes.
    const int inside = UpdateObjectsInside(params.Get("characterName").ToString(), !entering);
    if (entering && inside > 0 && m_Closed) {
        m_Closed = false;
        PlayDoorAnimation(Movement::Open);
    } else if (!entering && inside == 0 && !m_Closed) {
        m_Closed = true;
        PlayDoorAnimation(Movement::Close);
    }
}

int SenzorDoor::UpdateObjectsInside(const KX::utf8string& name, bool leaving) {
    // Pruning comes first so that the count returned on any path below covers live objects only.
    PruneObjectsInside();
    Level* level = GetCurrentLevel();
    Object* object = name.IsEmpty() || !level ? nullptr : level->GetObject(name);
    if (!object) return m_ObjectsInside.Count();
    for (int i = 0; i < m_ObjectsInside.Count(); ++i) {
        if (m_ObjectsInside[i].Lock().Get() != object) continue;
        // An object entering twice is found here and not added again, so one leave is enough to
        // remove it. Returning right after the erase also ends the walk before the shifted list is
        // used.
        if (leaving) m_ObjectsInside.Erase(m_ObjectsInside.begin() + i);
        return m_ObjectsInside.Count();
    }
    if (!leaving) m_ObjectsInside.PushBack(KX::WeakPtr<Object>(object));
    return m_ObjectsInside.Count();
}

void SenzorDoor::PruneObjectsInside() {
    // Walks backwards, since an erase shifts only the entries behind it, which have already been
    // checked.
    for (int i = m_ObjectsInside.Count() - 1; i >= 0; --i) {
        if (!m_ObjectsInside[i].Lock()) m_ObjectsInside.Erase(m_ObjectsInside.begin() + i);
    }
}

void SenzorDoor::PlayDoorAnimation(Movement movement) {
    const bool open = movement == Movement::Open;
    const KX::utf8string name = open ? m_OpenDoorAnimation : m_CloseDoorAnimation;
    // A sound that cannot be found is skipped, and the animation still plays.
    if (const std::shared_ptr<KX::Sound> sound =
            KX::GetSoundResource(nullptr, KX::utf8string(open ? kOpenSound : kCloseSound)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    SetBaseAnimation(name);
    PlayAnimation(Animation(name, 1, m_AnimationSpeed, Animation::kStay, Animation::kPlayDefault, false,
                            Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
}

// ---------------------------------------------------------------------------
// Lua

void SenzorDoor::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using D = SenzorDoor;
    KX::LuaClassBinder<SenzorDoor> bind(state, KX::DefineLuaClass<Object>(state, "SenzorDoor", "Object"));
    // Tick reads the radius each time, so a script's change counts from the next running tick.
    bind.Member("openDoorAnimation", &D::m_OpenDoorAnimation)
        .Member("closeDoorAnimation", &D::m_CloseDoorAnimation)
        .Member("animationSpeed", &D::m_AnimationSpeed)
        .Member("senzorRadius", &D::m_SenzorRadius);
}
