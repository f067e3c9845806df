#pragma once
// MazLevel: the game's level controller, the level one shift is built as. It
// sets the shift up from the level description, runs its states from the
// pre-shift chooser to the end of the shift, keeps the score, the stars and
// the checkout, turns clicks into the hero's work and hands the result to
// the level-done flow. Code that needs it casts the current level and does
// nothing when the level is of another class.
//
// The class is large, so its operations are spread over one source file per
// job in this folder (state queries here in MazLevel.cpp, the scans, the
// script class, the setup, the shift flow, ...). Every field is declared
// here in its fixed order; the ones scripts bind straight to keep their
// script names.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/cm/level/Level.h"
#include "source/cm/paths/GridNodeLock.h"
#include "source/game/products/PossibleProduct.h"
#include "source/game/shift/ShiftState.h"

namespace KX {
class GameNode;
class Modifier;
class Image;
class ModifierAlpha;
class ModifierBlink;
class Sprite;
}  // namespace KX

class ChallengeBar;
class Checkout;
class Counter;
class ProductChooser;
class Customer;
class CustomerGroup;
class FloaterSequence;
class Focus9Slice;
class MenuChooser;
class MazPlayer;
class MoodModifier;
class PendingBonuses;
class SpriteExt;
class Player;
class StationaryCharacter;
class ThresholdSprite;
class Tray;

class MazLevel : public Level {
public:
    MazLevel();
    ~MazLevel() override;

