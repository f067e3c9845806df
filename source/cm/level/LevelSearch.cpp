// The level's searches of its nodes by name and class: children in sibling
// order, each before its own children; an obsolete node hides its whole
// subtree; the start node itself is never a candidate.

#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/NodeCollect.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/objects/Station.h"

// Finds level nodes by name, class, upgrade group or product fields and returns them as pointers,
// filled vectors or Lua values. The static finders and collectors take any start node and leave
// the walk to shared templates, which they give a class or a test. The member methods start that
// walk at m_GameLayer, and those that fill a caller's vector empty it first. The script versions
// gather into a local vector and turn it into Lua tables on the level's own state. Two lookups
// walk the layer's direct children themselves.
Character* Level::FindCharacterByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<Character>(start, name, recursive);
}
Object* Level::FindObjectByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<Object>(start, name, recursive);
}
QueueStation* Level::FindQueueStationByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<QueueStation>(start, name, recursive);
}
Station* Level::FindStationByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<Station>(start, name, recursive);
}
// Accepts a node of any class, so a caller that needs a certain class must cast the result, as
// GetSpriteExt does.
KX::GameNode* Level::FindNodeByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<KX::GameNode>(start, name, recursive);
}

// CollectAll is told the wanted class by the vector's element type alone, so changing that type
// changes what is gathered. The three collectors after this one work the same way.
int Level::CollectCharacters(KX::GameNode* start, KX::KXVector<Character*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int Level::CollectObjects(KX::GameNode* start, KX::KXVector<Object*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int Level::CollectSpriteExts(KX::GameNode* start, KX::KXVector<SpriteExt*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int Level::CollectQueueStations(KX::GameNode* start, KX::KXVector<QueueStation*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}

// The group is read from the sprite's Lua table, not from a C++ member, so a script can move a
// sprite to another group at run time. The upgrade code uses this to find the sprites meant by
// "self".
int Level::CollectUpgradeGroup(KX::GameNode* start, KX::KXVector<SpriteExt*>& out, const KX::utf8string& group,
                               bool recursive) {
    return Collect(start, out, recursive, [&group](SpriteExt* sprite) {
        return sprite->GetTable().Get("upgradeGroup").EqualsString(group.c_str());
    });
}

// The vector is emptied first, so a caller may reuse one between searches without mixing results.
int Level::GetCharacters(KX::KXVector<Character*>& out, bool recursive) const {
    out.Clear();
    return CollectCharacters(m_GameLayer.Get(), out, recursive);
}
int Level::GetObjects(KX::KXVector<Object*>& out, bool recursive) const {
    out.Clear();
    return CollectObjects(m_GameLayer.Get(), out, recursive);
}
int Level::GetUpgradeGroupSprites(KX::KXVector<SpriteExt*>& out, const KX::utf8string& group, bool recursive) const {
    out.Clear();
    return CollectUpgradeGroup(m_GameLayer.Get(), out, group, recursive);
}

// Group and place must both match. Several objects may share a place, and they all go into the
// vector.
int Level::CollectObjectsByProductPlace(KX::KXVector<Object*>& out, const KX::utf8string& group, int place,
                                        bool deep) const {
    out.Clear();
    return Collect(m_GameLayer.Get(), out, deep, [&group, place](Object* object) {
        return object->GetProductGroup() == group && object->GetProductPlace() == place;
    });
}

// Gathers the matches and returns the first in search order, or null when there is none. If two
// objects carry the same group and choice, the later one is passed over silently.
Object* Level::FindObjectByProductChoice(const KX::utf8string& group, int choice, bool deep) const {
    KX::KXVector<Object*> found;
    Collect(m_GameLayer.Get(), found, deep, [&group, choice](Object* object) {
        return object->GetProductGroup() == group && object->GetProductChoice() == choice;
    });
    return found.Count() > 0 ? found[0] : nullptr;
}

KX::LuaVar Level::LuaGetCharacters() {
    KX::KXVector<Character*> nodes;
    GetCharacters(nodes, true);
    return LuaTablesOf(GetTable().GetState(), nodes);
}
KX::LuaVar Level::LuaGetObjects() {
    KX::KXVector<Object*> nodes;
    GetObjects(nodes, true);
    return LuaTablesOf(GetTable().GetState(), nodes);
}
// There is no member getter for this class, so the collector is called directly; the vector is new
// and needs no clearing.
KX::LuaVar Level::LuaGetSpriteExts() {
    KX::KXVector<SpriteExt*> nodes;
    CollectSpriteExts(m_GameLayer.Get(), nodes, true);
    return LuaTablesOf(GetTable().GetState(), nodes);
}

// --- the named accessors over the game layer ---

Object* Level::GetObject(const KX::utf8string& name) const { return FindObjectByName(m_GameLayer.Get(), name, true); }

// The name is matched first and the class tested afterwards. If the first node with that name is
// not a SpriteExt the result is null, even when a SpriteExt of the same name comes later.
SpriteExt* Level::GetSpriteExt(const KX::utf8string& name) const {
    return dynamic_cast<SpriteExt*>(FindNodeByName(m_GameLayer.Get(), name, true));
}

Character* Level::GetCharacter(const KX::utf8string& name) const {
    return FindCharacterByName(m_GameLayer.Get(), name, true);
}

// Looks at the game layer's direct children alone, unlike GetObject and GetCharacter, which search
// the whole tree. A station nested below another node is not found; GetQueueStation has the same
// limit.
Station* Level::GetStation(const KX::utf8string& name) const {
    return FindStationByName(m_GameLayer.Get(), name, false);
}

QueueStation* Level::GetQueueStation(const KX::utf8string& name) const {
    return FindQueueStationByName(m_GameLayer.Get(), name, false);
}

// Goes from a queue position back to the station that owns it by asking the queue of each direct
// child of the layer. Returns null for a null position, a missing layer or a position that no
// queue contains.
QueueStation* Level::FindQueueStationHolding(QueuePosition* position) const {
    if (!position || !m_GameLayer) return nullptr;
    for (KX::GameNode::ChildIterator child(m_GameLayer.Get()); child; ++child) {
        auto* station = dynamic_cast<QueueStation*>(*child);
        // Children of other classes and stations without a queue both end up as a null queue and
        // are passed over.
        Queue* queue = station ? station->GetQueue() : nullptr;
        if (queue && queue->Contains(position)) return station;
    }
    return nullptr;
}

KX::LuaVar Level::GetChildNamesOfClass(const KX::utf8string& className) const {
    KX::LuaState* state = GetTable().GetState();
    KX::LuaVar names(state);
    const KX::LuaVar wanted = KX::LuaVar::FromString(state, className);
    int index = 1;
    for (KX::GameNode::ChildIterator child(m_GameLayer.Get()); child; ++child) {
        // The className field is compared for equality, so a node whose script class derives from
        // the wanted one but carries its own className is not listed.
        if (child->GetTable().Get("className") != wanted) continue;
        // The table is made at the first match. With no match the result is nil, not an empty
        // table, so a script must test it before iterating.
        if (names.IsNil()) names = KX::LuaVar::NewTableOn(state);
        names[index++] = KX::LuaVar::FromString(state, child->GetName());
    }
    return names;
}
