#pragma once
// Object: the base of every level node the player or a script can act on
// (stations, tables, counters, decorations, characters). Over the scriptable
// sprite it is an actor that runs tasks, and it keeps what a clickable,
// workable thing needs: a click state with a cursor, a fading highlight, a
// work position, the grid cells it blocks, a stock with an optional counter
// sprite, an order, the product choice of an upgradeable place, idle
// animations, and a controller that makes several objects act as one.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/CursorRequest.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/feedback/DisplayCounter.h"
#include "source/cm/level/Timer.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/GridNodeLock.h"
#include "source/cm/paths/GridPoint.h"
#include "source/cm/paths/Target.h"

class Character;
class GridNode;
class ObjectController;
class Task;
class WorkTask;

class Object : public SpriteExt, public Actor {
public:
    static constexpr int32_t MouseStateNone = 0;
    static constexpr int32_t MouseStateHighlighted = 1;
    static constexpr int32_t MouseStatePressed = 2;

    Object();
    Object(const Object& other);
    ~Object() override;

    // --- overrides of the sprite ---
    void SetVisible(bool visible) override;
    void ResetInputState() override;
    void Tick(int elapsedMs) override;
    bool IsClickable() override;
    bool IsInputActive() override;
    void UpdateShadowPosition() override;
    void RenderSprite(KX::Graphics& graphics) override;
    bool DefaultIsInside(float x, float y) override;
    void CalcSpriteObstructs() override;
    void Setup(const KX::LuaVar& description) override;

    // --- the object's own operations, in their order ---
    virtual void SetProductChoice(int32_t choice);
    virtual void SetDirection(int32_t direction);
    virtual void OnWorkTaskStarted(Task* task);
    virtual void OnWorkTaskEnded(Task* task);
    virtual bool OnWorkStart(WorkTask* task);
    virtual bool OnWorkUpdate(WorkTask* task, int ms);
    virtual void OnWorkFinish(WorkTask* task);
    virtual void OnWorkCancel(WorkTask* task);
    virtual bool OnWorkClick(WorkTask* task, float x, float y);
    virtual Character* GetWorkCharacter();
    virtual void OnCreate();
    virtual void OnLink();
    virtual bool OnMouseDown();
    virtual bool OnMouseUp();
    virtual void OnMouseEnter(Object* other);
    virtual void OnMouseLeave(Object* other);
    virtual void OnMouseOver();
    virtual void OnMouseOut();
    virtual bool OnClick();
    virtual void HandleTrigger(const KX::utf8string& name, const KX::LuaVar& params);
    virtual bool OnMessageClick(const KX::utf8string& first, const KX::utf8string& second);
    virtual GridNode* GetGridNode();
    virtual void SetMouseState(int32_t state);
    virtual KX::Rectf GetTotalBounds(KX::GameNode* relativeTo);
    virtual void CalcMessagePosition();
    virtual void SetSelected(bool selected);
    virtual bool IsOnlyClickable();
    virtual void SetUsedInGameplay(bool used);
    virtual void IncStock(int32_t amount);
    virtual void DecStock(int32_t amount);
    virtual void UpdateAppearance();

    // --- the actor part ---
    KX::LuaVar GetLuaTable() override { return GetTable(); }
    KX::LuaVar GetLuaTable() const override { return GetTable(); }
    Target GetTarget() override { return Target(m_WorkPos); }
    KX::Pointf GetPosition() override { return m_WorldPosition; }
    KX::GameNode* GetActorNode() override { return this; }

    // --- grid ---
    // A lock of kind 2 on the target's cell; none when it has no cell.
    void SetPositionLock(const Target& target);
    void SetObstructPoints(const KX::KXVector<GridPoint>& points);
    const KX::KXVector<GridPoint>& GetObstructPoints() const { return m_ObstructPoints; }
    const KX::KXVector<GridNodeLock>& GetObstructLocks() const { return m_ObstructLocks; }
    const std::shared_ptr<GridNodeLock>& GetPositionLock() const { return m_PositionLock; }

    // --- setup and product choices ---
    void SetupProductChoiceEffects(const KX::LuaVar& description);
    void ApplyProductEffect(const KX::LuaVar& entry);
    void ApplyPropertySet(const KX::LuaVar& table);
    // The profile key of the saved choice: "choices_<room>_<group>_<place>".
    KX::utf8string GetUpgradeChoiceKey();

    // --- work ---
    bool DispatchWorkUpdate(WorkTask* task, int ms);
    int GetWorkTaskCount();
    bool HasWorkTask() const;
    int GetPendingWorkTaskCount();

    // --- stock ---
    void IncDisplayStock(int32_t amount);
    void DecDisplayStock(int32_t amount);
    void RefreshStockLimit();
    void SetStock(int32_t value);
    void SetStockAndDisplay(int32_t value);
    void ResetStock();
    void SetStockPosition(const KX::Pointf& position);
    int32_t GetMaxStock();
    void CallOnStockChange();
    void CallOnDisplayStockChange();
    void LuaIncStock(const KX::LuaVar& argument);
    void LuaDecStock(const KX::LuaVar& argument);
    void LuaIncDisplayStock(const KX::LuaVar& argument);
    void LuaDecDisplayStock(const KX::LuaVar& argument);
    const DisplayCounter& GetStock() const { return m_Stock; }
    SpriteExt* GetStockDisplay() const { return m_StockDisplay.Get(); }