    // --- replaced operations of Level, in their slot order ---
    void Tick(int elapsedMs) override;
    void CreateAreas(const KX::LuaVar& description) override;
    // The level's grid with its flag rows applied and its blocked cells
    // locked for as long as the level lives.
    KX::SmartPtr<Grid> CreateGrid(const KX::LuaVar& description) override;
    // Empty before the first shift start.
    ChallengeManager* GetChallengeManager() override;
    BonusManager* GetBonusManager() override;
    void CreateMenuBar(const KX::LuaVar& description) override;
    void CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription) override;
    // The level clock runs exactly while this holds.
    bool IsPlaying() override;
    void OnHeroWalked(float distance) override;
    void OnCharacterWalked(float distance, const KX::utf8string& characterName) override;
    bool IsInputAllowed() override;
    bool HandleClick(const KX::MouseMessageData& mouse) override;
    bool IsShiftRunning() override;
    void StartStory(bool animateBars, bool hideGui, bool playSound) override;
    void EndStory(bool animateBars, bool restoreGui) override;
    void EndStoryTaskStart(const KX::utf8string& storyName, bool flag) override;
    void StartStoryTaskStart(const KX::utf8string& storyName) override;
    void SkipAnimations() override;
    // 1.0 unless a story fades it; the level clock never scales by it.
    float GetTimeFactor() override;
    // The time factor during the active shift, 0 outside it.
    float GetActiveTimeFactor() override;
    KX::utf8string GetAnimationSound(const Animation& animation) override;
    int GetAnimationHoldDuration(const Animation& animation) override;
    bool ShouldPlayAnimationInStory(const Animation& animation) override;
    bool IsBusy() override;
    bool HandleTrigger(const KX::utf8string& name, const KX::LuaVar& parameters) override;
    // A shown tray under the point wins over the level's own objects.
    void UpdateMouseOver(float x, float y) override;
    void OnSelectionChanged() override;

    // --- operations added by the level controller, in their slot order ---
    // Runs only in ShiftState::None and ShiftState::Chooser.
    virtual void Initialize();
    virtual void SetStarScoresVisible(bool visible);
    virtual bool IsShiftActive();
    virtual bool IsSuspended() const;
    bool IsChooserOpen() override;
    // The named tuning value read at the player's metadifficulty level.
    virtual float GetMetadifficultyValue(const KX::utf8string& name);

    // --- other base operations replaced ---
    void Setup(const KX::LuaVar& description) override;
    void Layout() override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;

    // --- what the level framework tells the shift (MazLevelRules.cpp) ---
    // Passed on to the challenge and to the clean-bonus chain.
    void OnTaskAccepted(Task* task) override;
    void OnWorkTaskStarted(WorkTask* task) override;
    void OnObjectWorkTaskStarted(Task* task) override;
    void OnObjectWorkTaskEnded(Task* task) override;
    // The bonus chain counts every start twice; its rules rely on that.
    void OnObjectWorkStart(WorkTask* task) override;
    void OnObjectWorkFinish(Task* task) override;
    void OnStockChanged(Object* object, int stock, int change) override;
    void OnStockAdded(const KX::utf8string& objectName, int stock, int change) override;
    // Stretched by the metadifficulty's spawn delay multiplier.
    int32_t GetLaterSpawnDelay(int32_t delay) override;
    bool KeepsFloaterScore() const override { return true; }

    // --- state queries ---
    int32_t GetShiftState() const { return m_ShiftState; }
    void SetShiftState(int32_t state) { m_ShiftState = state; }
    bool IsShiftFinishing() const;
    // Whether the player's current shift is a challenge shift.
    static bool IsCurrentChallengeShift(const Player& player);
    // The position of the player's current shift in its episode's list.
    static int GetCurrentShiftSlot();

    // --- setup and initialisation ---
    void ReadMinigames(const KX::LuaVar& description);

    // --- shift flow ---
    void StartPreShift();
    void StartShiftBegin();
    void DefaultOnShiftStartBegin();
    void StartShiftEnd();
    void ShiftPendingFinish();
    void OnShiftFinishEnd();
    void DefaultFinishShift();
    void ShowSkip();
    void ShowSkipFromTask();
    void ShowSkipButtonMinigame();
    void UpdateClock();

    // --- pre-shift chooser and unlocked choices ---
    void StartPreShiftChoice();
    void FinishPreShiftChoice();
    void SkipPreShiftChooser();
    void ApplyUnlockedChoices();
    void CheckProductChoicesUnlocked(const KX::utf8string& groupName);
    void CloseMenuChooser();
    MenuChooser* GetMenuChooser() const { return m_MenuChooser.get(); }

    // --- HUD and menu bar ---
    void LayoutHudBar();
    void LayoutMenuBar();
    void LayoutCornerWidgets();
    void OnMapButtonClicked();

    // --- animation descriptions, mood modifiers, level queries ---
    // The sum of the bought global mood modifiers; the first call also takes
    // the bought cash-register modifiers into the level's cash-register total.
    float GetGlobalMoodModifier();
    float GetMoodModifierTotal() const { return m_MoodModifierTotal; }
    int GetMaxGroupSizeForHandler(const KX::utf8string& name);
    bool GetAllTablesEmpty(const KX::utf8string& placeClass);
    Tray* AddTray(Object* object, bool interactive, int maxSize);

    // --- metadifficulty ---
    float GetMetadifficultyChance(const KX::utf8string& table, int complexityClass, const KX::utf8string& difficulty);
    KX::LuaVar GetMetadifficultyTableForComplexityClass(const KX::utf8string& name, int complexityClass);
    void UpdateMetadifficultyAfterShift();

    // --- checkout and floaters ---
    // The object "register", else the first of "register0" .. "register9".
    Object* FindRegister();
    // A new empty checkout at the register (FindRegister without one); an
    // open one is dropped unshown.
    void BeginCheckout(Object* cashRegister);
    // Shows the open checkout (opening an empty one first) with count as its
    // payment count, tells the challenge of a count above 0 and closes it.
    // Only the count is used.
    void CheckoutPendingPayments(Object* cashRegister, const KX::LuaVar& payers, int count);
    // Null while no checkout is open.
    Checkout* GetCurrentCheckout() const { return m_CurrentCheckout.get(); }
    // A new empty record; an unshown one is dropped.
    void BeginPendingBonuses();
    void ShowPendingBonusFloaters();
    // Null while no record collects; bonuses are then not booked.
    PendingBonuses* GetPendingBonuses() const { return m_PendingBonuses.get(); }
    // A floater from a copy of the description, merged with the `floaters`
    // entry its "id" names.
    KX::SmartPtr<FloaterSequence> CreateFloaterById(const KX::LuaVar& description);
    // The same, its text sized by the "checkout" text sizes for "bonusScore".
    KX::SmartPtr<FloaterSequence> CreateFloater(const KX::LuaVar& description);
    // A "generic" floater of the text, centred at (x, y).
    KX::SmartPtr<FloaterSequence> CreateTextFloater(const KX::utf8string& textId, float x, float y);
    // A new sequence started under the animation root and added to the
    // floater layer (none without one).
    KX::SmartPtr<FloaterSequence> StartFloaterSequence();
    // Hands a finished batch to the floater layer.
    void TrackFloaterSequence(const KX::SmartPtr<FloaterSequence>& sequence);
    // Where floaters without a place of their own stand; (0, 0) without a window.
    static KX::Pointf GetWindowCentre();
    // Where score coins land: a node inside the score bar.
    KX::GameNode* GetScoreMarker() const override { return m_ScoreMarker.Get(); }

    // --- score bar and stars ---
    // The bar, the label and the stars follow the shown score; a star newly
    // reached is celebrated (the highest one only) and reported to the
    // challenge (every one, lowest first).
    void UpdateScoreFloaters();
    // Where a star mark of that score sits along the bar; at the bar's start
    // when the third star has no score.
    float GetScoreBarPosition(float score, int ignored);
    void PlayStarBurst(KX::GameNode* layer, int star);

    // --- clicks, hero work and helper roles ---
    Tray* FindTrayOfCharacter(Character* character, bool allowFallback);
    // The level's values "maxTraySize" and "extraTraySlots" make the tray's
    // size; a level without values leaves it.
    void ApplyTraySize(Tray& tray);
    // The same for any object; the script's getTray asks for objects.
    Tray* FindTrayOf(const Object* character, bool allowFallback);
    // The running level when it is a shift controller; null otherwise.
    static MazLevel* GetCurrent();
    Character* GetCleaner() override;
    // GetCleaner of the current level; null outside a MazLevel.
    static Character* GetCurrentCleaner();
    bool HasCleaner() const;
    void SetCleaner(StationaryCharacter* cleaner);
    StationaryCharacter* GetEntertainer() const;
    static StationaryCharacter* GetCurrentEntertainer();
    void SetEntertainer(StationaryCharacter* entertainer);
    KX::LuaVar GetProductSettings(const KX::utf8string& productName);
    KX::utf8string GetCounterName();
    int GetRandomExitIndex();
    Customer* GetLastClickedCustomer() const;
    Customer* GetClickedCustomer() const;

    // --- script interface ---
    static void RegisterLuaClass(KX::LuaState* state);
    // The members of the script class, getters, then setters, then methods,
    // each in its registration order; a row without a binding is skipped.
    struct LuaMember;
    static const std::vector<LuaMember>& GetLuaMembers();
    // True when no patient of a living group is left under the game layer.
    bool DefaultFinishShiftCheck();
    // The level table's "viewPos", made {1213, 768} when it is no table.
    KX::LuaVar GetViewPosition();
    // Never clamped to the view's bounds.
    void SetViewPosition(float x, float y);
    // Null for an index outside the area list.
    Area* GetRoom(int index) const;
    // Script "mouseTick": ticks a hidden object and counts its show delay.
    static void MouseTick(Object* object, int elapsedMs);
    KX::LuaVar LuaCustomerGroups();
    KX::LuaVar LuaTables();
    KX::LuaVar LuaCounters();

    // --- triggers, story, challenge link, end of level ---
    void RestoreAfterStory(bool animateBars);
    void ShowClickToContinue(int delayMs);
    void HideClickToContinue();
    void ShowClickToContinueMinigame(int delayMs, const KX::utf8string& textId);
    void HideClickToContinueMinigame();
    void HideSkip();
    void HideSkipFromTask();
    void SetSkipButtonMinigame(const KX::utf8string& animationName);
    void HideSkipButtonMinigame();
    ChallengeBar* GetChallengeBar() const { return m_ChallengeBar.Get(); }
    void OnChallengeProgress(bool increased);
    void OnChallengeCompleted();
    void OnChallengeFailed(int32_t delayMs);
    void EndLevel();
    // Mode 0: the dialog's continue action closes the day here; any other
    // mode returns to the map.
    void ShowLevelDone(uint8_t mode);
    void FinishDay();
    void ShowShiftClosedDialog();

    // --- possible products and product icons ---
    void DeterminePossibleProducts();
    void AddPossibleProduct(const KX::utf8string& name);
    bool IsValidProduct(const KX::utf8string& name, bool requireValidForTray);
    bool IsValidProductStart(const KX::utf8string& name);
    bool IsValidProductOrStart(const KX::utf8string& name, bool forTray);
    bool IsValidProductCombination(const KX::utf8string& baseName, const KX::utf8string& addition);
    bool CanExtendProduct(const KX::utf8string& name);
    KX::utf8string GetProductIconId(const KX::utf8string& name);
    std::shared_ptr<KX::Image> GetProductIcon(const KX::utf8string& name);
    void AddOrderedProduct(KX::utf8string name);
    void RemoveOrderedProduct(KX::utf8string name);
    KX::LuaVar LuaPossibleProducts();
    const KX::KXVector<PossibleProduct>& GetPossibleProducts() const { return m_PossibleProducts; }
    const KX::KXVector<KX::utf8string>& GetOrderedProducts() const { return m_OrderedProducts; }
    // Whether the test holds for some possible product (name, valid for the tray).
    bool AnyPossibleProduct(const std::function<bool(const KX::utf8string&, bool)>& test) const;

    // --- level scans ---
    // Every mood modifier under the game layer; empty without one.
    KX::KXVector<MoodModifier*> GetMoodModifiers() const;
    // The first patient whose group is alive; one whose group is gone is no
    // answer, but what hangs below it is still searched.
    static Customer* FindCustomerWithGroup(KX::GameNode* start, bool recursive);
    // The first patient that still has something to do: a group that is not
    // leaving, or without a group an order with a step after the current one.
    static Customer* FindActiveCustomer(KX::GameNode* start, bool recursive);

    // --- shift introductions and tutorial hints ---
    void OnShiftStartEnd();
    void ShowMouseTip(Object* object, int elapsedMs);
    void OnTutorialComplete();
    void OnTutorialRefused();
    bool IsTutorialActive();

    // --- minigames ---
    const KX::KXVector<KX::utf8string>& GetMinigames() const { return m_Minigames; }
    // The minigame's place in the level's list; -1 when it has none.
    int GetMinigameIndex(const KX::utf8string& name) const;
    // The entry of the minigame's difficulty list for its next play (the
    // last entry once the plays reach the list's end), as text.
    KX::utf8string GetMinigameDifficulty(int index) const;
    // How often the minigame was opened, counted on from its "_start"
    // number; 0 for an index outside the list.
    int GetMinigamePlayCount(int index) const;
    void CountMinigamePlay(int index);
    // The variant text for the minigame's next start: the entry of its
    // level description list after the starts so far, the last one once
    // the starts reach the list's end.
    KX::utf8string GetMinigameVariant(int index) const;
    // The level script's productDolvenSettings entry of the product; nil when none.
    KX::LuaVar GetDolvenProductSettings(const KX::utf8string& product);

    // --- fields other subsystems read and write ---
    const KX::KXVector<GridNodeLock>& GetBlockedCells() const { return m_BlockedCells; }
    const KX::KXVector<KX::SmartPtr<Tray>>& GetTrays() const { return m_Trays; }
    bool GetLeaveIfArrivingAngry() const { return m_LeaveIfArrivingAngry; }
    void SetLeaveIfArrivingAngry(bool leave) { m_LeaveIfArrivingAngry = leave; }
    const KX::utf8string& GetLastOrderKey() const { return m_LastOrderKey; }
    void SetLastOrderKey(const KX::utf8string& key) { m_LastOrderKey = key; }
    int GetScoreBarMax() const { return m_ScoreBarMax; }
    const KX::KXVector<int>& GetMinigameStartTimes() const { return m_MinigameStartTimes; }
    int GetDeliveryCombo() const { return m_DeliveryCombo; }
    void SetDeliveryCombo(int combo) { m_DeliveryCombo = combo; }
    int GetBonusFloaterCounter() const { return m_BonusFloaterCounter; }
    void SetBonusFloaterCounter(int counter) { m_BonusFloaterCounter = counter; }
    bool GetExitAllCharacters() const { return m_ExitAllCharacters; }
    void SetExitAllCharacters(bool exitAll) { m_ExitAllCharacters = exitAll; }
    bool GetKeepScale() const { return m_KeepScale; }
    void SetKeepScale(bool keep) { m_KeepScale = keep; }
    bool GetKeepPosition() const { return m_KeepPosition; }
    void SetKeepPosition(bool keep) { m_KeepPosition = keep; }
    bool IsInputAlwaysEnabled() const { return m_InputAlwaysEnabled; }
    void SetInputAlwaysEnabled(bool enabled) { m_InputAlwaysEnabled = enabled; }
    bool IsMouseShown() const { return m_MouseShown; }
    const KX::Rectf& GetKitchenArea() const { return m_KitchenArea; }
    Focus9Slice* GetFocusSpotlight() const { return m_FocusSpotlight.Get(); }
    const KX::utf8string& GetPreShiftAnimationName() const { return m_PreShiftAnimationName; }

    class MazLevelFactory;

    // --- script properties bound straight to these fields ---
    bool hasSkipStory = false;
    bool isGuiAtSide = false;
    int star1Score = 1;
    int star2Score = 2;
    int star3Score = 3;
    int endLevelDelay = 1000;
    bool autoStartShift = true;
    bool hasEventBar = false;
    bool isShiftClosed = false;
    bool showGuiBarsAfterShiftFinish = false;
    bool playEndLevelSound = true;
    // The request that the level's crime-scene markers chose last.
    KX::utf8string lastCrimeSceneRequest;

