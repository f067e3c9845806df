/*
 * Keeps characters in a list of counted references and ties each one to the station by a link
 * back. CanPlace only answers whether there is room; Place does not ask it, so callers have to
 * check first. Place lists the character, dresses it, sets the link and then calls the OnPlace
 * hook. Leave moves the character out, uses RemoveOccupant to take it off the list, calls OnLeave
 * and clears the link last. Setup fills the positions and the start sound from a Lua description,
 * and the Lua members call the same methods as the C++ side.
 */
#include "source/cm/objects/Station.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"

namespace {

// Place sets the appearance under this name and RemoveOccupant takes it off by the same name, so
// the two must stay in step.
const KX::utf8string kStationAppearance("station");
constexpr int32_t kStationAppearanceWeight = 4;

}  // namespace

Station::Station() {
    // Objects take tasks from the start; a station only when a script says so.
    SetAcceptingTasks(false);
    BindLuaClass("Station");
}

Station::~Station() {
    // The occupants outlive the station (it only held references on them), so
    // none may keep naming it: their targets and values would read freed
    // memory. They are not moved and no hook runs; a station that goes is not
    // the same as a character leaving it.
    for (KX::SmartPtr<Character>& occupant : m_Occupants) {
        // Placing a character elsewhere does not take it off this list, so its link may already
        // name another station; that link must stay.
        if (occupant && occupant->GetStation() == this) occupant->ClearStation();
    }
    m_Occupants.Clear();
}

void Station::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    const KX::LuaVar characterPos = description.IsTable() ? description.Get("characterPos") : KX::LuaVar();
    if (characterPos.IsTable()) characterPos.ToPoint(m_CharacterPos);
    const KX::LuaVar relative = description.IsTable() ? description.Get("characterPosRel") : KX::LuaVar();
    if (relative.IsBoolean()) m_CharacterPosRelative = relative.ToBoolean();
    const KX::LuaVar sound = description.IsTable() ? description.Get("workStartSound") : KX::LuaVar();
    if (sound.IsString()) m_WorkStartSound = sound.ToString();
    const KX::LuaVar exitPos = description.IsTable() ? description.Get("exitPos") : KX::LuaVar();
    // Read after Object::Setup, so the fallback is the position which that setup left. A later
    // Setup without "exitPos" also replaces an exit set by SetExitPos.
    if (exitPos.IsTable())
        exitPos.ToPoint(m_ExitPos);
    else
        m_ExitPos = GetPosition();
}

// ---------------------------------------------------------------------------
// Occupants

bool Station::IsOccupant(const Character* character) const {
    if (!character) return false;
    for (const KX::SmartPtr<Character>& occupant : m_Occupants) {
        if (occupant.Get() == character) return true;
    }
    return false;
}

Character* Station::GetOccupant(int32_t index) {
    if (index < 0 || index >= m_Occupants.Count()) return nullptr;
    return m_Occupants[index].Get();
}

bool Station::CanPlace(Character* character) {
    if (IsLocked()) return false;
    // With m_Places at 1 and one occupant, 1 < 1 fails, and the answer is then true just for the
    // character already inside.
    if (m_Occupants.Count() < m_Places) return true;
    return IsOccupant(character);
}

void Station::Place(Character* character) {
    // A second Place of the same character would list it twice, and RemoveOccupant relies on one
    // entry for each character.
    if (!character || IsOccupant(character)) return;
    m_Occupants.PushBack(KX::SmartPtr<Character>(character));
    if (!m_InsideAppearance.IsEmpty())
        character->SetAppearance(kStationAppearance, m_InsideAppearance, kStationAppearanceWeight);
    // The list entry and the link are both in place before OnPlace, so an override sees a fully
    // seated character.
    character->SetStation(this);
    OnPlace(character);
}

void Station::RemoveOccupant(Character* character) {
    if (!IsOccupant(character)) return;
    // The list may hold the last reference; the character must live through
    // the appearance change.
    const KX::SmartPtr<Character> keep(character);
    m_Occupants.Remove(keep);
    if (!m_InsideAppearance.IsEmpty()) character->RemoveAppearance(kStationAppearance);
}

// The order matters to OnLeave: the character is by then off the list and undressed, but its
// station link still names this station.
bool Station::Leave(Character* character) {
    if (!IsOccupant(character)) return false;
    // RemoveOccupant guards the character just for its own run; this reference carries it through
    // OnLeave and ClearStation as well.
    const KX::SmartPtr<Character> keep(character);
    // Both coordinates must be above zero for the move: an exit of (0, 50) leaves the character
    // where it stands.
    if (m_ExitPos.x > 0.0f && m_ExitPos.y > 0.0f) character->SetLocation(m_ExitPos.x, m_ExitPos.y);
    if (m_CharacterPosRelative) {
        Level* level = GetCurrentLevel();
        // Without a current level or a game layer the character keeps its present parent, and the
        // rest of the leaving still runs.
        if (LevelLayer* layer = level ? level->GetGameLayer() : nullptr) layer->AddChild(character);
    }
    RemoveOccupant(character);
    OnLeave(character);
    character->ClearStation();
    return true;
}

// ---------------------------------------------------------------------------
// Hit test and work

bool Station::DefaultIsInside(float x, float y) {
    // By index: an occupant's script hit test may change the list.
    for (int i = 0; i < m_Occupants.Count(); ++i) {
        // A copy and not a reference: if the hit test drops this entry from the list, the
        // character still lives until the call returns.
        const KX::SmartPtr<Character> occupant = m_Occupants[i];
        if (occupant && occupant->IsInside(x, y)) return true;
    }
    return Object::DefaultIsInside(x, y);
}

bool Station::OnWorkStart(WorkTask* task) {
    const bool started = Object::OnWorkStart(task);
    // The sound does not depend on the base result, which is passed on unchanged.
    if (!m_WorkStartSound.IsEmpty()) PlaySampleAtSprite(m_WorkStartSound, 1.0f, 1.0f);
    return started;
}

// ---------------------------------------------------------------------------
// Lua

void Station::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Object>(state, "Station", "Object");
    RegisterLuaMembers(classTable);
}

// Works on whatever class table it is given and takes the state from it, so the members are not
// tied to the table made in RegisterLuaClass.
void Station::RegisterLuaMembers(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using S = Station;
    KX::LuaClassBinder<Station> bind(state, classTable);
    bind.Getter("isCharacterPosRelative", [](S* s) { return s->m_CharacterPosRelative; })
        .Property(
            "characterPos", [](S* s) { return s->m_CharacterPos; },
            [](S* s, const KX::Pointf& position) { s->m_CharacterPos = position; })
        .Property(
            "exitPos", [](S* s) { return s->m_ExitPos; },
            [](S* s, const KX::Pointf& position) { s->m_ExitPos = position; })
        .Property(
            "insideAppearance", [](S* s) { return s->m_InsideAppearance; },
            [](S* s, const KX::utf8string& appearance) { s->m_InsideAppearance = appearance; })
        .Method("canPlace", [](S* s, Character* character) { return s->CanPlace(character); })
        .Method("getOccupant", [](S* s, int index) -> KX::LuaObject* { return s->GetOccupant(index); })
        .Method("place", [](S* s, Character* character) { s->Place(character); })
        .Method("leave", [](S* s, Character* character) { return s->Leave(character); });
    classTable["isStation"] = true;
}
