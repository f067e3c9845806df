// Object setup from the level description, and product choices.

#include <string>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/cm/objects/ObjectController.h"

namespace {

// The hooks a description may give an object, in the order they are copied.
const char* const kHookNames[] = {"onMouseDown",  "onMouseUp",   "onMouseEnter", "onMouseLeave",
                                  "onMouseOver",  "onMouseOut",  "onClick",      "onDragStart",
                                  "onDragUpdate", "onDragEnd",   "onWorkStart",  "onWorkUpdate",
                                  "onWorkFinish", "onWorkClick", "onTaskStart",  "onTaskFinish"};

// Where the player stands, as the saved choices are keyed.
struct PlayerPlace {
    // Read once when the helper is built, so the answers within one call all describe the same
    // moment.
    LevelHost::Place at = GetLevelHost().GetPlace();

    // Without episodes the index is 0, which callers handle as being outside a shift level:
    // choices are then keyed by room name.
    int LevelIndex() const { return at.hasEpisodes ? at.levelInShift : 0; }
    const KX::utf8string& RoomName() const { return at.roomName; }
    // Callers test for values above 0, so -1 and 0 both mean that there is no numbered room.
    int Room() const { return at.hasEpisodes ? at.room : -1; }
    // The saved choice under the key as a number; 0 when there is none.
    int SavedChoice(const KX::utf8string& key) const {
        return at.hasProfile ? KX::StringToInt(GetLevelHost().GetUpgradeSelection(key)) : 0;
    }
    // Owned, or owned and seen.
    bool OwnsChoice(const KX::utf8string& key) const {
        return at.hasProfile && GetLevelHost().GetUpgradeStatus(key) >= 2;
    }
};

// Room "room3", group "table" and place 2 give "choices_room3_table_2". Saved choices are found by
// this text, so a change of format loses them.
KX::utf8string ChoiceKey(const KX::utf8string& room, const KX::utf8string& group, int place) {
    return KX::utf8string("choices_") + room + "_" + group + "_" + KX::utf8string(std::to_string(place));
}

// Gives an empty value without a level or level table, so callers test for a table before they
// index it.
KX::LuaVar LevelProductEffects() {
    Level* level = GetCurrentLevel();
    const KX::LuaVar table = level ? level->GetTable() : KX::LuaVar();
    return table.IsTable() ? table.Get("productEffects") : KX::LuaVar();
}

}  // namespace

// The base setup runs first because it copies the description in, and product group, place and
// part have to be known before a choice is applied. The idle timer comes last, since product
// effects may change the values its limits are calculated from.
void Object::Setup(const KX::LuaVar& description) {
    SpriteExt::Setup(description);
    if (!description.IsTable()) {
        ResetIdleAnimTimer();
        return;
    }
    KX::LuaVar table = GetTable();
    for (const char* hook : kHookNames) table.CopyFunctionField(description, KX::utf8string(hook));

    const KX::LuaVar workPos = description.Get("workPos");
    if (workPos.IsTable()) {
        workPos.ToPoint(m_WorkPos);
    } else if (m_WorkPos.x == 0.0f && m_WorkPos.y == 0.0f) {
        // A work position of exactly (0, 0) counts as unset and becomes the object's world
        // position; one set before is kept.
        m_WorkPos = KX::Pointf(GetWorldX(), GetWorldY());
    }

    const KX::LuaVar clickable = description.Get("clickable");
    if (clickable.IsBoolean()) GetController()->SetClickable(clickable.ToBoolean());

    // The property setter has already read the list while the description was
    // copied in; reading it again replaces it, so no cell is counted twice.
    const KX::LuaVar obstructs = description.Get("obstructs");
    if (obstructs.IsTable()) {
        KX::KXVector<GridPoint> points;
        for (KX::LuaTableIterator it(obstructs), end; it != end; it.Next()) points.PushBack(GridPoint(it.Value()));
        SetObstructPoints(points);
    }

    SetupProductChoiceEffects(description);
    // Keeps a copy of the first description for SetProductChoice, which passes it to "init". As
    // the copy is made after the choice above, that first choice does not call "init".
    if (!m_ProductGroup.IsEmpty() && !m_Description.IsTable()) {
        m_Description = KX::LuaVar::NewTableOn(description.GetState());
        m_Description.Assign(description, 1, false, false);
    }
    ResetIdleAnimTimer();
}