    // --- orders ---
    // The game makes the order (null without one) and its balloon.
    KX::LuaObject* CreateOrder(const KX::LuaVar& description);
    void RemoveOrder();
    void UpdateOrderOverhead(bool animated);
    KX::LuaObject* GetOrder() const { return m_Order.get(); }

    // --- click state, highlight and idle animations ---
    void SetClickable(bool clickable);
    void SetHighlighted(bool highlighted);
    void SetIsDown(bool down);
    void SetInputActive(bool active);
    // The cursor of that name ("arrow" ... "none"); other names change nothing.
    void SetCursorType(const KX::utf8string& name);
    void ResetIdleAnimTimer();
    void UpdateIdleAnimations(int ms);
    void PlaySampleAtSprite(const KX::utf8string& name, float volume, float pitch);

    // --- controller ---
    // Made on first request, with this object as its only member.
    std::shared_ptr<ObjectController> GetController();
    void SetController(const std::shared_ptr<ObjectController>& controller);
    void AddObjectToController(Object* other);
    void RemoveObjectFromController(Object* other);

    // --- accessors ---
    const KX::Pointf& GetWorkPos() const { return m_WorkPos; }
    void SetWorkPos(const KX::Pointf& position) { m_WorkPos = position; }
    bool IsSelected() const { return m_Selected; }
    int32_t GetMouseState() const { return m_MouseState; }
    const KX::CursorRequest& GetCursorRequest() const { return m_CursorRequest; }
    float GetHighlightCurrentAlpha() const { return m_HighlightCurrentAlpha; }
    float GetHighlightTargetAlpha() const { return m_HighlightTargetAlpha; }
    bool IsGroupHighlighted() const { return m_GroupHighlighted; }
    bool GetUpgradeMark() const { return m_UpgradeMark; }
    int32_t GetOrderMaxHorizontalSlotCount() const { return m_OrderMaxHorizontalSlotCount; }
    void SetUpgradeMark(bool mark) { m_UpgradeMark = mark; }
    void SetDoHighlight(bool on) { m_DoHighlight = on; }
    bool IsUsedInGameplay() const { return m_UsedInGameplay; }
    void SetPlayIdleAnimations(bool play) { m_PlayIdleAnimations = play; }
    const Timer& GetIdleTimer() const { return m_IdleTimer; }
    int32_t GetProductChoice() const { return m_ProductChoice; }
    const KX::utf8string& GetProductGroup() const { return m_ProductGroup; }
    int32_t GetProductPlace() const { return m_ProductPlace; }

    // --- Lua ---
    class ObjectFactory;
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

protected:
    bool m_GroupHighlighted = false;
    bool m_UpgradeMark = false;
    KX::KXVector<GridNodeLock> m_ObstructLocks;
    bool m_UseLargeClickArea = false;
    std::shared_ptr<ObjectController> m_Controller;
    KX::Pointf m_WorkPos{0.0f, 0.0f};
    KX::KXVector<GridPoint> m_ObstructPoints;
    std::shared_ptr<GridNodeLock> m_PositionLock;
    DisplayCounter m_Stock;
    KX::SmartPtr<SpriteExt> m_StockDisplay;
    bool m_Selected = false;
    bool m_Clickable = false;
    bool m_InputActive = true;
    bool m_UsedInGameplay = true;
    bool m_DoHighlight = true;
    bool m_BlinkLikeProduct = false;
    KX::CursorRequest m_CursorRequest{1};
    int32_t m_MouseState = MouseStateNone;
    float m_HighlightCurrentAlpha = 0.0f;
    float m_HighlightTargetAlpha = 0.0f;
    KX::utf8string m_HighlightSound;
    bool m_AlwaysLockObstructPoints = false;
    std::shared_ptr<KX::LuaObject> m_Order;
    int32_t m_OrderMaxSlotCount = 10;
    int32_t m_OrderMaxHorizontalSlotCount = 2;
    KX::utf8string m_ProductGroup;
    int32_t m_ProductPlace = 1;
    int32_t m_ProductPart = 1;
    int32_t m_ProductChoice = 0;
    KX::LuaVar m_Description;
    KX::KXVector<SpriteExt*> m_UpgradeGroupSprites;
    KX::utf8string m_GroupHighlightSource;
    bool m_PlayIdleAnimations = false;
    Timer m_IdleTimer{0, 0, true};
    int32_t m_LastIdleIndex = -1;

private:
    // The highlight rules of one tick.
    void UpdateHighlightTarget();
    void FadeHighlight(int ms);
    // Refills the group list from the level; false without a group.
    bool CollectUpgradeGroup();
    // The object under "additionalHighlight"; null for anything else.
    Object* GetAdditionalHighlight() const;
    // The current level controller has its pre-shift chooser open.
    bool IsLevelChooserOpen() const;
    // The displayed value as the counter sprite's frame.
    void ShowStockFrame();
    // Tells the level of a change of the real stock from that value.
    void ReportStockChange(int32_t old);
};

// Registered under "Object": an object set up from the description, then laid out.
class Object::ObjectFactory : public KX::FactoryFor<Object> {};
