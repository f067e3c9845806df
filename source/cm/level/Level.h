#pragma once
// Level: the root node of one gameplay level. It owns twelve layers under
// which every visible part of the level hangs, and holds the level's areas,
// walk grid, camera, event object, trigger system, task system and hero; it
// keeps the level clock, the score, the pause and story counters, the music
// settings, the objects under the mouse, pressed and selected, and the
// modifier group "Level Animation Root" that pausing the level pauses.
//
// The process has at most one current level: a new level becomes current in
// its constructor (the one before it is shut down and marked obsolete), and
// ReleaseLevel lets it go. Everything inside a level reaches it through
// GetCurrentLevel and the accessors below, which give nothing outside one.
//
// A derived level controller builds a shift on top of this class and may
// override any of the virtual operations; their order is fixed.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Rectangle_t.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/DisplayCounter.h"

namespace KX {
class Button;
class Mask;
class ModifierBlink;
class ModifierGroup;
class Modifier;
class Scene;
}  // namespace KX

class Animation;
class Area;
class BonusManager;
class ChallengeManager;
class Character;
class CustomerGroup;
class Event;
class FloaterLayer;
class Grid;
class LevelLayer;
class Object;
class QueuePosition;
class QueueStation;
class SpriteExt;
class Station;
class Task;
class TaskSystem;
class TriggerSystem;
class View;
class WorkTask;

class Level : public KX::Sprite, public KX::iInputListener {
public:
    static constexpr int kLayerCount = 12;
    static constexpr const char* kAnimationRootName = "Level Animation Root";
    // Where a key that clicks through a story clicks: off every sprite, so
    // only the running tasks (and hooks that take any click) can answer.
    static constexpr float kStoryClickX = -10000.0f;
    static constexpr float kStoryClickY = -10000.0f;
    // The engine key codes of space and enter.
    static constexpr int kStoryClickKeys[2] = {17, 5};

    Level();
    ~Level() override;

    // --- KX::GameNode and the input listener ---
    bool IsInputListener() const override { return true; }
    // The task system and the blink first, then the clock and the event
    // object while the level time runs.
    void Tick(int elapsedMs) override;
    void Setup(const KX::LuaVar& description) override;
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void ResetInputState() override;
    // Space or enter during a story clicks at the story click point; the key
    // is never taken.
    bool OnKeyDown(const KX::KeyboardMessageData& key) override;
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    bool OnMouseRightDown(const KX::MouseMessageData& mouse) override;

