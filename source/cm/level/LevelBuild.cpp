// Building a level from its description: the create operations of each
// part, one object with its upgrade variants (Add), the linking of the
// objects of one description into child chains by uid, and the order in
// which a level controller builds it all.

#include <map>
#include <set>

#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/level/TriggerSystem.h"
#include "source/cm/level/View.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/Grid.h"

namespace {

const int kChoiceAppearanceWeight = 1024;

// A node of class T made by the application's object factory from a
// description; empty without a factory or for another class.
template <class T>
KX::SmartPtr<T> CreateNode(const KX::LuaVar& description) {
    KX::Application* app = GetApp();
    if (!app || !app->GetObjectFactory()) return nullptr;
    return KX::SmartPtrCast<T>(app->GetObjectFactory()->CreateObjectFromDescription(description));
}

// Whatever is not a string, nil included, gives the empty string, so a missing field needs no test
// of its own at the call.
KX::utf8string StringOrEmpty(const KX::LuaVar& value) { return value.IsString() ? value.ToString() : KX::utf8string(); }

// A description without an "upgradeChoice" arrives here as the empty string and so counts as the
// default variant.
bool IsDefaultVariant(const KX::utf8string& choice) { return choice.IsEmpty() || choice == "default"; }

// A uid as the chains read it: coerced to a number and truncated.
int UidOf(const KX::LuaVar& value, int absent) { return value.IsNil() ? absent : KX::TruncateToInt(value.AsNumber()); }

// What Add decided about a description's "object": whether it is built, and
// the player's upgrade record that was consulted on the way.
struct Variant {
    // Stays false on the early returns of ChooseVariant; Add then falls back on the description
    // itself.
    bool chosen = false;
    // Set once the object has passed the class and visibility tests. Add needs it for the upgrade
    // status even when no record was found.
    KX::utf8string group;
    // The profile's record of the group, when it was consulted.
    bool consulted = false;
    // Holds the player's selection only while consulted is true; Add tests that flag before
    // reading it.
    LevelHost::UpgradeChoice record;
};

}  // namespace

// ---------------------------------------------------------------------------
// Layers, areas, grid, view, blink, tasks

void Level::RemoveLayers() {
    // An entry can be null, because CreateLayers stores the result of CreateLayer before testing
    // it.
    for (KX::SmartPtr<LevelLayer>& layer : m_Layers) {
        if (layer) layer->SetObsolete(true);
    }
    m_Layers.Clear();
    // These fields share the layers of m_Layers. Left set, they would keep obsolete layers
    // referenced and let later GUI nodes be added to them.
    for (KX::SmartPtr<LevelLayer>* field : {&m_GameLayer, &m_GroundLayer, &m_Layer3, &m_Layer2, &m_Layer6, &m_Layer5,
                                            &m_SystemLayer, &m_Layer7, &m_TopLayer, &m_Layer9}) {
        *field = nullptr;
    }
    m_FloaterLayer = nullptr;
}

void Level::CreateLayers(int count) {
    // This also clears the named layer fields, so they stay null until they are assigned again, as
    // BuildLayersInOrder does.
    RemoveLayers();
    for (int i = 0; i < count; ++i) {
        KX::SmartPtr<LevelLayer> layer = CreateLayer(i);
        // A null layer is stored too, which keeps the position in m_Layers equal to the layer's
        // index.
        m_Layers.PushBack(layer);
        if (!layer) continue;
        layer->SetTag(i);
        AddChildShared(layer);
    }
}

KX::SmartPtr<LevelLayer> Level::CreateLayer(int index) {
    // Index 10 must agree with BuildLayersInOrder, which casts that same layer to FloaterLayer.
    if (index == 10) return KX::SmartPtr<LevelLayer>(new FloaterLayer());
    return KX::SmartPtr<LevelLayer>(new LevelLayer());
}

void Level::RemoveAreas() {
    for (KX::SmartPtr<Area>& area : m_Areas) {
        if (area) area->SetObsolete(true);
    }
    m_Areas.Clear();
}