protected:
    // Held weakly: a patient may leave and be purged between two clicks.
    KX::WeakPtr<Customer> m_LastClickedCustomer;
    KX::WeakPtr<Customer> m_ClickedCustomer;
    float m_MoodModifierTotal = 0.0f;
    bool m_MoodModifierTotalDone = false;
    // Weak: a chooser or a script may purge a modifier during the shift.
    KX::KXVector<KX::WeakPtr<MoodModifier>> m_MoodModifiers;
    bool m_LeaveIfArrivingAngry = false;
    KX::KXVector<KX::utf8string> m_Minigames;
    // One per minigame: the "_start" number, then raised at every play.
    KX::KXVector<int> m_MinigameStartTimes;
    KX::KXVector<KX::utf8string> m_OrderedProducts;
    KX::utf8string m_LastOrderKey;
    bool m_InputAlwaysEnabled = false;
    bool m_FirstTimeStar1 = true;
    bool m_FirstTimeStar2 = true;
    bool m_FirstTimeStar3 = true;
    // The main tray first.
    KX::KXVector<KX::SmartPtr<Tray>> m_Trays;
    int m_ScoreBarMax = 4;
    int m_DeliveryCombo = 0;
    bool m_SkipHiddenByTask = false;
    int32_t m_ShiftState = ShiftState::None;
    KX::WeakPtr<StationaryCharacter> m_Cleaner;
    KX::WeakPtr<StationaryCharacter> m_Entertainer;
    KX::SmartPtr<KX::Sprite> m_ChoiceContinueButton;
    KX::SmartPtr<KX::Sprite> m_MapButton;
    KX::SmartPtr<KX::Sprite> m_ShopButton;
    KX::SmartPtr<KX::Sprite> m_MenuButton;
    KX::SmartPtr<KX::Sprite> m_ScoreText;
    KX::SmartPtr<KX::Sprite> m_ScoreValue;
    KX::SmartPtr<KX::Sprite> m_EpisodeValue;
    KX::SmartPtr<KX::Sprite> m_ScoreBar;
    KX::SmartPtr<KX::GameNode> m_ScoreMarker;
    KX::SmartPtr<KX::Sprite> m_ClockFrame;
    KX::SmartPtr<ThresholdSprite> m_ClockFramePassed;
    KX::SmartPtr<KX::Sprite> m_ClockPointer;
    KX::SmartPtr<KX::Sprite> m_ClockPointerShadow;
    std::shared_ptr<KX::ModifierBlink> m_ClockBlink;
    KX::SmartPtr<KX::Sprite> m_StarIndicators[3];
    KX::SmartPtr<KX::Sprite> m_StarScoreLabels[3];
    KX::SmartPtr<KX::Sprite> m_StarReachedFloaters[3];
    KX::SmartPtr<ChallengeBar> m_ChallengeBar;
    KX::SmartPtr<KX::Sprite> m_SkipStoryButton;
    KX::Point_t<float> m_SkipButtonScale{0.0f, 0.0f};
    float m_SkipButtonDownScale = 0.0f;
    KX::SmartPtr<KX::Sprite> m_SkipMinigameButton;
    KX::SmartPtr<KX::Sprite> m_ClickToContinue;
    KX::SmartPtr<KX::Sprite> m_ClickToContinueMinigame;
    KX::SmartPtr<Focus9Slice> m_FocusSpotlight;
    // Its current value is the level's time factor.
    std::shared_ptr<KX::ModifierAlpha> m_TimeFactorFader;
    // Kept while the level lives, so blocked cells also count as locked.
    KX::KXVector<GridNodeLock> m_BlockedCells;
    KX::Rectf m_KitchenArea{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_ExitAllCharacters = false;
    KX::KXVector<PossibleProduct> m_PossibleProducts;
    std::shared_ptr<Checkout> m_CurrentCheckout;
    std::shared_ptr<PendingBonuses> m_PendingBonuses;
    int m_BonusFloaterCounter = 1;
    std::shared_ptr<ChallengeManager> m_ChallengeManager;
    std::shared_ptr<BonusManager> m_BonusManager;
    KX::Point_t<float> m_ViewOffset{0.0f, 0.0f};
    KX::Point_t<float> m_VisibleSize{0.0f, 0.0f};
    float m_ViewScale = 0.0f;
    float m_ViewInverseScale = 0.0f;
    // Owned here (and released with the level): nothing else outlives its use.
    std::unique_ptr<MenuChooser> m_MenuChooser;
    // The product panel the shift's entry asks to show before it starts.
    KX::WeakPtr<ProductChooser> m_ProductPanel;
    bool m_MouseShown = false;
    int m_MouseTipDelay = 500;
    bool m_KeepScale = false;
    bool m_KeepPosition = false;
    float m_StarMarkerOffsetX = -30.0f;
    KX::utf8string m_PreShiftAnimationName;

private:
    // --- the steps of the setup, the initialisation and the end of the
    // pre-shift choice that have names of their own ---
    void SetupCamera(const KX::LuaVar& description);
    void ReadKitchenArea(const KX::LuaVar& description);
    void PrepareChallengeBar();
    // A daily shift's hero wears the look of the running daily challenge's
    // hero; other shifts keep the level's own.
    void ApplyDailyHeroLook();
    void SetupMainTray();
    void SetupTrayVisibility();
    // With checkUpgrade, only when the entertainer's upgrade is owned.
    void PlaceEntertainerAtEntrance(bool checkUpgrade);
    void RunInitScene();
    void MakeStarReachedFloaters();
    // storyStarScores[episode][shift] of the current player; nil without.
    KX::LuaVar StoryStarScores() const;
    void ReadStarThresholds();
    void LowerFirstStarForDecorations();
    void ShowStarThresholds();
    void ShowLastResultAtSide();
    void LinkControllers();
    void CreateQueuePositions();
    void SetInitialStocks();
    void UpdateStarIndicatorVisibility();
    void ApplyHeroAbilities();
    void FadeOutChoiceLayers(KX::Scene* scene);
    // The "product_chooser" panel beside the choice, on shifts whose entry
    // has `productPanel`; the start of the shift closes one still open.
    void OpenProductPanel(KX::Scene* scene);
    void CloseProductPanel();
    void StartBlackFade(KX::Scene* scene);

    // --- shift flow steps: one step of the state machine per tick ---
    void StepShift(int elapsedMs);
    void StepRunning();
    void StepFinishStart();
    void StepFinishCheck();
    void StepCharactersLeaving();
    // A new challenge manager, the event's challenge set up, the bar opened.
    void StartChallenge();
    // Nothing below the game layer takes clicks any more.
    void CloseAllObjects();
    void ShowTutorialHints();
    // --- the steps of a click ---
    // A click on the kitchen floor walks the hero to the script's home spot.
    void SendHeroHome(const KX::MouseMessageData& mouse);
    // The patient picked before goes back to its idle look once another
    // group is selected.
    void ResetLastClickedCustomer(Object* clicked);
    // Two groups waiting at the lookout swap the tables they were destined
    // for when each table suits the other's next step.
    void ExchangeTables(Customer& first, Customer& second);
    // The select sound, and the picked patient's order look.
    void AnswerPick(Customer* customer);

    // --- triggers: one handler per trigger name, walked in their order ---
    struct TriggerHandler;
    static const TriggerHandler kTriggerHandlers[];
    void PlayCinematicTrigger(const KX::LuaVar& parameters);
    void TrayRemoveTrigger(const KX::LuaVar& parameters);
    void CreateEventTrigger(const KX::LuaVar& parameters);
    void ChallengeTrigger(const KX::LuaVar& parameters);
    void ChallengeAlertTrigger(const KX::LuaVar& parameters);
    void EndGameTrigger(const KX::LuaVar& parameters);
    void CreditsTrigger(const KX::LuaVar& parameters);
    void CreditsEndTrigger(const KX::LuaVar& parameters);

    // --- story ---
    // The time factor swings from `from` to `to` over durationMs once the
    // fader is queued; until then it stands at `from`.
    void RestartTimeFactorFader(float from, float to, int durationMs);
    // The "COVER_" picture of the scene's dialogs fades away.
    void FadeOutCover(int durationMs);
    // Whether the player has seen the current shift's story before (true
    // without a player), so a story shown once may be skipped.
    bool HasSeenCurrentStory() const;

    // --- challenge link ---
    // The script's finishShift after a lost challenge shift, unless the
    // shift was already asked to finish.
    void FinishLostShift();
    // The hero stops and looks sad for the rest of the level.
    void SaddenHero();
    // The challenge bar moves to the middle of the screen.
    void MoveBarToMiddle();

    // --- score bar and stars ---
    void UpdateScoreBarFill(int score, const int thresholds[4]);
    // Star 1, 2 or 3: the floater, the sound, and the burst and sparkles queued.
    void CelebrateStar(int star);

    // --- introductions ---
    // The celebrations of new things on the floor, chained one after another
    // after `chain` (the animation root when empty); the chain's new end.
    std::shared_ptr<KX::Modifier> IntroduceEntertainer(MazPlayer& player, const KX::utf8string& room,
                                                       std::shared_ptr<KX::Modifier> chain);
    std::shared_ptr<KX::Modifier> IntroduceTrays(MazPlayer& player, const KX::utf8string& room,
                                                 std::shared_ptr<KX::Modifier> chain);
    std::shared_ptr<KX::Modifier> IntroduceFloorSprites(MazPlayer& player, const KX::utf8string& room,
                                                        std::shared_ptr<KX::Modifier> chain);
    void CelebrateBoughtStyles(Player& player);
    // The upgrade groups each sprite has celebrated in this level.
    std::vector<std::pair<KX::WeakPtr<SpriteExt>, KX::utf8string>> m_CelebratedStyles;

    // The first area's exit, unless the script names one for the character.
    KX::Pointf GetExitPositionFor(Character* character);
    // Once per shift: the finish check's "finishShift" and the end of level.
    bool m_FinishShiftAsked = false;
    bool m_ShiftEndDone = false;

    // --- HUD and layout ---
    void WriteShiftTitle();
    // The skip buttons and the click-to-continue labels, from blueprints.
    void CreateCornerWidgets();
    // The named element of that kind anywhere in the level; a missing one
    // is reported (once) and its step skipped by the caller.
    template <class T>
    T* FindRequiredHudElement(const char* name) {
        T* found = FindChild<T>(KX::utf8string(name), true);
        if (!found) ReportLayoutGapOnce(KX::utf8string("the HUD has no element \"") + name + "\" of the kind needed");
        return found;
    }
    // What the HUD or the window lacks is logged the first time only: the
    // layout runs again on every resize and the corners on every zoom tick.
    void ReportLayoutGapOnce(const KX::utf8string& what);
    KX::KXVector<KX::utf8string> m_ReportedLayoutGaps;
};

// Registered under "MazLevel": set up from the description, then laid out.
class MazLevel::MazLevelFactory : public KX::FactoryFor<MazLevel> {};

// The star coins or tokens a finished shift earns.
void ComputeStarMoneyReward(bool reached1, bool reached2, bool reached3, int& reward, bool firstTime1, bool firstTime2,
                            bool firstTime3, int score, int previousBest, bool challengeShift);

// The challenge tokens a completed challenge pays for the stars above the
// ones it paid for before: scoreDefinitions[episode], sub-table 4 ("dailyNStar")
// in a daily shift, else sub-table 3 ("challengeNStar"); missing values pay 0.
int ComputeChallengeTokenReward(int episode, bool dailyShift, int stars, int previousStars);

// The filled share of the score bar for a score: the part below the first
// star, then the pieces between the star positions p along the bar, then
// towards the full bar at t[3] (a challenge shift runs from the first star
// straight to the full bar).
float ScoreBarFill(int score, const int t[4], const float p[3], bool challenge);

// The product name without its "[...]" parts; an unclosed "[" cuts the rest.
KX::utf8string StripBracketedParts(KX::utf8string name);
