/*
 * Gathers a table's chairs and level data, then carries the table through its states while a group
 * uses it. SetTableState is the centre: it makes, repaints or drops the plates, adjusts work
 * position and overhead, stores the state and calls the script hook; a script that assigns
 * plateState takes the same path. Plates and chair lookups work from the list that level
 * initialisation fills, so they find nothing before it. Clicks hand the level's picked group to
 * the table, and the highlight methods pass the table's look on to the group's patients through
 * weak links.
 */
#include "source/game/places/Table.h"

#include <algorithm>
#include <string>

#include "engine/graphics/Image.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/patients/Customer.h"
#include "source/game/places/Chair.h"
#include "source/game/scenery/AnimatedObject.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"
#include "source/game/staff/ZQ.h"

namespace {

constexpr int kDecorationCount = 10;
// The overhead shows up without a pop when it replaces one.
constexpr int32_t kTableDirtyOverheadPopMode = 2;

// A point at (0, 0) stands for "not set" here, both for the clean position and for the saved work
// position.
bool IsZero(const KX::Pointf& point) { return point.x == 0.0f && point.y == 0.0f; }

// table:name(arguments...) when the table holds something callable there.
KX::LuaVar CallTableIfCallable(const KX::LuaVar& table, const char* name, std::initializer_list<KX::LuaVar> arguments) {
    // A missing hook gives nil, so callers can test the answer's type without first asking whether
    // the script defines the function.
    if (!table.IsTable() || !table.Get(name).IsCallable()) return KX::LuaVar(table.GetState());
    return table[name].CallMethod(arguments);
}

// Adds to what the list already holds: "a;b" appends two pieces, and a nil value leaves the list
// as it was.
void AppendPieces(const KX::LuaVar& list, KX::KXVector<KX::utf8string>& out) {
    if (list.IsNil()) return;
    KX::KXVector<KX::utf8string> pieces;
    list.AsString().Split(pieces, KX::utf8string(";"), true);
    for (const KX::utf8string& piece : pieces) out.PushBack(piece);
}

}  // namespace

Table::Table() {
    BindLuaClass("Table");
    SetClickable(true);
    SetIntroductionTextId(KX::utf8string("NEW_TABLE"));
    KX::LuaVar table = GetTable();
    if (table.IsTable())
        table["shopBoughtTextId"] = KX::LuaVar::FromString(table.GetState(), KX::utf8string("NEW_STYLE"));
}

Table::~Table() = default;

// --- level initialisation ---

void Table::OnLevelInitialized() {
    if (IsObsolete()) return;
    CollectChairs();
    MoveDecorations();
    ReadLevelDescription();
}

void Table::CollectChairs() {
    Level* level = GetCurrentLevel();
    if (!level) return;
    // Numbering starts at 1 and the first gap ends the search: with chairs 1, 2 and 4 only two are
    // taken. A station of that name that is not a Chair ends it too.
    for (int n = 1;; ++n) {
        Chair* chair = dynamic_cast<Chair*>(level->GetStation(GetName() + "_chair" + std::to_string(n).c_str()));
        if (!chair) break;
        m_Chairs.PushBack(KX::SmartPtr<Chair>(chair));
        chair->SetLinkedTable(this);
    }
    // Names are compared byte by byte, so on one floor "T_chair10" comes before "T_chair2". A
    // position in this list is therefore not the chair's number, which is why GetChair searches by
    // name.
    std::stable_sort(m_Chairs.begin(), m_Chairs.end(), [](const KX::SmartPtr<Chair>& a, const KX::SmartPtr<Chair>& b) {
        const float floorA = a->GetWorldFloor();
        const float floorB = b->GetWorldFloor();
        if (floorA != floorB) return floorA < floorB;
        return a->GetName().Bytes() < b->GetName().Bytes();
    });
}

void Table::MoveDecorations() {
    Level* level = GetCurrentLevel();
    if (!level) return;
    const KX::LuaVar table = GetTable();
    // Unlike the chairs, a gap does not end this loop: decoration3 is still moved when decoration2
    // is absent or empty.
    for (int k = 1; k <= kDecorationCount; ++k) {
        const KX::LuaVar name = table.Get(("decoration" + std::to_string(k)).c_str());
        if (!name.IsString() || name.ToString().IsEmpty()) continue;
        if (KX::GameNode* decoration = level->FindChild(name.ToString(), true))
            KX::GameNode::MoveToParentAtScreenPosition(this, decoration, true);
    }
}