// Adds to the areas already there; a caller that wants to replace them has to call RemoveAreas
// first.
void Level::CreateAreas(const KX::LuaVar& description) {
    if (!description.IsTable()) return;
    for (KX::LuaTableIterator it(description), end; it != end; it.Next()) CreateArea(it.Value());
}

KX::SmartPtr<Area> Level::CreateArea(const KX::LuaVar& description) {
    KX::SmartPtr<Area> area = CreateNode<Area>(description);
    if (area) m_Areas.PushBack(area);
    return area;
}

void Level::RemoveGrid() {
    if (!m_Grid) return;
    m_Grid->SetObsolete(true);
    m_Grid = nullptr;
}

KX::SmartPtr<Grid> Level::CreateGrid(const KX::LuaVar& description) {
    // The old grid goes before the new one is made, so a description that yields no grid leaves
    // the level without one.
    RemoveGrid();
    m_Grid = CreateNode<Grid>(description);
    if (!m_Grid) return nullptr;
    // The grid knows its level before it is attached, so AttachGrid works on a grid that is
    // already bound.
    m_Grid->SetLevel(this);
    AttachGrid();
    return m_Grid;
}

KX::SmartPtr<View> Level::CreateView() {
    m_View = new View();
    m_View->SetLevel(this);
    return m_View;
}

std::shared_ptr<KX::ModifierBlink> Level::CreateBlinkModifier() {
    // Cancelled while the field still points to it; after the assignment below the level could no
    // longer reach the old modifier.
    if (m_BlinkModifier) KX::AnimTree::CancelModifier(m_BlinkModifier);
    m_BlinkModifier = std::make_shared<KX::ModifierBlink>(0.0f, 0.7f, 300, 300, 0, 0, -1, false, KX::Easing());
    return m_BlinkModifier;
}

KX::SmartPtr<TaskSystem> Level::CreateTaskSystem() {
    m_TaskSystem = new TaskSystem();
    // Scripts reach the task system through this global, so it is set again whenever the object is
    // replaced.
    SetGlobalObject("taskSystem", m_TaskSystem.Get());
    return m_TaskSystem;
}

// ---------------------------------------------------------------------------
// Event, triggers, menu bar and GUI

void Level::CreateEvent(const KX::LuaVar& description, bool callInitialized) {
    KX::Application* app = GetApp();
    // Cleared first, so that without a factory, or with an object of another class, the level does
    // not keep its former event.
    m_Event = nullptr;
    if (app && app->GetObjectFactory())
        m_Event =
            std::dynamic_pointer_cast<Event>(app->GetObjectFactory()->CreateSharedObjectFromDescription(description));
    // Published before onInitialized runs, so the hook already finds the new event under the
    // global name. On failure the global is given null instead of the old event.
    SetGlobalObject("event", m_Event.get());
    if (m_Event && callInitialized) {
        KX::LuaVar table = m_Event->GetTable();
        table.Get("onInitialized").Call(table);
    }
}

KX::SmartPtr<TriggerSystem> Level::CreateTriggerSystem(const KX::LuaVar& description) {
    m_TriggerSystem = CreateNode<TriggerSystem>(description);
    if (!m_TriggerSystem) return nullptr;
    // The level is set before the triggers are read, and the system is attached only once both are
    // done.
    m_TriggerSystem->SetLevel(this);
    m_TriggerSystem->ReadTriggers();
    AttachTriggerSystem();
    return m_TriggerSystem;
}

void Level::CreateMenuBar(const KX::LuaVar& description) {
    if (m_MenuBar) m_MenuBar->SetObsolete(true);
    m_MenuBar = CreateNode<KX::Sprite>(description);
    if (!m_MenuBar) return;
    // The bar joins a layer only if layer 6 is already assigned, so BuildLayersInOrder has to run
    // before this.
    if (m_Layer6) m_Layer6->AddChild(m_MenuBar.Get());
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->ConnectChildCommands(m_MenuBar.Get());
}

