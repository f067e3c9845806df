/*
 * Seats a character on a one-place station and takes it off again, with the look of the seat read
 * from the level description and from flags in the chair's script table. Placing and standing up
 * mirror each other: what placing switches off for a moving seat, standing up switches on again.
 * The link to the table is weak, so it can turn null while the chair lives.
 */
#include "source/game/places/Chair.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/places/Table.h"

Chair::Chair() { BindLuaClass("Chair"); }

Chair::~Chair() = default;

void Chair::Setup(const KX::LuaVar& description) {
    Station::Setup(description);
    const KX::LuaVar platePosition = description.Get("platePosition");
    if (IsTrue(platePosition)) platePosition.ToPoint(m_PlatePosition);
    m_AnimatedChair = IsTrue(description.Get("animatedChair"));
    const KX::LuaVar sitAnimation = description.Get("sitAnimation");
    if (IsTrue(sitAnimation)) m_SitAnimation = sitAnimation.AsString();
}

void Chair::SetDirection(int32_t direction) { m_Direction = direction; }

bool Chair::ScriptFlag(const char* key) const {
    const KX::LuaVar value = GetTable().Get(key);
    // Only a boolean false switches a flag off: a missing key, a number or a text counts as set.
    return !(value.IsBoolean() && !value.ToBoolean());
}

void Chair::OnPlace(Character* character) {
    // A character of another class may occupy the chair, but it is given no sitting pose.
    MazCharacter* seated = dynamic_cast<MazCharacter*>(character);
    if (!seated) return;
    seated->SitAtChair(this, ScriptFlag("playSoundOnPlace"));
    if (!m_AnimatedChair) return;
    // Whole-unit snapping would make a seat that moves jitter under its patient.
    if (ScriptFlag("doTopPartSplit") && seated->GetTopPart()) seated->GetTopPart()->SetRoundPos(false);
    seated->SetRoundPos(false);
}

void Chair::StandUp() {
    Character* occupant = GetOccupant(0);
    if (!occupant) return;
    // Held while it moves: leaving the chair may drop the last reference.
    KX::SmartPtr<Character> keep(occupant);
    if (MazCharacter* seated = dynamic_cast<MazCharacter*>(occupant)) {
        if (m_AnimatedChair) {
            // The flag is read anew here, so a script that turns doTopPartSplit off while the
            // patient sits leaves the top part without its snapping.
            if (ScriptFlag("doTopPartSplit") && seated->GetTopPart()) seated->GetTopPart()->SetRoundPos(true);
            seated->SetRoundPos(true);
        }
        seated->StopSitting();
    }
    occupant->ClearStation();
    occupant->SetLocation(GetWorkPos().x, GetWorkPos().y);
    RemoveOccupant(occupant);
}

Target Chair::GetTarget() {
    if (MazCharacter* seated = dynamic_cast<MazCharacter*>(GetOccupant(0))) return Target(seated->GetWorkPos());
    return Target(GetWorkPos());
}

Table* Chair::GetLinkedTable() const { return m_Table.Lock().Get(); }

void Chair::SetLinkedTable(Table* table) { m_Table = table; }

// --- Lua ---

int32_t Chair::DirectionFromLua(const KX::LuaVar& value) {
    // The sign is tested before the fraction is cut: 2.7 gives 2, while -0.5 gives -1 and not 0.
    if (value.IsNumber()) return value.ToNumber() < 0.0 ? -1 : static_cast<int32_t>(value.ToNumber());
    if (value.IsString()) return Character::DirectionFromName(value.ToString());
    return -1;
}

void Chair::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Chair> bind(state, KX::DefineLuaClass<Station>(state, "Chair", "Station"));
    bind.Method("standUp", [](Chair* c) { c->StandUp(); })
        .Method("getTable",
                [state](Chair* c) {
                    Table* table = c->GetLinkedTable();
                    return table ? table->GetTable() : KX::LuaVar(state);
                })
        .Setter("sitAnimation", [](Chair* c, const KX::utf8string& name) { c->m_SitAnimation = name; })
        .Setter("direction", [](Chair* c, const KX::LuaVar& value) {
            const int32_t direction = DirectionFromLua(value);
            // An unusable value from a script leaves the present direction in place.
            if (direction >= 0) c->SetDirection(direction);
        });
}