void Table::ReadLevelDescription() {
    KX::LuaState* state = GetTable().GetState();
    if (!state) return;
    const KX::LuaVar description = state->GetGlobals().Get("levelDesc");
    if (!description.IsTable()) return;

    if (description.Get("skipCounter").AsBool()) {
        // The flag belongs to the whole level, so one table reading the description sets it for
        // groups bound for any other table as well.
        if (MazLevel* level = MazLevel::GetCurrent()) level->SetLeaveIfArrivingAngry(true);
    }

    const KX::LuaVar orders = description.Get("CustomOrders");
    if (orders.IsTable()) {
        const KX::LuaVar ownName = KX::LuaVar::FromString(state, GetName());
        // The loop runs on after a match, so when several entries name this table the last one
        // supplies the products.
        for (KX::LuaTableIterator it(orders); !it.AtEnd(); it.Next()) {
            const KX::LuaVar entry = it.Value();
            if (!entry.IsTable() || entry.Get("tableName") != ownName) continue;
            m_HasCustomOrder = true;
            m_CustomOrderProducts = entry.Get("tableProducts").AsString();
        }
    }

    const KX::LuaVar nonExistent = description.Get("nonExistentProducts");
    const KX::LuaVar existent = description.Get("existentProducts");
    if (nonExistent.IsNil() && existent.IsNil()) return;
    // Without a ZQ in the level the lists have nowhere to go.
    const KX::KXVector<ZQ*> zqs = FindZQs();
    if (zqs.IsEmpty()) return;
    AppendPieces(nonExistent, zqs[0]->GetJudgeProducts());
    AppendPieces(existent, zqs[0]->GetServedProducts());
}

// --- state ---

void Table::SetTableState(int32_t state) {
    // This comes before everything else, so a self-cleaning table shows no dirty plates or
    // overhead and fires no "tableDirty"; its hook finds it empty.
    if (state == TableState::Dirty && m_AutoClean) state = TableState::Empty;

    // The new state is handed to UpdatePlates as an argument because m_TableState still holds the
    // old one at this point.
    if (m_NoPlates || state == TableState::Empty || state == TableState::Occupied)
        DropPlates();
    else
        UpdatePlates(state);

    if (state == TableState::Dirty) {
        ShowDirty();
    } else {
        // Undoes the move that ShowDirty made. A table that was never dirty, or has no clean
        // position, has nothing saved and keeps its work position.
        if (!IsZero(m_SavedWorkPosition)) SetWorkPos(m_SavedWorkPosition);
        RemoveOverhead(true);
    }

    // Stored only now: a script hearing "tableDirty" still reads the state before.
    m_TableState = state;
    const KX::LuaVar table = GetTable();
    // The hook runs after the store, so a script that reads plateState in it gets the new state,
    // unlike a listener to "tableDirty".
    CallTableIfCallable(table, "onTableStateChanged", {});
}

void Table::ShowDirty() {
    if (!IsZero(m_CleanPosition)) {
        // Saved only once: if the table is set dirty twice in a row, the work position is already
        // the clean one, and saving it again would lose the real one.
        if (IsZero(m_SavedWorkPosition)) m_SavedWorkPosition = GetWorkPos();
        SetWorkPos(m_CleanPosition);
    }
    FireLevelTrigger("tableDirty");
    SetOverheadAnimation(KX::utf8string("exclamation"), nullptr, KX::utf8string(), kTableDirtyOverheadPopMode);

    const KX::LuaVar table = GetTable();
    const KX::LuaVar dirtyPosition = table.Get("dirtyPosition");
    if (dirtyPosition.IsNil() || !GetOverhead()) return;
    const KX::LuaVar overheadFloor = table.Get("overheadFloor");
    // The script's dirtyPosition moves the overhead only while overheadFloor is nil or 0; with any
    // other floor the overhead stays where it was put.
    if (!overheadFloor.IsNil() && overheadFloor.AsNumber() != 0.0) return;
    KX::Pointf at{0.0f, 0.0f};
    dirtyPosition.ToPoint(at);
    GetOverhead()->SetLocation(at.x, at.y);
}