void Level::CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription) {
    // Both old parts are retired up front: a call replaces the pair, even if one of the new
    // descriptions yields nothing.
    if (m_GuiHud) m_GuiHud->SetObsolete(true);
    if (m_GuiBar) m_GuiBar->SetObsolete(true);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    m_GuiHud = CreateNode<KX::Sprite>(hudDescription);
    if (m_GuiHud) {
        if (m_Layer3) m_Layer3->AddChild(m_GuiHud.Get());
        if (scene) scene->ConnectChildCommands(m_GuiHud.Get());
    }
    m_GuiBar = CreateNode<KX::Sprite>(barDescription);
    if (m_GuiBar) {
        m_GuiBar->SetTag(1);
        if (m_Layer3) m_Layer3->AddChild(m_GuiBar.Get());
        if (scene) scene->ConnectChildCommands(m_GuiBar.Get());
    }
}

// ---------------------------------------------------------------------------
// Objects

namespace {

// Whether the "object" of a named description is the variant to build: it
// must be a shown class description outside the "choice_" groups, and the
// default variant unless the player selected this one.
Variant ChooseVariant(const Level& level, const KX::LuaVar& object) {
    Variant variant;
    if (!object.IsTable() || !object.Get("class").IsString() || !level.ShouldShowObject(object)) return variant;
    variant.group = StringOrEmpty(object.Get("upgradeGroup"));
    // The group is already filled in here but chosen stays false, so Add never builds the "object"
    // of such a group.
    if (variant.group.StartsWith("choice_")) return variant;
    const KX::utf8string choice = StringOrEmpty(object.Get("upgradeChoice"));
    const bool isDefault = IsDefaultVariant(choice);
    // An empty group is never looked up. If the host has no record for the group, only the default
    // variant is chosen.
    variant.consulted = !variant.group.IsEmpty() && GetLevelHost().GetUpgradeChoice(variant.group, variant.record);
    if (!variant.consulted) {
        variant.chosen = isDefault;
        return variant;
    }
    const KX::utf8string& selection = variant.record.selection;
    // With the selection "gold", the variant "gold" is chosen, "silver" is not, and the default
    // one is chosen only if the record's ae flag is set. With an empty selection, both "" and
    // "default" count as the default variant.
    variant.chosen =
        (IsDefaultVariant(selection) && isDefault) || selection == choice || (isDefault && variant.record.ae);
    return variant;
}

}  // namespace

KX::SmartPtr<KX::Sprite> Level::Add(const KX::LuaVar& description) {
    // A script hook below may let go of the level.
    KX::SmartPtr<Level> self(this);
    KX::SmartPtr<KX::Sprite> node;
    KX::LuaVar used = description;
    Variant variant;
    const KX::LuaVar name = description.Get("name");
    if (name.IsString()) {
        KX::LuaVar object = description.Get("object");
        variant = ChooseVariant(*this, object);
        // Becomes nil when the variant is not chosen, and onObjectCreated receives that nil even
        // if the description itself still yields a node.
        used = variant.chosen ? object : description.MakeNil();
        if (variant.chosen) {
            const KX::LuaVar createItem = object.Get("createItem");
            // Only an explicit false stops here; a missing createItem lets the object be built.
            // The return also skips the fallback on the description's own class.
            if (createItem.IsBoolean() && !createItem.ToBoolean()) return nullptr;
            if (!variant.group.IsEmpty()) {
                // Written into the description's table before the node is created from it, so the
                // value is there when the factory reads the table.
                object["showBoughtEffect"] =
                    KX::LuaVar::FromNumber(object.GetState(), GetLevelHost().GetUpgradeStatus(variant.group));
            }
            node = CreateNode<KX::Sprite>(object);
            if (node) node->SetName(name.ToString());
        }
    }
    // Reached by unnamed descriptions, by variants not chosen and after a failed creation. SetName
    // is not called for a node made here.
    if (!node && description.Get("class").IsString()) node = CreateNode<KX::Sprite>(description);
    if (!node) return nullptr;

    auto* sprite = dynamic_cast<SpriteExt*>(node.Get());
    // Depends on the record, not on chosen, so a node built by the fallback above shows the
    // player's selection as well.
    if (variant.consulted && sprite) sprite->SetAppearance("choice", variant.record.selection, kChoiceAppearanceWeight);
    auto* object = dynamic_cast<Object*>(node.Get());
    // onCreate runs before the node is handed to AddNode and onLink after it, so only onLink can
    // count on the node's place in the level.
    if (object) object->GetTable().Get("onCreate").Call(object->GetTable());
    AddNode(node);
    if (object) object->GetTable().Get("onLink").Call(object->GetTable());
    KX::LuaVar table = GetTable();
    // Called last, when the node has been added and its own hooks have run.
    if (IsTrue(table.Get("onObjectCreated"))) table["onObjectCreated"].CallMethod({node->GetTable(), used});
    return node;
}