void Object::SetupProductChoiceEffects(const KX::LuaVar& description) {
    const PlayerPlace place;
    const int levelIndex = place.LevelIndex();
    if (m_ProductGroup.IsEmpty()) {
        const KX::LuaVar special = description.IsTable() ? description.Get("specialProductEffectGroup") : KX::LuaVar();
        // An empty string is true in Lua, so it has to be ruled out separately.
        if (IsTrue(special) && !(special.IsString() && special.ToString().IsEmpty())) {
            const KX::LuaVar effects = LevelProductEffects();
            if (effects.IsTable()) ApplyProductEffect(effects.Get(special.ToString()));
        }
        return;
    }
    if (levelIndex <= 0) {
        // Outside a shift level an owned choice wins, then a number in the description, which is
        // left as it is. With neither, the place serves as the choice: place 3 shows choice 3.
        const KX::utf8string key = GetUpgradeChoiceKey();
        if (place.OwnsChoice(key)) {
            SetProductChoice(place.SavedChoice(key));
        } else if (!(description.IsTable() && description.Get("productChoice").IsNumber())) {
            SetProductChoice(m_ProductPlace);
        }
        return;
    }
    const int room = place.Room();
    if (room > 0) {
        // With nothing saved this passes 0, which SetProductChoice ignores, so the object keeps
        // its look.
        SetProductChoice(place.SavedChoice(
            ChoiceKey(KX::utf8string("room") + KX::utf8string(std::to_string(room)), m_ProductGroup, m_ProductPlace)));
    }
}

KX::utf8string Object::GetUpgradeChoiceKey() {
    const PlayerPlace place;
    const KX::utf8string room = place.LevelIndex() > 0
                                    ? KX::utf8string("room") + KX::utf8string(std::to_string(place.Room()))
                                    : place.RoomName();
    return ChoiceKey(room, m_ProductGroup, m_ProductPlace);
}

void Object::SetProductChoice(int32_t choice) {
    if (choice <= 0 || !GetCurrentLevel()) return;
    m_ProductChoice = choice;
    const KX::LuaVar effects = LevelProductEffects();
    const KX::LuaVar defaults = effects.IsTable() ? effects.Get("default") : KX::LuaVar();

    const PlayerPlace place;
    int room = place.Room();
    if (room < 1) room = place.at.clampedEpisode;
    // Each step down to the image checks for a table, so a gap at any level ends in an empty value
    // and the object is hidden below.
    const KX::LuaVar groups = ::GetProductGroup(room);
    const KX::LuaVar group = groups.IsTable() ? groups.Get(m_ProductGroup) : KX::LuaVar();
    const KX::LuaVar entry = group.IsTable() ? group.Get(choice) : KX::LuaVar();
    const KX::LuaVar images = entry.IsTable() ? entry.Get("images") : KX::LuaVar();
    const KX::LuaVar image = images.IsTable() ? images.Get(m_ProductPart) : KX::LuaVar();

    KX::LuaVar table = GetTable();
    if (image.IsString()) {
        const KX::LuaVar initialVisible = table.Get("initialVisible");
        // An object whose "initialVisible" is false is not shown by a choice.
        if (!(initialVisible.IsBoolean() && !initialVisible.ToBoolean())) SetVisible(true);
        table["dontUseInLevel"] = false;
        SetBaseAnimation(image.ToString());
        if (m_Description.IsTable()) {
            // "init" receives the stored description again, so the new image has to be in it first
            // or the old one would be set up.
            m_Description["baseAnimation"] = image;
            const KX::LuaVar init = table.Get("init");
            if (init.IsCallable()) init.Call(table, m_Description);
        }
        // Applied from general to special: defaults, effects of the choice, then the set for this
        // part. A later value replaces an earlier one of the same name.
        ApplyProductEffect(defaults);
        const KX::LuaVar choiceEffects = entry.Get("effects");
        if (IsTrue(choiceEffects)) ApplyProductEffect(choiceEffects);
        const KX::LuaVar sets = entry.Get("set");
        const KX::LuaVar set = sets.IsTable() ? sets.Get(m_ProductPart) : KX::LuaVar();
        if (IsTrue(set)) ApplyPropertySet(set);
    } else {
        SetVisible(false);
        table["dontUseInLevel"] = true;
    }
    ObjectButton* button = nullptr;
    // Fitted last, when image and properties are final.
    if (table.Get("objectButton").TryToObject(button) && button) button->FitToObject(this);
}

void Object::ApplyProductEffect(const KX::LuaVar& entry) {
    if (!entry.IsTable()) return;
    // An array holds one set per part, so part 2 takes the second element; any other table applies
    // to every part.
    ApplyPropertySet(entry.IsArray() ? entry.Get(m_ProductPart) : entry);
}

void Object::ApplyPropertySet(const KX::LuaVar& properties) {
    if (!properties.IsTable()) return;
    KX::LuaVar table = GetTable();
    // Lua gives no fixed order for named keys, so properties in one set must not rely on each
    // other's order.
    for (KX::LuaTableIterator it(properties), end; it != end; it.Next()) table[it.Key().AsString()] = it.Value();
}