    // --- the level's own operations, in their fixed order ---
    virtual void Shutdown();
    virtual void RemoveAreas();
    virtual void CreateAreas(const KX::LuaVar& description);
    virtual KX::SmartPtr<Area> CreateArea(const KX::LuaVar& description);
    virtual void RemoveLayers();
    virtual void CreateLayers(int count);
    virtual KX::SmartPtr<LevelLayer> CreateLayer(int index);
    virtual void SetGameLayer(LevelLayer* layer);
    virtual void SetGroundLayer(LevelLayer* layer);
    virtual void SetLayer3(LevelLayer* layer);
    virtual void SetLayer2(LevelLayer* layer);
    virtual void SetLayer6(LevelLayer* layer);
    virtual void SetLayer5(LevelLayer* layer);
    virtual void SetSystemLayer(LevelLayer* layer);
    virtual void SetLayer7(LevelLayer* layer);
    virtual void SetTopLayer(LevelLayer* layer);
    virtual void SetLayer9(LevelLayer* layer);
    virtual void SetFloaterLayer(FloaterLayer* layer);
    virtual void RemoveGrid();
    virtual KX::SmartPtr<Grid> CreateGrid(const KX::LuaVar& description);
    virtual KX::SmartPtr<View> CreateView();
    virtual std::shared_ptr<KX::ModifierBlink> CreateBlinkModifier();
    virtual KX::SmartPtr<TaskSystem> CreateTaskSystem();
    virtual Character* GetHero();
    virtual void CreateEvent(const KX::LuaVar& description, bool callInitialized);
    virtual ChallengeManager* GetChallengeManager();
    virtual BonusManager* GetBonusManager();
    virtual KX::SmartPtr<TriggerSystem> CreateTriggerSystem(const KX::LuaVar& description);
    virtual void CreateMenuBar(const KX::LuaVar& description);
    virtual void CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription);
    virtual bool AllowsHints();
    virtual void CreateObjects(const KX::LuaVar& description);
    virtual KX::SmartPtr<KX::Sprite> Add(const KX::LuaVar& description);
    virtual KX::GameNode* AddNode(const KX::SmartPtr<KX::GameNode>& node);
    virtual bool IsActiveQuery();
    virtual bool IsPlaying();
    virtual bool NeedsToAddLevelTime();
    virtual void SetHero(const KX::SmartPtr<Character>& hero);
    virtual void OnHeroWalked(float distance);
    virtual void OnCharacterWalked(float distance, const KX::utf8string& characterName);
    virtual bool IsUpgradeUnlocked(const KX::utf8string& upgradeGroup);
    virtual KX::utf8string GetUpgradeSelection(const KX::utf8string& upgradeGroup);
    virtual bool IsInputAllowed();
    // A release: every running task is offered the click; unless one took it
    // the pressed object is clicked (event, level, object), then released.
    virtual bool HandleClick(const KX::MouseMessageData& mouse);
    virtual bool IsShiftRunning();
    virtual void StartStory(bool first, bool second, bool third);
    virtual void EndStory(bool first, bool second);
    virtual void EndStoryTaskStart(const KX::utf8string& name, bool flag);
    virtual void StartStoryTaskStart(const KX::utf8string& name);
    virtual bool OnMessageClick(const KX::utf8string& first, const KX::utf8string& second, Object* object);
    virtual void SkipAnimations();
    virtual void PlayStoryAnimation(const KX::SmartPtr<KX::Button>& button, const KX::utf8string& name);
    virtual float GetTimeFactor();
    virtual float GetActiveTimeFactor();
    virtual bool IsInStory();
    virtual KX::utf8string GetAnimationSound(const Animation& animation);
    virtual int GetAnimationHoldDuration(const Animation& animation);
    virtual bool ShouldPlayAnimationInStory(const Animation& animation);
    virtual int CalcValueInt(const KX::utf8string& name, int defaultValue, const KX::LuaVar& sprite);
    virtual int CalcValueZero(const KX::utf8string& name, const KX::LuaVar& sprite);
    virtual bool IsBusy();
    virtual bool OnMouseDown(Object* object);
    virtual bool OnMouseUp(Object* object);
    virtual bool OnClick(Object* object);
    virtual bool HandleTrigger(const KX::utf8string& name, const KX::LuaVar& parameters);
    // The clickable sprite of highest priority under the point (of equal
    // priorities the one drawn on top), or what a running task offers.
    virtual void UpdateMouseOver(float x, float y);
    virtual void OnSelectionChanged();
    virtual void AttachGrid();
    virtual void AttachTriggerSystem();

    // --- what a level controller's shift adds; a plain level has none ---
    // The shift's rules hear of the work done in the level: tasks taken on,
    // work started, ended and finished, and changes of stock.
    virtual void OnTaskAccepted(Task* task);
    virtual void OnWorkTaskStarted(WorkTask* task);
    virtual void OnObjectWorkTaskStarted(Task* task);
    virtual void OnObjectWorkTaskEnded(Task* task);
    virtual void OnObjectWorkStart(WorkTask* task);
    virtual void OnObjectWorkFinish(Task* task);
    virtual void OnStockChanged(Object* object, int stock, int change);
    // The same change by the object's name, signed: rules that time restocks
    // keep only names.
    virtual void OnStockAdded(const KX::utf8string& objectName, int stock, int change);
    // The choice of upgrades before the shift is open.
    virtual bool IsChooserOpen();
    // The helper whose queued work makes an object blink as the hero's does.
    virtual Character* GetCleaner();
    // A spawn's delay after the first, as the shift's difficulty stretches it.
    virtual int32_t GetLaterSpawnDelay(int32_t delay);
    // Score floaters add to the level's score, their coins landing on the
    // marker.
    virtual bool KeepsFloaterScore() const;
    virtual KX::GameNode* GetScoreMarker() const;

    // --- layers and accessors ---
    // Null for an index outside the layers.
    LevelLayer* GetLayer(int index) const;
    int GetLayerCount() const { return m_Layers.Count(); }
    LevelLayer* GetGameLayer() const;
    LevelLayer* GetGroundLayer() const;
    LevelLayer* GetLayer2() const;
    LevelLayer* GetLayer3() const;
    LevelLayer* GetLayer5() const;
    LevelLayer* GetLayer6() const;
    LevelLayer* GetSystemLayer() const;
    LevelLayer* GetLayer7() const;
    LevelLayer* GetTopLayer() const;
    // The bar of the head-up display the scene gave the level; null without one.
    KX::Sprite* GetGuiBar() const { return m_GuiBar.Get(); }
    LevelLayer* GetLayer9() const;
    FloaterLayer* GetFloaterLayer() const;
    const KX::KXVector<KX::SmartPtr<Area>>& GetAreas() const { return m_Areas; }
    Grid* GetGrid() const;
    TaskSystem* GetTaskSystem() const;
    TriggerSystem* GetTriggerSystem() const;
    View* GetView() const;
    Event* GetEvent() const { return m_Event.get(); }
    const std::shared_ptr<KX::ModifierGroup>& GetAnimationRoot() const { return m_AnimationRoot; }
    const std::shared_ptr<KX::ModifierBlink>& GetBlinkModifier() const { return m_BlinkModifier; }
    Object* GetMouseOverObject() const;
    Object* GetPressedObject() const;
    // The pending press comes to nothing: its release clicks nothing.
    void CancelPress();
    Object* GetSelectedObject() const;
    // Nothing changes while the new object shares the old one's controller.
    void SetMouseOverObject(const KX::SmartPtr<Object>& object);
    // The level's Lua "onMouseDown"/"onMouseUp" with the object (nil for
    // null); true when the hook answers true.
    bool CallOnMouseDown(Object* object);
    bool CallOnMouseUp(Object* object);
    // Stores an Object, anything else clears; nobody is told.
    void SetSelectedObject(const KX::LuaVar& value);
    void ResetSelectedObject();
    void CancelSelectedObject();
    CustomerGroup* GetClickedGroup() const { return m_ClickedGroup; }
    void SetClickedGroup(CustomerGroup* group) { m_ClickedGroup = group; }
    const KX::Rectf& GetPlayArea() const { return m_PlayArea; }
    void SetPlayArea(const KX::Rectf& area) { m_PlayArea = area; }
    const KX::KXVector<KX::utf8string>& GetShowObjectKeywords() const { return m_ShowObjectKeywords; }
    // A story level's keyword becomes its room and index ("room2_4"); any
    // other keyword is kept as it is.
    void AddShowObjectKeyword(const KX::utf8string& keyword, int index);
    // A described object is shown unless "defaultShow" is false; the first
    // of its "showExceptions" that is a keyword of this level turns that round.
    bool ShouldShowObject(const KX::LuaVar& description) const;
    const KX::utf8string& GetLayoutId() const { return m_LayoutId; }
    // The level table's "resourceSection" as text; empty when it is none.
    KX::utf8string GetDefaultSection() const;
    // The default section followed by "_icons"; empty without one.
    KX::utf8string GetIconSection() const;

    // --- clock, pause, story ---
    void IncPaused();
    void DecPaused();
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPaused() const { return IsSuspended(); }
    float GetElapsedTime() const { return m_ElapsedTime; }
    int GetLevelDuration() const { return m_LevelDuration; }
    // The elapsed share of the level's length; 1 while the length is 0.
    float GetElapsedTimeFraction() const;
    bool IsTimerActive() const { return m_TimerActive; }
    void SetTimerActive(bool active) { m_TimerActive = active; }
    int GetStoryCounter() const { return m_StoryCounter; }
    // Lua array of {actor, field, value}; applied again at every story
    // task's end.
    const KX::LuaVar& GetResetElements() const { return m_ResetElements; }
    void AddResetElement(const KX::utf8string& actor, const KX::utf8string& field, float value);
    void AddResetElementString(const KX::utf8string& actor, const KX::utf8string& field, const KX::utf8string& value);
    void ApplyResetElements();
    bool IsGamePlayLevel() const { return m_IsGamePlayLevel; }
    // The level table's "hideGUI" is true, or the level is no gameplay
    // level: its HUD layers (3 and 2) stay hidden.
    bool HidesGui() const;
    int GetGridPathTurnPenalty() const { return m_GridPathTurnPenalty; }

    // --- searches of nodes by name and class ---
    static Character* FindCharacterByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
    static Object* FindObjectByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
    static QueueStation* FindQueueStationByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
    static Station* FindStationByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
    static KX::GameNode* FindNodeByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
    static int CollectCharacters(KX::GameNode* start, KX::KXVector<Character*>& out, bool recursive);
    static int CollectObjects(KX::GameNode* start, KX::KXVector<Object*>& out, bool recursive);
    static int CollectSpriteExts(KX::GameNode* start, KX::KXVector<SpriteExt*>& out, bool recursive);
    static int CollectUpgradeGroup(KX::GameNode* start, KX::KXVector<SpriteExt*>& out, const KX::utf8string& group,
                                   bool recursive);
    static int CollectQueueStations(KX::GameNode* start, KX::KXVector<QueueStation*>& out, bool recursive);
    int GetCharacters(KX::KXVector<Character*>& out, bool recursive) const;
    int GetObjects(KX::KXVector<Object*>& out, bool recursive) const;
    int GetUpgradeGroupSprites(KX::KXVector<SpriteExt*>& out, const KX::utf8string& group, bool recursive) const;
    // The live objects of the product group at the place, in tree order
    // (children only unless deep); how many.
    int CollectObjectsByProductPlace(KX::KXVector<Object*>& out, const KX::utf8string& group, int place,
                                     bool deep) const;
    // The first live object of the group showing the choice; null for none.
    Object* FindObjectByProductChoice(const KX::utf8string& group, int choice, bool deep = false) const;
    KX::LuaVar LuaGetCharacters();
    KX::LuaVar LuaGetObjects();
    KX::LuaVar LuaGetSpriteExts();

    Object* GetObject(const KX::utf8string& name) const;
    SpriteExt* GetSpriteExt(const KX::utf8string& name) const;
    Character* GetCharacter(const KX::utf8string& name) const;
    Station* GetStation(const KX::utf8string& name) const;
    QueueStation* GetQueueStation(const KX::utf8string& name) const;
    // The first queue station among the game layer's children whose queue
    // holds the place; null for none.
    QueueStation* FindQueueStationHolding(QueuePosition* position) const;
    KX::LuaVar GetChildNamesOfClass(const KX::utf8string& className) const;

    // --- values and score ---
    // The named number: a base from the sprite or the level, times the
    // factors, plus the addends (sprite first, then level).
    float CalcValue(const KX::utf8string& name, float defaultValue, const KX::LuaVar& sprite = KX::LuaVar());
    // Lua calcValue: a name, or {name, default, sprite}.
    float LuaCalcValue(const KX::LuaVar& argument);
    int LuaCalcValueI(const KX::LuaVar& argument);
    // A random set point of the mask's first frame as {x, y}; nil without
    // the mask or after 1000 misses.
    KX::LuaVar GetPointInMask(const KX::utf8string& maskName);
    static KX::LuaVar PickPointInMask(const KX::Mask& mask, KX::LuaState* state);
    bool HasResource(const KX::utf8string& name, const KX::utf8string& section);
    static KX::LuaVar TargetToWorldPos(const KX::LuaVar& target);
    // Whether the grid has a path between the targets when no cell is
    // forbidden: false only without a grid, for an invalid target, in one cell.
    bool CanWalkFromTo(const KX::LuaVar& from, const KX::LuaVar& to);
    // From the level table's "validPosition"; true without one.
    bool CanWalkTo(const KX::LuaVar& target);
    void AddScore(int amount, bool applyNow);
    void AddScoreUnits(int count);
    void ApplyScorePending(int amount);
    // Shows count of the pending single units at once, as count calls of
    // ApplyScorePending(1) would.
    void ApplyScoreUnits(int count);
    const DisplayCounter& GetScore() const { return m_Score; }
    void ComputeLevelDuration();
    KX::LuaVar GetProgressionTable(int productGroup, const KX::utf8string& tableName) const;
    int GetStepGoal(int productGroup, const KX::utf8string& tableName, int step) const;
    int GetGoalProgress(int productGroup, const KX::utf8string& tableName, int step) const;
    KX::LuaVar GetShopDescription() const;
    void ApplyBoughtUpgradeValues();

    // --- upgrade value tables and the unlock effect ---
    // combine(target table, key, value) writes one entry.
    using Combine = std::function<void(KX::LuaVar& table, const KX::LuaVar& key, const KX::LuaVar& value)>;
    void ApplyUpgradeValueTable(const KX::utf8string& group, const KX::LuaVar& upgrade, const char* tableKey,
                                const Combine& combine);
    void ApplyUpgradeValueToTarget(const KX::utf8string& group, const KX::utf8string& targetName, const char* tableKey,
                                   const KX::LuaVar& id, const KX::LuaVar& value, const Combine& combine);
    // Queues the burst, its caption and the fairy dust after the parent (the
    // animation root when null); returns the last step, or the parent when
    // nothing is shown.
    std::shared_ptr<KX::Modifier> PlayUnlockEffect(const std::shared_ptr<KX::Modifier>& parent,
                                                   const KX::Pointf& position, const KX::utf8string& textId,
                                                   int number);

    // --- music ---
    // Starts the track that the music name, the mood and the current
    // episode's room choose, when those words differ from the ones last
    // started; the scenes call it every frame.
    void UpdateMusic();
    // Whether the music words differ from the ones last started, so that an
    // update has anything to do.
    bool IsMusicOutOfDate() const { return m_Music != m_PlayingMusic || m_MusicMood != m_PlayingMood; }
    // The track names tried for music, mood and room, in order; the base
    // name always comes last.
    static KX::KXVector<KX::utf8string> MusicCandidates(const KX::utf8string& music, const KX::utf8string& mood,
                                                        const KX::utf8string& room);
    // A string sets the music name; a table (or a list packed from several
    // arguments) sets music, mood, quick fade, volume and whether the next
    // track loops. The next UpdateMusic plays it.
    void SetMusicAndMood(const KX::LuaVar& value);
    void SetMusicMood(const KX::utf8string& mood) { m_MusicMood = mood; }
    const KX::utf8string& GetMusic() const { return m_Music; }
    const KX::utf8string& GetMusicMood() const { return m_MusicMood; }
    bool GetQuickFade() const { return m_QuickFade; }
    float GetMusicVolume() const { return m_MusicVolume; }
    // Pausing fades the track out over a second and keeps its place;
    // resuming hands the level's track to the sound manager again.
    void PauseMusic(bool paused);
    // {volume, duration} or {volume = , duration = }: the playing track's
    // volume moves there (0 over 1000 ms for what is missing).
    static void FadeMusic(const KX::LuaVar& value);

    // --- Lua ---
    class LevelFactory;
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