// Works in two passes: all descriptions are built first and linked afterwards, since a childUid
// may name an object that comes later in the table.
void Level::CreateObjects(const KX::LuaVar& descriptions) {
    if (!descriptions.IsTable()) return;
    // uid -> next uid of the chain, for descriptions whether built or not, so
    // that a chain steps over an object that was hidden.
    std::map<int, int> siblings;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> created;
    for (KX::LuaTableIterator it(descriptions), end; it != end; it.Next()) {
        const KX::LuaVar description = it.Value();
        KX::SmartPtr<KX::Sprite> node = Add(description);
        const KX::LuaVar object = description.Get("object");
        const KX::LuaVar uid = object.Get("__uid");
        const KX::LuaVar sibling = object.Get("siblingUid");
        // A sibling that is missing or not a number becomes -1, the end of a chain; 7.9 is cut to
        // 7.
        const int next = sibling.IsNumber() ? KX::TruncateToInt(sibling.ToNumber()) : -1;
        // emplace keeps the first entry when a uid occurs twice, and a description without a
        // numeric uid is filed under 0.
        if (next != -1) siblings.emplace(uid.IsNumber() ? KX::TruncateToInt(uid.ToNumber()) : 0, next);
        if (node) created.PushBack(node);
    }

    const auto findCreated = [&created](int uid) -> KX::Sprite* {
        for (const KX::SmartPtr<KX::Sprite>& node : created) {
            // The first node created with the uid wins. A node without "__uid" counts as 0, as in
            // the map above.
            if (UidOf(node->GetTable().Get("__uid"), 0) == uid) return node.Get();
        }
        return nullptr;
    };
    for (const KX::SmartPtr<KX::Sprite>& parent : created) {
        const KX::LuaVar childUid = parent->GetTable().Get("childUid");
        if (childUid.IsNil()) continue;
        // A uid met twice in one chain would walk it forever.
        std::set<int> visited;
        // Say childUid is 5, object 5 was hidden with sibling 7, and 7 was built without a
        // sibling. 5 is not found, the map leads on to 7, 7 is appended to the parent, and its
        // missing sibling gives -1, which ends the walk.
        for (int uid = UidOf(childUid, -1); uid != -1 && visited.insert(uid).second;) {
            if (KX::Sprite* child = findCreated(uid)) {
                uid = UidOf(child->GetTable().Get("siblingUid"), -1);
                // Refused (and logged) when the child is the parent or holds it.
                KX::GameNode::AppendChild(parent.Get(), child);
            } else {
                const auto skipped = siblings.find(uid);
                // A skipped object that was last in its chain has no entry, because -1 is not
                // stored; it ends the walk just like an unknown uid.
                if (skipped == siblings.end()) break;
                uid = skipped->second;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The steps a level controller builds with, in the order it calls them

void Level::BuildLayersInOrder() {
    // The layers have to be created before the setters below, which only hand out what
    // CreateLayers stored. Index and field do not always share a number: 4 is the system layer and
    // 8 the top layer.
    CreateTaskSystem();
    CreateBlinkModifier();
    CreateLayers(kLayerCount);
    SetGameLayer(GetLayer(0));
    SetGroundLayer(GetLayer(1));
    SetLayer3(GetLayer(3));
    SetLayer2(GetLayer(2));
    SetLayer6(GetLayer(6));
    SetLayer5(GetLayer(5));
    SetSystemLayer(GetLayer(4));
    SetLayer7(GetLayer(7));
    SetTopLayer(GetLayer(8));
    SetLayer9(GetLayer(9));
    // The cast gives null if layer 10 is of another class.
    SetFloaterLayer(dynamic_cast<FloaterLayer*>(GetLayer(10)));
}

void Level::BuildContent(const KX::LuaVar& description) {
    // The grid comes first, so the script hooks run by Add already find it in place; the areas
    // follow once the objects are built and linked.
    const KX::LuaVar grid = description.Get("grid");
    if (IsTrue(grid)) CreateGrid(grid);
    const KX::LuaVar objects = description.Get("objects");
    if (IsTrue(objects)) CreateObjects(objects);
    const KX::LuaVar areas = description.Get("areas");
    if (IsTrue(areas)) CreateAreas(areas);
}

void Level::BuildSceneGui() {
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) {
        const KX::LuaVar sceneTable = scene->GetTable();
        const KX::LuaVar hud = sceneTable.Get("guiHud");
        const KX::LuaVar bar = sceneTable.Get("guiBar");
        // One of the two is enough, as CreateGui handles each part on its own.
        if (IsTrue(hud) || IsTrue(bar)) CreateGui(hud, bar);
        const KX::LuaVar menuBar = sceneTable.Get("menuBar");
        if (IsTrue(menuBar)) CreateMenuBar(menuBar);
    }
    // The GUI is built and connected even when it is to be hidden; only its layers are switched
    // off, so this has to follow their creation.
    if (HidesGui()) {
        if (m_Layer3) m_Layer3->SetVisible(false);
        if (m_Layer2) m_Layer2->SetVisible(false);
    }
}

bool Level::HidesGui() const {
    const KX::LuaVar hideGui = GetTable().Get("hideGUI");
    // Only a boolean true in "hideGUI" hides the GUI of a gameplay level; other levels hide it
    // whatever the field says.
    return (hideGui.IsBoolean() && hideGui.ToBoolean()) || !m_IsGamePlayLevel;
}

void Level::BuildEvent() {
    const KX::LuaVar event = GetTable().Get("eventDesc");
    // Passes false, so the event's onInitialized does not run at this step.
    if (event.IsTable()) CreateEvent(event, false);
}

void Level::BuildTriggers() {
    const KX::LuaVar table = GetTable();
    const KX::LuaVar trigger = table.Get("trigger");
    const KX::LuaVar triggers = table.Get("triggers");
    // A single "trigger" description takes precedence; the "triggers" list is read only when there
    // is none.
    if (trigger.IsTable()) {
        CreateTriggerSystem(trigger);
    } else if (triggers.IsTable()) {
        // The bare list is wrapped into a class description that the factory can build from. The
        // new table is made on the list's own Lua state, so the list can be stored in it.
        KX::LuaVar wrapped = KX::LuaVar::NewTableOn(triggers.GetState());
        wrapped["class"] = KX::LuaVar::FromString(triggers.GetState(), "TriggerSystem");
        wrapped["triggers"] = triggers;
        CreateTriggerSystem(wrapped);
    }
}

void Level::FindHeroByName() {
    // A hero that is already set is kept. Otherwise the search needs the objects in the tree, so
    // it belongs after BuildContent.
    if (m_Hero) return;
    const KX::LuaVar heroId = GetTable().Get("heroId");
    const KX::utf8string heroName = heroId.IsString() ? heroId.ToString() : KX::utf8string("hero");
    SetHero(KX::SmartPtr<Character>(FindChild<Character>(heroName, true)));
}
