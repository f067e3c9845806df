#include "source/cm/Level.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "source/cm/Area.h"
#include "source/cm/Character.h"
#include "source/cm/Event.h"
#include "source/cm/FloaterLayer.h"
#include "source/cm/Grid.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/Object.h"
#include "source/cm/QueueStation.h"
#include "source/cm/LuaTruth.h"
#include "source/cm/TaskSystem.h"
#include "source/cm/TriggerSystem.h"
#include "source/cm/View.h"
#include "source/game/Hints.h"
#include "source/game/MazApp.h"

namespace {

// The process's current level; it holds one reference of its own.
KX::SmartPtr<Level> g_CurrentLevel;

KX::LuaState* AppLuaState() {
    KX::Application* app = GetApp();
    return app ? app->GetLuaState().get() : nullptr;
}

// A group in the active scene's animation tree; a group of its own when no
// scene is active, so that level animations always have a parent.
std::shared_ptr<KX::ModifierGroup> NewSceneGroup(const KX::utf8string& name) {
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(name);
    return group ? group : std::make_shared<KX::ModifierGroup>(name);
}

// A node of class T made by the application's object factory from a
// description; empty without a factory or for another class.
template <class T>
KX::SmartPtr<T> CreateNode(const KX::LuaVar& description) {
    KX::Application* app = GetApp();
    if (!app || !app->GetObjectFactory()) return nullptr;
    return KX::SmartPtrCast<T>(app->GetObjectFactory()->CreateObjectFromDescription(description));
}

void SetGlobal(const char* name, const KX::LuaVar& value) {
    if (KX::LuaState* state = AppLuaState()) state->GetGlobals()[name] = value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The current level

Level* GetCurrentLevel() { return g_CurrentLevel.Get(); }

std::shared_ptr<KX::ModifierGroup> GetLevelAnimationRoot() {
    if (Level* level = GetCurrentLevel()) return level->GetAnimationRoot();
    KX_LOG_WARNING("Level missing! Returning detached animation root!");
    return NewSceneGroup(KX::utf8string());
}

TaskSystem* GetLevelTaskSystem() {
    Level* level = GetCurrentLevel();
    return level ? level->GetTaskSystem() : nullptr;
}

Character* GetLevelHero() {
    Level* level = GetCurrentLevel();
    return level ? level->GetHero() : nullptr;
}

Grid* GetLevelGrid() {
    Level* level = GetCurrentLevel();
    return level ? level->GetGrid() : nullptr;
}

void ReleaseLevel(const KX::SmartPtr<Level>& holder) {
    if (!holder) return;
    KX::SmartPtr<Level> level = holder;
    level->Shutdown();
    level->SetObsolete(true);
    if (g_CurrentLevel == level) g_CurrentLevel = nullptr;
}

// ---------------------------------------------------------------------------
// Construction

Level::Level() : m_Music("GAME") {
    m_Score.SetBounds(0, DisplayCounter::kDefaultMax);
    BindLuaClass("Level");
    SetGlobal("level", GetTable());

    // The old level stops being current; whoever holds it keeps it.
    if (KX::SmartPtr<Level> previous = g_CurrentLevel) {
        previous->Shutdown();
        previous->SetObsolete(true);
        g_CurrentLevel = nullptr;
    }
    g_CurrentLevel = this;
    m_ClickedGroup = nullptr;
    m_AnimationRoot = NewSceneGroup(KX::utf8string(kAnimationRootName));
}

Level::~Level() {
    m_Layers.Clear();
    m_Areas.Clear();
    m_ShowObjectKeywords.Clear();
}

// ---------------------------------------------------------------------------
// Node and input listener

void Level::Reset() {
    KX::Sprite::Reset();
    KX::iInputListener::Reset();
}

void Level::Describe(KX::LuaVar& description) {
    KX::Sprite::Describe(description);
    KX::iInputListener::Describe(description);
}

void Level::ResetInputState() { KX::iInputListener::ResetInputState(); }

void Level::Tick(int elapsedMs) {
    // The level ticks these itself; neither is a child in the tree.
    if (m_TaskSystem && !m_TaskSystem->IsSuspended()) m_TaskSystem->Tick(elapsedMs);
    if (m_BlinkModifier) m_BlinkModifier->Tick(elapsedMs);
    if (!NeedsToAddLevelTime()) return;
    if (m_TimerActive) {
        KX::Application* app = GetApp();
        const auto* players = app ? app->GetPlayerManager().get() : nullptr;
        if (players && players->GetCurrentPlayer()) m_ElapsedTime += static_cast<float>(elapsedMs);
    }
    if (m_Event) m_Event->Tick(elapsedMs);
}

// ---------------------------------------------------------------------------
// Pause and clock

void Level::IncPaused() {
    ++m_PauseCount;
    SetSuspended(true);
    KX::Application* app = GetApp();
    if (app && app->GetSoundManager()) app->GetSoundManager()->PauseAllLoops(true);
    if (m_AnimationRoot) m_AnimationRoot->SetPaused(true);
}

void Level::DecPaused() {
    --m_PauseCount;
    if (m_PauseCount < 0) KX_LOG_INFO("The level's pause count fell to %d", m_PauseCount);
    const bool paused = m_PauseCount > 0;
    SetSuspended(paused);
    KX::Application* app = GetApp();
    if (app && app->GetSoundManager()) app->GetSoundManager()->PauseAllLoops(paused);
    if (m_AnimationRoot) m_AnimationRoot->SetPaused(paused);
}

KX::utf8string Level::GetDefaultSection() const {
    const KX::LuaVar section = GetTable().Get("resourceSection");
    if (section.IsBoolean()) return KX::utf8string(section.ToBoolean() ? "true" : "false");
    return section.IsString() || section.IsNumber() ? section.AsString() : KX::utf8string();
}

KX::utf8string Level::GetIconSection() const {
    const KX::utf8string section = GetDefaultSection();
    return section.IsEmpty() ? section : section + "_icons";
}

float Level::GetElapsedTimeFraction() const {
    return m_LevelDuration != 0 ? m_ElapsedTime / static_cast<float>(m_LevelDuration) : 1.0f;
}

// ---------------------------------------------------------------------------
// Layers

LevelLayer* Level::GetLayer(int index) const {
    return index >= 0 && index < m_Layers.Count() ? m_Layers[index].Get() : nullptr;
}

LevelLayer* Level::GetGameLayer() const { return m_GameLayer.Get(); }
LevelLayer* Level::GetGroundLayer() const { return m_GroundLayer.Get(); }
LevelLayer* Level::GetLayer2() const { return m_Layer2.Get(); }
LevelLayer* Level::GetLayer3() const { return m_Layer3.Get(); }
LevelLayer* Level::GetLayer5() const { return m_Layer5.Get(); }
LevelLayer* Level::GetLayer6() const { return m_Layer6.Get(); }
LevelLayer* Level::GetSystemLayer() const { return m_SystemLayer.Get(); }
LevelLayer* Level::GetLayer7() const { return m_Layer7.Get(); }
LevelLayer* Level::GetTopLayer() const { return m_TopLayer.Get(); }
LevelLayer* Level::GetLayer9() const { return m_Layer9.Get(); }
FloaterLayer* Level::GetFloaterLayer() const { return m_FloaterLayer.Get(); }
Grid* Level::GetGrid() const { return m_Grid.Get(); }
TaskSystem* Level::GetTaskSystem() const { return m_TaskSystem.Get(); }
TriggerSystem* Level::GetTriggerSystem() const { return m_TriggerSystem.Get(); }
View* Level::GetView() const { return m_View.Get(); }
Object* Level::GetMouseOverObject() const { return m_MouseOverObject.Get(); }
Object* Level::GetPressedObject() const { return m_PressedObject.Get(); }
Object* Level::GetSelectedObject() const { return m_SelectedObject.Get(); }

void Level::StoreLayer(KX::SmartPtr<LevelLayer>& field, LevelLayer* layer) { field = layer; }

void Level::RemoveLayers() {
    for (KX::SmartPtr<LevelLayer>& layer : m_Layers) {
        if (layer) layer->SetObsolete(true);
    }
    m_Layers.Clear();
    for (KX::SmartPtr<LevelLayer>* field : {&m_GameLayer, &m_GroundLayer, &m_Layer3, &m_Layer2, &m_Layer6,
                                            &m_Layer5, &m_SystemLayer, &m_Layer7, &m_TopLayer, &m_Layer9}) {
        *field = nullptr;
    }
    m_FloaterLayer = nullptr;
}

void Level::CreateLayers(int count) {
    RemoveLayers();
    for (int i = 0; i < count; ++i) {
        KX::SmartPtr<LevelLayer> layer = CreateLayer(i);
        m_Layers.PushBack(layer);
        if (!layer) continue;
        layer->SetTag(i);
        AddChildShared(layer);
    }
}

KX::SmartPtr<LevelLayer> Level::CreateLayer(int index) {
    if (index == 10) return KX::SmartPtr<LevelLayer>(new FloaterLayer());
    return KX::SmartPtr<LevelLayer>(new LevelLayer());
}

void Level::SetGameLayer(LevelLayer* layer) { StoreLayer(m_GameLayer, layer); }
void Level::SetGroundLayer(LevelLayer* layer) {
    StoreLayer(m_GroundLayer, layer);
    AttachGrid();
}
void Level::SetLayer3(LevelLayer* layer) { StoreLayer(m_Layer3, layer); }
void Level::SetLayer2(LevelLayer* layer) { StoreLayer(m_Layer2, layer); }
void Level::SetLayer6(LevelLayer* layer) { StoreLayer(m_Layer6, layer); }
void Level::SetLayer5(LevelLayer* layer) { StoreLayer(m_Layer5, layer); }
void Level::SetSystemLayer(LevelLayer* layer) {
    StoreLayer(m_SystemLayer, layer);
    AttachTriggerSystem();
}
void Level::SetLayer7(LevelLayer* layer) { StoreLayer(m_Layer7, layer); }
void Level::SetTopLayer(LevelLayer* layer) { StoreLayer(m_TopLayer, layer); }
void Level::SetLayer9(LevelLayer* layer) { StoreLayer(m_Layer9, layer); }
void Level::SetFloaterLayer(FloaterLayer* layer) { m_FloaterLayer = layer; }

void Level::AttachGrid() {
    if (m_Grid && m_GroundLayer) m_GroundLayer->AddChild(m_Grid.Get());
}

void Level::AttachTriggerSystem() {
    if (m_TriggerSystem && m_SystemLayer) m_SystemLayer->AddChild(m_TriggerSystem.Get());
}

// ---------------------------------------------------------------------------
// Building blocks

// What a level that stops being current does; the level controller adds its
// own steps.
void Level::Shutdown() {}

void Level::RemoveAreas() {
    for (KX::SmartPtr<Area>& area : m_Areas) {
        if (area) area->SetObsolete(true);
    }
    m_Areas.Clear();
}

void Level::CreateAreas(const KX::LuaVar& description) {
    if (!description.IsTable()) return;
    for (int i = 1; i <= description.GetLength(); ++i) CreateArea(description.Get(i));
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
    RemoveGrid();
    m_Grid = CreateNode<Grid>(description);
    if (!m_Grid) return nullptr;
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
    if (m_BlinkModifier) KX::AnimTree::CancelModifier(m_BlinkModifier);
    m_BlinkModifier = std::make_shared<KX::ModifierBlink>(0.0f, 0.7f, 300, 300, 0, 0, -1, false, KX::Easing());
    return m_BlinkModifier;
}

KX::SmartPtr<TaskSystem> Level::CreateTaskSystem() {
    m_TaskSystem = new TaskSystem();
    SetGlobal("taskSystem", m_TaskSystem->GetTable());
    return m_TaskSystem;
}

Character* Level::GetHero() { return m_Hero.Get(); }

void Level::CreateEvent(const KX::LuaVar& description, bool callInitialized) {
    KX::Application* app = GetApp();
    m_Event = nullptr;
    if (app && app->GetObjectFactory())
        m_Event = std::dynamic_pointer_cast<Event>(app->GetObjectFactory()->CreateSharedObjectFromDescription(description));
    SetGlobal("event", m_Event ? m_Event->GetTable() : KX::LuaVar(AppLuaState()));
    if (m_Event && callInitialized) {
        KX::LuaVar table = m_Event->GetTable();
        table.Get("onInitialized").Call(table);
    }
}

ChallengeManager* Level::GetChallengeManager() { return nullptr; }
BonusManager* Level::GetBonusManager() { return nullptr; }

KX::SmartPtr<TriggerSystem> Level::CreateTriggerSystem(const KX::LuaVar& description) {
    m_TriggerSystem = CreateNode<TriggerSystem>(description);
    if (m_TriggerSystem) AttachTriggerSystem();
    return m_TriggerSystem;
}

void Level::CreateMenuBar(const KX::LuaVar& description) {
    if (m_MenuBar) m_MenuBar->SetObsolete(true);
    m_MenuBar = CreateNode<KX::Sprite>(description);
    if (m_MenuBar && m_Layer6) m_Layer6->AddChild(m_MenuBar.Get());
}

void Level::CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription) {
    if (m_GuiHud) m_GuiHud->SetObsolete(true);
    if (m_GuiBar) m_GuiBar->SetObsolete(true);
    m_GuiHud = CreateNode<KX::Sprite>(hudDescription);
    if (m_GuiHud && m_Layer3) m_Layer3->AddChild(m_GuiHud.Get());
    m_GuiBar = CreateNode<KX::Sprite>(barDescription);
    if (m_GuiBar) {
        m_GuiBar->SetTag(1);
        if (m_Layer3) m_Layer3->AddChild(m_GuiBar.Get());
    }
}

bool Level::AllowsHints() { return true; }

void Level::CreateObjects(const KX::LuaVar& description) {
    if (!description.IsTable()) return;
    for (int i = 1; i <= description.GetLength(); ++i) Add(description.Get(i));
}

KX::SmartPtr<KX::Sprite> Level::Add(const KX::LuaVar& description) {
    if (!description.IsTable()) return nullptr;
    KX::SmartPtr<KX::Sprite> node;
    KX::LuaVar used = description;
    const KX::LuaVar name = description.Get("name");
    if (name.IsString()) {
        used = description.Get("object");
        if (used.IsTable() && used.Get("class").IsString()) {
            if (used.Get("createItem") == KX::LuaVar::FromBool(used.GetState(), false)) return nullptr;
            node = CreateNode<KX::Sprite>(used);
            if (node) node->SetName(name.ToString());
        }
    }
    if (!node && description.Get("class").IsString())
        node = CreateNode<KX::Sprite>(description);
    if (!node) return nullptr;

    Object* object = dynamic_cast<Object*>(node.Get());
    if (object) object->GetTable().Get("onCreate").Call(object->GetTable());
    AddNode(node);
    if (object) object->GetTable().Get("onLink").Call(object->GetTable());
    KX::LuaVar table = GetTable();
    if (IsTrue(table.Get("onObjectCreated"))) table["onObjectCreated"].CallMethod({node->GetTable(), used});
    return node;
}

KX::GameNode* Level::AddNode(const KX::SmartPtr<KX::GameNode>& node) {
    if (!m_GameLayer || !node) return node.Get();
    m_GameLayer->AddChildShared(node);
    if (SpriteExt* sprite = dynamic_cast<SpriteExt*>(node.Get())) sprite->UpdateShadowPosition();
    return node.Get();
}

// ---------------------------------------------------------------------------
// Queries answered by the level controller

bool Level::IsActiveQuery() { return true; }
bool Level::IsPlaying() { return m_StoryCounter <= 0; }
bool Level::NeedsToAddLevelTime() { return IsPlaying(); }

void Level::SetHero(const KX::SmartPtr<Character>& hero) {
    m_Hero = hero;
    SetGlobal("hero", hero ? hero->GetTable() : KX::LuaVar(AppLuaState()));
}

void Level::OnHeroWalked(float) {}
void Level::OnCharacterWalked(float, const KX::utf8string&) {}
bool Level::IsInputAllowed() { return !IsSuspended(); }
void Level::HandleClick(const KX::MouseMessageData&) {}
bool Level::IsShiftRunning() { return true; }

void Level::StartStory(bool, bool, bool) { m_StoryCounter = 1; }
void Level::EndStory(bool, bool) { m_StoryCounter = 0; }
void Level::EndStoryTaskStart(const KX::utf8string&, bool) {}
void Level::StartStoryTaskStart(const KX::utf8string&) {}
bool Level::OnMessageClick(const KX::utf8string&, const KX::utf8string&, Object*) { return false; }
void Level::SkipAnimations() {}
void Level::PlayStoryAnimation(KX::GameNode*, const KX::LuaVar&) {}
float Level::GetTimeFactor() { return 1.0f; }
float Level::GetActiveTimeFactor() { return GetTimeFactor(); }
bool Level::IsInStory() { return m_StoryCounter > 0; }
KX::utf8string Level::GetAnimationSound(const Animation&) { return KX::utf8string(); }
int Level::GetAnimationHoldDuration(const Animation&) { return 0; }
bool Level::ShouldPlayAnimationInStory(const Animation&) { return true; }
bool Level::IsBusy() { return true; }
bool Level::OnMouseDown(Object*) { return false; }
bool Level::OnMouseUp(Object*) { return false; }
bool Level::OnClick(Object*) { return false; }

bool Level::HandleTrigger(const KX::utf8string& name, const KX::LuaVar&) {
    if (name == "nextLevel" || name == "finalAnimEnd") {
        KX::Application* app = GetApp();
        KX::SceneManager* scenes = app ? app->GetSceneManager().get() : nullptr;
        if (scenes && scenes->GetActiveScene()) scenes->GetActiveScene()->HandleCommand(name, this);
    }
    return false;
}

void Level::UpdateMouseOver(const KX::Pointf&) {}
void Level::OnSelectionChanged() {}

// ---------------------------------------------------------------------------
// Lua

void Level::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Sprite>(state, "Level", "Sprite");
    RegisterLuaMethods(classTable);
}