void Table::FireLevelTrigger(const char* name) {
    const KX::LuaVar table = GetTable();
    if (Level* level = GetCurrentLevel())
        CallTableIfCallable(level->GetTable(), "fireTrigger",
                            {KX::LuaVar::FromString(table.GetState(), KX::utf8string(name)), table});
}

// Goes through the full change of state, so plates and overhead are removed and the hook is called
// even when the table was already empty.
void Table::ResetTableState() { SetTableState(TableState::Empty); }

bool Table::NeedsCleaning() { return IsClickable() && IsInputActive() && m_TableState == TableState::Dirty; }

// --- plates ---

void Table::DropPlates() {
    for (const KX::SmartPtr<KX::Sprite>& plate : m_Plates) plate->SetObsolete(true);
    // Emptying the list also matters for the next group, since UpdatePlates makes new plates only
    // when it finds none.
    m_Plates.Clear();
}

void Table::UpdatePlates(int32_t state) {
    // Plates are made once per meal, for chairs whose first place is taken. A later change to
    // dirty reuses them, so they stay on the table even if the patients have already left their
    // chairs.
    if (m_Plates.IsEmpty()) {
        for (const KX::SmartPtr<Chair>& chair : m_Chairs) {
            if (!chair->GetOccupant(0)) continue;
            KX::SmartPtr<KX::Sprite> plate = MakePlate(chair.Get());
            if (!plate) continue;
            m_Plates.PushBack(plate);
            AddChild(plate.Get());
            // The plate is first placed relative to the table and only then moved under the plates
            // node, which keeps it at the same spot on the screen.
            if (m_PlatesNode)
                KX::GameNode::ReparentKeepingScreenPosition(m_PlatesNode.Get(), plate.Get(), false, false);
        }
    }
    for (const KX::SmartPtr<KX::Sprite>& plate : m_Plates) {
        // Frame 0 is the plate in use and frame 1 the dirty one. An image with a single frame
        // keeps its current frame, as there is no second one to show.
        if (state != TableState::Dirty)
            plate->SetFrame(0);
        else if (plate->GetImage() && plate->GetImage()->GetFrameCount() > 1)
            plate->SetFrame(1);
    }
}

KX::SmartPtr<KX::Sprite> Table::MakePlate(Chair* chair) {
    KX::utf8string imageName("plate");
    Level* level = GetCurrentLevel();
    Customer* customer = dynamic_cast<Customer*>(chair->GetOccupant(0));
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    if (level && group) {
        const KX::LuaVar answer =
            CallTableIfCallable(level->GetTable(), "getDirtyStateImage",
                                {customer->GetTable(), group->GetCustomerProductSettings(customer)});
        // Three answers are possible: a name replaces "plate", an empty string means no plate for
        // this chair, and anything but a string keeps "plate".
        if (answer.IsString()) imageName = answer.ToString();
        if (imageName.IsEmpty()) return KX::SmartPtr<KX::Sprite>();
    }
    const KX::utf8string section = level ? level->GetTable().Get("resourceSection").AsString() : KX::utf8string();
    // The plate becomes a child of the table, so the table's own position is taken off: a chair at
    // x 300 with a plate offset of 20 and a table at 250 give 70.
    const KX::Pointf at{chair->GetX() + chair->GetPlatePosition().x - GetX(),
                        chair->GetY() + chair->GetPlatePosition().y - GetY()};
    KX::SmartPtr<KX::Sprite> plate(new KX::Sprite(at.x, at.y, KX::GetImageResource(imageName + "_right:" + section)));
    plate->SetAnchorKind(KX::AnchorPoint::Center);
    // Only the "_right" image is loaded, so a chair facing left shows it mirrored.
    if (chair->GetDirection() == Character::DirectionLeft) plate->SetScaleX(-1.0f);
    return plate;
}

void Table::CreatePlatesNode() {
    if (m_PlatesNode) return;
    m_PlatesNode = new KX::GameNode(KX::utf8string("PlatesNode"));
    AddChild(m_PlatesNode.Get());
}

void Table::BringTopPartsToFront() {
    for (const KX::SmartPtr<Chair>& chair : m_Chairs) {
        // The walk ends at the first empty place, so it relies on occupants filling a chair's
        // places from 0 without gaps.
        for (int32_t i = 0; Character* occupant = chair->GetOccupant(i); ++i) {
            MazCharacter* seated = dynamic_cast<MazCharacter*>(occupant);
            if (seated && seated->GetTopPart()) AddChild(seated->GetTopPart().Get());
        }
    }
}

