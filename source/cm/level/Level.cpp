/*
 * Keeps the process's current level and gives the base behaviour of a level node. The constructor
 * makes a new level current after shutting down the one before, and ReleaseLevel ends a level from
 * outside. Tick drives the task system, the blink, the clock and the event, the last two only
 * while no story runs. Layer setters fill the named fields, and two of them also hang the grid or
 * the trigger system in the tree. Many of the remaining methods are neutral answers for a derived
 * controller to override.
 */
#include "source/cm/level/Level.h"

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
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/LevelAnimationRoot.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/level/TriggerSystem.h"
#include "source/cm/level/View.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/paths/Grid.h"

namespace {

// The process's current level; it holds one reference of its own.
KX::SmartPtr<Level> g_CurrentLevel;

// Null until the application is stored, so callers test the result.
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

// The level's root in the active scene's animation tree; a root of its own
// when no scene is active, as NewSceneGroup's.
std::shared_ptr<KX::ModifierGroup> NewAnimationRoot() {
    auto root = std::make_shared<LevelAnimationRoot>();
    if (const KX::Modifier::Ptr sceneRoot = KX::AnimTree::GetActiveSceneRoot()) sceneRoot->AtEnd(root);
    return root;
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

// Null in two cases: there is no current level, or the level has no task system yet.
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
    // The holder may be a reference to a pointer that Shutdown or the lines below clear; this copy
    // keeps the level alive until the function returns.
    KX::SmartPtr<Level> level = holder;
    // Runs while the level is still current, so code called from Shutdown can reach it through
    // GetCurrentLevel.
    level->Shutdown();
    level->SetObsolete(true);
    // Another level may have become current already; releasing an older one must not clear it.
    if (g_CurrentLevel == level) g_CurrentLevel = nullptr;
}

// ---------------------------------------------------------------------------
// Construction

Level::Level() : m_Music("GAME") {
    // Keeps the shown score from going below 0 or above the counter's default maximum.
    m_Score.SetBounds(0, DisplayCounter::kDefaultMax);
    BindLuaClass("Level");
    // Needs the class bound first, as the global receives this object's table. From here on
    // scripts see the new level, even while the old one shuts down below.
    SetGlobalObject("level", this);

    // The old level stops being current; whoever holds it keeps it.
    if (KX::SmartPtr<Level> previous = g_CurrentLevel) {
        // The local pointer holds the old level through these steps. Without it, clearing the
        // global could destroy the level in the middle of them.
        previous->Shutdown();
        previous->SetObsolete(true);
        g_CurrentLevel = nullptr;
    }
    // This reference keeps the level alive until ReleaseLevel or the next level's constructor
    // drops it.
    g_CurrentLevel = this;
    m_ClickedGroup = nullptr;
    m_AnimationRoot = NewAnimationRoot();
}

Level::~Level() {
    // The field has the general group type, so the cast finds out whether LetGo exists; a null
    // root gives null and is passed over.
    if (auto* root = dynamic_cast<LevelAnimationRoot*>(m_AnimationRoot.get())) root->LetGo();
    // A layer hung elsewhere in the game tree (the recording overlay's) would
    // outlive the level there and be drawn over the next scenes.
    for (const KX::SmartPtr<LevelLayer>& layer : m_Layers) {
        // Layers whose parent is this level are left alone; only those under a foreign parent are
        // marked. This must come before the list is cleared.
        if (layer && layer->GetParent() && layer->GetParent() != this) layer->SetObsolete(true);
    }
    m_Layers.Clear();
    m_Areas.Clear();
    m_ShowObjectKeywords.Clear();
}

// ---------------------------------------------------------------------------
// Node and input listener

void Level::Reset() {
    // Both bases have a Reset of their own, so the override has to call each by name; Describe
    // does the same.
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
    // Stands before the story check, so the blink goes on during a story.
    if (m_BlinkModifier) m_BlinkModifier->Tick(elapsedMs);
    // Leaves here while a story runs: neither the clock nor the event object advances.
    if (!NeedsToAddLevelTime()) return;
    // Stops the clock alone; the event below is ticked even with the timer off.
    if (m_TimerActive) {
        KX::Application* app = GetApp();
        const auto* players = app ? app->GetPlayerManager().get() : nullptr;
        // Time counts only while there is a current player.
        if (players && players->GetCurrentPlayer()) m_ElapsedTime += static_cast<float>(elapsedMs);
    }
    if (m_Event) m_Event->Tick(elapsedMs);
}

void Level::SetGlobalObject(const char* name, KX::LuaObject* object) {
    KX::LuaState* state = AppLuaState();
    if (state) state->GetGlobals()[name] = object ? object->GetTable() : KX::LuaVar(state);
}

// ---------------------------------------------------------------------------
// Pause and clock

void Level::IncPaused() {
    // Pauses nest: after two raises the count is 2, the first DecPaused leaves 1 and the level
    // stays paused, and the second lets it run.
    ++m_PauseCount;
    SetSuspended(true);
    KX::Application* app = GetApp();
    if (app && app->GetSoundManager()) app->GetSoundManager()->PauseAllLoops(true);
    if (m_AnimationRoot) m_AnimationRoot->SetPaused(true);
}

void Level::DecPaused() {
    // A lowering without its raise would leave the next pause without
    // effect: the count stays at 0.
    if (m_PauseCount <= 0) {
        m_PauseCount = 0;
        KX_LOG_WARNING("The level's pause count is lowered below 0; it stays at 0");
    } else {
        --m_PauseCount;
    }
    // The node, the sound loops and the animation root all take their state from this one value,
    // so they cannot disagree after a lowering.
    const bool paused = m_PauseCount > 0;
    SetSuspended(paused);
    KX::Application* app = GetApp();
    if (app && app->GetSoundManager()) app->GetSoundManager()->PauseAllLoops(paused);
    if (m_AnimationRoot) m_AnimationRoot->SetPaused(paused);
}

KX::utf8string Level::GetDefaultSection() const {
    const KX::LuaVar section = GetTable().Get("resourceSection");
    // A boolean is spelled out as text here; types other than boolean, string and number count as
    // no section.
    if (section.IsBoolean()) return KX::utf8string(section.ToBoolean() ? "true" : "false");
    return section.IsString() || section.IsNumber() ? section.AsString() : KX::utf8string();
}

KX::utf8string Level::GetIconSection() const {
    const KX::utf8string section = GetDefaultSection();
    // "kitchen" gives "kitchen_icons"; an empty section stays empty so that no bare "_icons" is
    // looked up.
    return section.IsEmpty() ? section : section + "_icons";
}

float Level::GetElapsedTimeFraction() const {
    // The test prevents a division by zero. The result is not capped: 45000 of 60000 gives 0.75,
    // but 90000 gives 1.5.
    return m_LevelDuration != 0 ? m_ElapsedTime / static_cast<float>(m_LevelDuration) : 1.0f;
}

// ---------------------------------------------------------------------------
// Layers

LevelLayer* Level::GetLayer(int index) const {
    return index >= 0 && index < m_Layers.Count() ? m_Layers[index].Get() : nullptr;
}

// This getter and those below lend plain pointers, null while the field is empty; the level's
// fields keep the references.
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

// Changes the field only: the layer is neither added to m_Layers nor hung in the tree here.
void Level::StoreLayer(KX::SmartPtr<LevelLayer>& field, LevelLayer* layer) { field = layer; }

void Level::SetGameLayer(LevelLayer* layer) { StoreLayer(m_GameLayer, layer); }
void Level::SetGroundLayer(LevelLayer* layer) {
    StoreLayer(m_GroundLayer, layer);
    // The grid may have been made before its layer; this call hangs it once the layer is there.
    AttachGrid();
}
void Level::SetLayer3(LevelLayer* layer) { StoreLayer(m_Layer3, layer); }
void Level::SetLayer2(LevelLayer* layer) { StoreLayer(m_Layer2, layer); }
void Level::SetLayer6(LevelLayer* layer) { StoreLayer(m_Layer6, layer); }
void Level::SetLayer5(LevelLayer* layer) { StoreLayer(m_Layer5, layer); }
void Level::SetSystemLayer(LevelLayer* layer) {
    StoreLayer(m_SystemLayer, layer);
    // Hangs a trigger system that was made before its layer, as SetGroundLayer does for the grid.
    AttachTriggerSystem();
}
void Level::SetLayer7(LevelLayer* layer) { StoreLayer(m_Layer7, layer); }
void Level::SetTopLayer(LevelLayer* layer) { StoreLayer(m_TopLayer, layer); }
void Level::SetLayer9(LevelLayer* layer) { StoreLayer(m_Layer9, layer); }
void Level::SetFloaterLayer(FloaterLayer* layer) { m_FloaterLayer = layer; }

void Level::AttachGrid() {
    // Needs both parts and does nothing while either is missing, so it can be called after each of
    // them is set, in whichever order they come.
    if (m_Grid && m_GroundLayer) m_GroundLayer->AddChild(m_Grid.Get());
}

void Level::AttachTriggerSystem() {
    if (m_TriggerSystem && m_SystemLayer) m_SystemLayer->AddChild(m_TriggerSystem.Get());
}

// ---------------------------------------------------------------------------
// What the level answers before a controller does

// What a level that stops being current does; the level controller adds its
// own steps.
void Level::Shutdown() {}

Character* Level::GetHero() { return m_Hero.Get(); }

ChallengeManager* Level::GetChallengeManager() { return nullptr; }
BonusManager* Level::GetBonusManager() { return nullptr; }

bool Level::AllowsHints() { return true; }

KX::GameNode* Level::AddNode(const KX::SmartPtr<KX::GameNode>& node) {
    // Without a game layer the node is handed back without being hung anywhere; a null node comes
    // back as null.
    if (!m_GameLayer || !node) return node.Get();
    m_GameLayer->AddChildShared(node);
    // Comes after the node has been added, so the shadow is placed with the parent known. Nodes
    // that are no SpriteExt skip this.
    if (SpriteExt* sprite = dynamic_cast<SpriteExt*>(node.Get())) sprite->UpdateShadowPosition();
    return node.Get();
}

// ---------------------------------------------------------------------------
// Queries answered by the level controller

bool Level::IsActiveQuery() { return true; }
// The opposite of IsInStory as long as neither is overridden; a controller that changes one has to
// consider the other.
bool Level::IsPlaying() { return m_StoryCounter <= 0; }
// Goes through the virtual IsPlaying, so a controller that overrides that also decides when the
// clock and the event run.
bool Level::NeedsToAddLevelTime() { return IsPlaying(); }

void Level::OnHeroWalked(float) {}
void Level::OnCharacterWalked(float, const KX::utf8string&) {}
// Pausing suspends the node, so a paused level refuses input.
bool Level::IsInputAllowed() { return !IsSuspended(); }
bool Level::IsShiftRunning() { return true; }

void Level::StartStoryTaskStart(const KX::utf8string&) {}
bool Level::OnMessageClick(const KX::utf8string&, const KX::utf8string&, Object*) { return false; }
float Level::GetTimeFactor() { return 1.0f; }
// Follows an overridden GetTimeFactor unless it is overridden itself.
float Level::GetActiveTimeFactor() { return GetTimeFactor(); }
bool Level::IsInStory() { return m_StoryCounter > 0; }
KX::utf8string Level::GetAnimationSound(const Animation&) { return KX::utf8string(); }
int Level::GetAnimationHoldDuration(const Animation&) { return 0; }
bool Level::ShouldPlayAnimationInStory(const Animation&) { return true; }
bool Level::IsBusy() { return true; }

// Passes two trigger names on to the active scene, if there is one. The answer is false even then,
// so the caller cannot tell from it whether the scene was told.
bool Level::HandleTrigger(const KX::utf8string& name, const KX::LuaVar&) {
    if (name == "nextLevel" || name == "finalAnimEnd") {
        if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->HandleCommand(name, this);
    }
    return false;
}

// ---------------------------------------------------------------------------
// What a level controller's shift adds

void Level::OnTaskAccepted(Task*) {}
// These hooks are empty so that work can be reported to a level without first asking whether it
// has a shift.
void Level::OnWorkTaskStarted(WorkTask*) {}
void Level::OnObjectWorkTaskStarted(Task*) {}
void Level::OnObjectWorkTaskEnded(Task*) {}
void Level::OnObjectWorkStart(WorkTask*) {}
void Level::OnObjectWorkFinish(Task*) {}
void Level::OnStockChanged(Object*, int, int) {}

void Level::OnStockAdded(const KX::utf8string&, int, int) {}
bool Level::IsChooserOpen() { return false; }
Character* Level::GetCleaner() { return nullptr; }
// A plain level has no difficulty to apply, so the delay comes back unchanged.
int32_t Level::GetLaterSpawnDelay(int32_t delay) { return delay; }
bool Level::KeepsFloaterScore() const { return false; }
KX::GameNode* Level::GetScoreMarker() const { return nullptr; }