void Level::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using L = Level;
    KX::LuaClassBinder<Level> bind(state, classTable);
    bind.Getter("gameLayer", [](L* l) -> KX::LuaObject* { return l->m_GameLayer.Get(); })
        .Getter("event", [](L* l) -> KX::LuaObject* { return l->m_Event.get(); })
        .Getter("isGamePlayLevel", [](L* l) { return l->m_IsGamePlayLevel; })
        .Getter("selectedObject", [](L* l) -> KX::LuaObject* { return l->m_SelectedObject.Get(); })
        .Getter("elapsedTime", [](L* l) { return l->m_ElapsedTime; })
        .Getter("levelDuration", [](L* l) { return l->m_LevelDuration; })
        .Getter("elapsedTimeFraction", [](L* l) { return l->GetElapsedTimeFraction(); })
        .Getter("music", [](L* l) { return l->m_Music; })
        .Getter("musicMood", [](L* l) { return l->m_MusicMood; })
        .Getter("quickFade", [](L* l) { return l->m_QuickFade; })
        .Getter("systemLayer", [](L* l) -> KX::LuaObject* { return l->m_SystemLayer.Get(); })
        .Getter("topLayer", [](L* l) -> KX::LuaObject* { return l->m_TopLayer.Get(); })
        .Getter("floaterLayer", [](L* l) -> KX::LuaObject* { return l->m_FloaterLayer.Get(); })
        .Getter("needsToAddLevelTime", [](L* l) { return l->NeedsToAddLevelTime(); })
        .Getter("isPlaying", [](L* l) { return l->IsPlaying(); })
        .Getter("defaultSection", [](L* l) { return l->GetDefaultSection(); })
        .Getter("iconSection", [](L* l) { return l->GetIconSection(); })
        .Getter("mouseOverObject", [](L* l) -> KX::LuaObject* { return l->m_MouseOverObject.Get(); })
        .Getter("triggerSystem", [](L* l) -> KX::LuaObject* { return l->m_TriggerSystem.Get(); })
        .Getter("isPaused", [](L* l) { return l->IsSuspended(); });
    bind.Setter("timerActive", [](L* l, bool active) { l->SetTimerActive(active); })
        .Setter("allowSkipButton", [](L* l, bool allow) { l->m_AllowSkipButton = allow; })
        .Setter("isGamePlayLevel", [](L* l, bool gameplay) { l->m_IsGamePlayLevel = gameplay; })
        .Setter("music", [](L* l, const KX::utf8string& music) { l->m_Music = music; })
        .Setter("quickFade", [](L* l, bool quick) { l->m_QuickFade = quick; })
        .Setter("gridPathTuringPenalty", [](L* l, int penalty) { l->m_GridPathTurnPenalty = penalty; });
    bind.Method("incPaused", [](L* l) { l->IncPaused(); })
        .Method("decPaused", [](L* l) { l->DecPaused(); })
        .Method("onMouseDown", [](L* l, Object* object) { return l->OnMouseDown(object); })
        .Method("onMouseUp", [](L* l, Object* object) { return l->OnMouseUp(object); })
        .Method("onClick", [](L* l, Object* object) { return l->OnClick(object); })
        .Method("handleTrigger",
                [](L* l, const KX::utf8string& name, const KX::LuaVar& parameters) {
                    return l->HandleTrigger(name, parameters);
                })
        .Method("addShowObjectKeyword",
                [](L* l, const KX::utf8string& keyword, int index) { l->AddShowObjectKeyword(keyword, index); })
        .Method("getObject", [](L* l, const KX::utf8string& name) -> KX::LuaObject* { return l->GetObject(name); })
        .Method("getStation", [](L* l, const KX::utf8string& name) -> KX::LuaObject* { return l->GetStation(name); })
        .Method("getSpriteExt",
                [](L* l, const KX::utf8string& name) -> KX::LuaObject* { return l->GetSpriteExt(name); })
        .Method("getCharacter",
                [](L* l, const KX::utf8string& name) -> KX::LuaObject* { return l->GetCharacter(name); })
        .Method("getQueueStation",
                [](L* l, const KX::utf8string& name) -> KX::LuaObject* { return l->GetQueueStation(name); })
        .Method("add", [](L* l, const KX::LuaVar& description) -> KX::LuaObject* { return l->Add(description).Get(); })
        .Method("startStory", [](L* l, bool a, bool b, bool c) { l->StartStory(a, b, c); })
        .Method("endStory", [](L* l, bool a, bool b) { l->EndStory(a, b); })
        .Method("getCharacters", [](L* l) { return l->LuaGetCharacters(); })
        .Method("getObjects", [](L* l) { return l->LuaGetObjects(); })
        .Method("getSpriteExts", [](L* l) { return l->LuaGetSpriteExts(); })
        .Method("calcValue", [](L* l, const KX::LuaVar& argument) { return l->LuaCalcValue(argument); })
        .Method("calcValueI",
                [](L* l, const KX::LuaVar& argument) { return static_cast<int>(l->LuaCalcValue(argument)); });
}