// --- chairs ---

Chair* Table::GetChair(int32_t index) const {
    // The index counts from 0 and the names from 1, so index 0 finds "T_chair1" on a table named
    // "T".
    const KX::utf8string name = GetName() + "_chair" + std::to_string(index + 1).c_str();
    for (const KX::SmartPtr<Chair>& chair : m_Chairs)
        if (chair->GetName() == name) return chair.Get();
    return nullptr;
}

Chair* Table::GetChairOf(Character* character) const {
    if (!character) return nullptr;
    for (const KX::SmartPtr<Chair>& chair : m_Chairs) {
        // Looks at each occupant and not just the first, so a character who shares a chair is
        // found too.
        for (int32_t i = 0; Character* occupant = chair->GetOccupant(i); ++i)
            if (occupant == character) return chair.Get();
    }
    return nullptr;
}

void Table::StandUpCustomers() {
    CustomerGroup* group = GetCustomerGroup();
    // The group loses its dressroom mark only when it leaves a table whose own name contains
    // "table_dressroom"; standing up from another table keeps it.
    if (group && group->IsDressroomTable() && GetName().Bytes().find("table_dressroom") != std::string::npos)
        group->SetDressroomTable(false);
    for (const KX::SmartPtr<Chair>& chair : m_Chairs) chair->StandUp();

    Level* level = GetCurrentLevel();
    Table* tested = nullptr;
    // An empty testTableName and "none" both mean that no table is tested, which leads to the
    // plain leave animation. The other one plays only if the tested table has a group.
    if (level && !m_TestTableName.IsEmpty() && m_TestTableName != "none")
        tested = dynamic_cast<Table*>(level->GetObject(m_TestTableName));
    if (tested && tested->GetCustomerGroup())
        PlayLeaveWithTableAnimation();
    else
        PlayLeaveAnimation();
}

// --- animated object ---

void Table::PlayAnimationOnAnimatedObject(int32_t id) {
    Level* level = GetCurrentLevel();
    if (!level || m_AnimatedObject.IsEmpty()) return;
    // The object is looked up by name on each call, so one that is absent or of another type
    // simply plays nothing.
    if (AnimatedObject* animated = dynamic_cast<AnimatedObject*>(level->GetObject(m_AnimatedObject)))
        animated->PlayAnimation(id);
}

void Table::PlayPlaceAnimation() { PlayAnimationOnAnimatedObject(m_OnPlaceAnimationId); }

void Table::PlayLeaveAnimation() { PlayAnimationOnAnimatedObject(m_OnLeaveAnimationId); }

void Table::PlayLeaveWithTableAnimation() { PlayAnimationOnAnimatedObject(m_OnLeaveWithTableAnimationId); }

// --- input ---

bool Table::OnClick() {
    Level* level = GetCurrentLevel();
    if (!level) return false;
    if (!m_OtherObjectClick.IsEmpty()) {
        Object* other = level->GetObject(m_OtherObjectClick);
        if (other && other->IsClickable()) {
            const KX::LuaVar table = other->GetTable();
            if (table.IsTable()) table["onClick"].CallMethod0();
            return true;
        }
    }

    CustomerGroup* group = level->GetClickedGroup();
    // A group meant for another kind of place is turned down before anything changes, so it stays
    // picked and the player can still choose a fitting table.
    if (!group || group->GetPlace() != m_Place) return false;
    MazLevel* controller = dynamic_cast<MazLevel*>(level);
    const bool tutorial = controller && controller->IsTutorialActive();

    if (!m_OnUseTableName.IsEmpty()) {
        const Table* linked = dynamic_cast<Table*>(level->GetObject(m_OnUseTableName));
        // The click is used up when the named object is absent or is a reserved table. An existing
        // object that is not a Table does not block the group.
        if (!level->GetObject(m_OnUseTableName) || (linked && linked->IsReserved())) {
            if (!tutorial) level->SetClickedGroup(nullptr);
            return true;
        }
    }

    if (group->AssignToStation(this)) return true;
    // A refused group is no longer picked, except during a tutorial, where the pick is kept so
    // that the step can go on.
    if (!tutorial) level->SetClickedGroup(nullptr);
    return false;
}