protected:
    // The steps a level controller's setup builds with, in the order it
    // calls them (its own steps go between them).
    // Task system, blink, the twelve layers in their fields.
    void BuildLayersInOrder();
    // The description's "grid", "objects" and "areas", each when set.
    void BuildContent(const KX::LuaVar& description);
    // The active scene's "guiHud"/"guiBar" and "menuBar"; layers 3 and 2
    // hidden for the level table's "hideGUI" or outside gameplay.
    void BuildSceneGui();
    // The level table's "eventDesc".
    void BuildEvent();
    // The level table's "trigger", else its "triggers" list.
    void BuildTriggers();
    // Unless there is one, the hero: the first node named by "heroId"
    // ("hero" by default) that is a character, or none.
    void FindHeroByName();
    // A new array of the nodes' Lua tables, in order.
    template <class T>
    static KX::LuaVar LuaTablesOf(KX::LuaState* state, const KX::KXVector<T*>& nodes) {
        KX::LuaVar array = KX::LuaVar::NewTableOn(state);
        int index = 1;
        for (T* node : nodes) array[index++] = node->GetTable();
        return array;
    }
    // The Lua global set to the object's table, or to nil for none.
    static void SetGlobalObject(const char* name, KX::LuaObject* object);
    // Stores a layer in one of the named fields.
    void StoreLayer(KX::SmartPtr<LevelLayer>& field, LevelLayer* layer);
    // The game layer is there and shown: the mouse handlers' first test.
    bool IsGameLayerShown() const;

    CustomerGroup* m_ClickedGroup = nullptr;
    bool m_AllowSkipButton = true;
    std::shared_ptr<KX::ModifierGroup> m_AnimationRoot;
    KX::KXVector<KX::SmartPtr<LevelLayer>> m_Layers;
    KX::KXVector<KX::SmartPtr<Area>> m_Areas;
    std::shared_ptr<KX::ModifierBlink> m_BlinkModifier;
    std::shared_ptr<Event> m_Event;
    KX::SmartPtr<TriggerSystem> m_TriggerSystem;
    KX::SmartPtr<TaskSystem> m_TaskSystem;
    KX::SmartPtr<KX::Sprite> m_MenuBar;
    KX::SmartPtr<KX::Sprite> m_GuiHud;
    KX::SmartPtr<KX::Sprite> m_GuiBar;
    KX::SmartPtr<Grid> m_Grid;
    KX::SmartPtr<View> m_View;
    KX::Rectf m_PlayArea{0.0f, 0.0f, 0.0f, 0.0f};
    DisplayCounter m_Score;
    KX::utf8string m_LayoutId;
    // The game's hint node, made by the level host at the first setup.
    KX::SmartPtr<KX::GameNode> m_Hints;
    KX::SmartPtr<Character> m_Hero;
    KX::SmartPtr<LevelLayer> m_GameLayer;
    KX::SmartPtr<LevelLayer> m_GroundLayer;
    KX::SmartPtr<LevelLayer> m_Layer3;
    KX::SmartPtr<LevelLayer> m_Layer6;
    KX::SmartPtr<LevelLayer> m_Layer5;
    KX::SmartPtr<LevelLayer> m_Layer2;
    KX::SmartPtr<LevelLayer> m_SystemLayer;
    KX::SmartPtr<LevelLayer> m_Layer7;
    KX::SmartPtr<LevelLayer> m_TopLayer;
    KX::SmartPtr<LevelLayer> m_Layer9;
    KX::SmartPtr<FloaterLayer> m_FloaterLayer;
    KX::SmartPtr<Object> m_MouseOverObject;
    KX::SmartPtr<Object> m_PressedObject;
    KX::SmartPtr<Object> m_SelectedObject;
    KX::KXVector<KX::utf8string> m_ShowObjectKeywords;
    float m_ElapsedTime = 0.0f;
    int32_t m_LevelDuration = 0;
    bool m_TimerActive = true;
    int32_t m_StoryCounter = 0;
    bool m_IsGamePlayLevel = true;
    int32_t m_PauseCount = 0;
    int32_t m_GridPathTurnPenalty = 10;
    KX::utf8string m_Music;
    KX::utf8string m_MusicMood;
    bool m_QuickFade = false;
    float m_MusicVolume = 1.0f;
    KX::utf8string m_PlayingMusic;
    KX::utf8string m_PlayingMood;
    KX::LuaVar m_ResetElements;
};

// Registered under "Level": a level set up from the description, then laid out.
class Level::LevelFactory : public KX::FactoryFor<Level> {};

// productGroups[number].
KX::LuaVar GetProductGroup(int productGroup);

// --- the current level (none outside a level) ---
Level* GetCurrentLevel();
// The current level's animation root; without a level (logged) a new group
// detached from any level, so the caller's animation still runs.
std::shared_ptr<KX::ModifierGroup> GetLevelAnimationRoot();
TaskSystem* GetLevelTaskSystem();
Character* GetLevelHero();
Grid* GetLevelGrid();
// Shuts the level down and marks it obsolete; when it is current, it stops
// being current. The holder keeps its hold.
void ReleaseLevel(const KX::SmartPtr<Level>& level);