bool Table::DefaultIsInside(float x, float y) {
    for (const KX::SmartPtr<Chair>& chair : m_Chairs) {
        // A chair with two occupants adds no area of its own; a point there counts only if the
        // base test accepts it.
        Character* occupant = chair->GetOccupant(0);
        if (occupant && !chair->GetOccupant(1) && occupant->IsInside(x, y)) return true;
    }
    return Object::DefaultIsInside(x, y);
}

// --- work ---

bool Table::AllowsWork(Character* character) {
    KX::LuaState* state = GetTable().GetState();
    if (!state) return false;
    // This test concerns the entertainer alone; other workers go straight to the base class's
    // answer.
    StationaryCharacter* entertainer = MazLevel::GetCurrentEntertainer();
    if (entertainer && character == entertainer && (!IsUsedInGameplay() || !entertainer->IsWorkAllowedAtPlace(m_Place)))
        return false;
    // The base class is asked through "super" because the table's own allowWork is bound to this
    // method and would call it again without end. With no such function to ask, the work is
    // refused.
    KX::LuaVar super = state->GetClass(KX::utf8string("Table")).Get("super");
    if (!super.IsTable() || !super.Get("allowWork").IsCallable()) return false;
    return super["allowWork"].CallMethod1(character ? character->GetTable() : KX::LuaVar(state)).ToBoolean();
}

// --- highlighting the ordering group with the table ---

void Table::SetMouseState(int32_t state) {
    CustomerGroup* group = m_HighlightCustomers ? GetCustomerGroup() : nullptr;
    // Patients follow the mouse only while ordering; in other states the table reacts alone.
    if (group && group->GetState() == CustomerGroupState::Ordering) {
        for (const KX::WeakPtr<Customer>& link : group->GetCustomers())
            if (KX::SmartPtr<Customer> customer = link.Lock()) customer->SetMouseState(state);
    }
    Object::SetMouseState(state);
}

void Table::Tick(int elapsedMs) {
    // The base tick comes first, so a change it makes to the highlight reaches the patients in the
    // same tick. The alphas are copied in every group state, not just while ordering.
    Object::Tick(elapsedMs);
    CustomerGroup* group = m_HighlightCustomers ? GetCustomerGroup() : nullptr;
    if (!group) return;
    for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) {
        KX::SmartPtr<Customer> customer = link.Lock();
        if (!customer) continue;
        KX::LuaVar table = customer->GetTable();
        table["highlightCurrentAlpha"] = KX::LuaVar::FromNumber(table.GetState(), GetHighlightCurrentAlpha());
        table["highlightTargetAlpha"] = KX::LuaVar::FromNumber(table.GetState(), GetHighlightTargetAlpha());
    }
}

void Table::UpdateCustomerHighlight() {
    CustomerGroup* group = m_HighlightCustomers ? GetCustomerGroup() : nullptr;
    if (!group) return;
    KX::LuaVar own = GetTable();
    KX::LuaState* state = own.GetState();
    const bool ordering = group->GetState() == CustomerGroupState::Ordering;
    for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) {
        KX::SmartPtr<Customer> customer = link.Lock();
        if (!customer) continue;
        KX::LuaVar table = customer->GetTable();
        if (ordering) {
            // The name is read from the script's workCharacter once and then kept, so later orders
            // use the first name found.
            if (m_WorkCharacterName.IsEmpty() && !own.Get("workCharacter").IsNil())
                m_WorkCharacterName = own.Get("workCharacter").AsString();
            if (!m_WorkCharacterName.IsEmpty())
                table["workCharacter"] = KX::LuaVar::FromString(state, m_WorkCharacterName);
            customer->SetClickable(true);
            table["doHighlight"] = KX::LuaVar::FromBool(state, true);
            // With the table's work position, a worker sent to a clicked patient goes to the same
            // spot as one sent to the table.
            customer->SetWorkPos(GetWorkPos());
            own["additionalHighlight"] = table;
        } else {
            customer->SetClickable(false);
            table["doHighlight"] = KX::LuaVar::FromBool(state, false);
            // Storing nil removes the field, so the table no longer refers to a patient once the
            // ordering is over.
            own["additionalHighlight"] = KX::LuaVar(state);
        }
    }
}

// --- Lua ---

namespace {

// A state name from a script; -1 for anything else.
int32_t StateFromLua(const KX::LuaVar& value) { return value.IsString() ? value.ToOption(TableState::kNames) : -1; }

}  // namespace

// Most entries reach the fields directly, so assigning them has no side effects; plateState is the
// exception, as it runs the whole change of state.
void Table::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = Table;
    KX::LuaClassBinder<Table> bind(state, KX::DefineLuaClass<Object>(state, "Table", "Object"));
    bind.Member("cleanPosition", &T::m_CleanPosition)
        .Member("entertainPosition", &T::m_EntertainPosition)
        .Member("sparklePosition", &T::m_SparklePosition)
        .Member("corraPos", &T::m_CorraPos)
        .Property(
            "plateState", [](T* t) { return TableState::NameOf(t->m_TableState); },
            [](T* t, const KX::LuaVar& value) {
                // A name that is not a table state gives -1 and is ignored, leaving plates,
                // overhead and state untouched.
                const int32_t state = StateFromLua(value);
                if (state >= 0) t->SetTableState(state);
            })
        .Getter("isOccupied", [](T* t) { return t->GetCustomerGroup() != nullptr; })
        .Getter("numChairs", [](T* t) { return t->m_Chairs.Count(); })
        .Getter("group",
                [state](T* t) {
                    CustomerGroup* group = t->GetCustomerGroup();
                    return group ? group->GetTable() : KX::LuaVar(state);
                })
        .Member("place", &T::m_Place)
        .Member("skipThink", &T::m_SkipThink)
        .Member("autoClean", &T::m_AutoClean)
        .Member("noPlates", &T::m_NoPlates)
        .Member("highlightCustomers", &T::m_HighlightCustomers)
        .Member("hasCustomOrder", &T::m_HasCustomOrder)
        .Member("minGroupSize", &T::m_MinGroupSize)
        .Member("onPlaceAnimationID", &T::m_OnPlaceAnimationId)
        .Member("onLeaveAnimationID", &T::m_OnLeaveAnimationId)
        .Member("onLeaveWithTableAnimationID", &T::m_OnLeaveWithTableAnimationId)
        .Member("onUseTableName", &T::m_OnUseTableName)
        .Member("onLeaveTableName", &T::m_OnLeaveTableName)
        .Member("testTableName", &T::m_TestTableName)
        .Member("animatedObject", &T::m_AnimatedObject)
        .Member("customOrderProducts", &T::m_CustomOrderProducts)
        .Member("otherObjectClick", &T::m_OtherObjectClick)
        .Member("timerObject", &T::m_TimerObject)
        .Setter("cleanDirection",
                [](T* t, const KX::LuaVar& value) {
                    // A value that names no direction comes back negative, and the earlier
                    // direction is kept.
                    const int32_t direction = Chair::DirectionFromLua(value);
                    if (direction >= 0) t->m_CleanDirection = direction;
                })
        .Setter("cleanAnimation", [](T* t, const KX::utf8string& name) { t->m_CleanAnimation = name; })
        .Method("cpp_onLevelInitialized", [](T* t) { t->OnLevelInitialized(); })
        .Method("allowWork",
                [](T* t, const KX::LuaVar& value) {
                    // Stays null when the script passes something that is not a character, and the
                    // base class is then asked with nil.
                    Character* character = nullptr;
                    value.TryToObject(character);
                    return t->AllowsWork(character);
                })
        .Method("getChair",
                [state](T* t, const KX::LuaVar& which) {
                    Chair* chair = nullptr;
                    Customer* customer = nullptr;
                    // Scripts count chairs from 1, so 2 becomes index 1 and finds "T_chair2". Nil
                    // asks for the first chair, a patient for the chair it occupies, and anything
                    // else gives nil.
                    if (which.IsNil())
                        chair = t->GetChair(0);
                    else if (which.IsNumber())
                        chair = t->GetChair(static_cast<int32_t>(which.ToNumber()) - 1);
                    else if (which.TryToObject(customer) && customer)
                        chair = t->GetChairOf(customer);
                    return chair ? chair->GetTable() : KX::LuaVar(state);
                })
        .Method("standUpCustomers", [](T* t) { t->StandUpCustomers(); })
        .Method("doCoinAnimation", [](T* t, const KX::LuaVar& parameters) { t->DoCoinAnimation(parameters); });
}
