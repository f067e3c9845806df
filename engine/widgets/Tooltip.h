#pragma once
// KX::Tooltip: a frame task that shows the tooltip text of the node under the
// resting pointer. Every frame it searches the game tree from its root for
// the last-drawn visible node with tooltip text under the pointer (a dialog
// drawn later hides what was found before it), shows that text in its label
// near the pointer once the pointer has rested for the show delay, and hides
// it again after the remove delay.
//
// A tooltip made by name joins the application's frame tasks and listens to
// the application's messages for every mouse move; it is not a node of the
// tree, so the input handler's walk would never reach it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/RefCount.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iInputListener.h"
#include "engine/framework/iMessageListener.h"
#include "engine/framework/iTask.h"
#include "engine/math/Point_t.h"

namespace KX {

class GameNode;
class Sprite;

class Tooltip : public iTask, public BaseObject, public iInputListener, public iMessageListener {
public:
    static constexpr int kDefaultShowDelayMs = 1000;
    static constexpr int kDefaultRemoveDelayMs = 10000;
    // The label appears this far below the pointer.
    static constexpr float kBelowPointer = 24.0f;

    Tooltip(const WeakPtr<GameNode>& root, int showDelayMs, int removeDelayMs, const SmartPtr<Sprite>& label);
    ~Tooltip() override;

    // --- iTask ---
    void Start() override;
    void Update(int elapsedMs) override;

    // --- iInputListener ---
    void Setup(const LuaVar& description) override;
    bool OnMouseMove(const MouseMessageData& mouse) override;

    // --- iMessageListener: the application's mouse moves ---
    void OnMessage(const Message& message) override;

    // Hides the label and adds it to the root.
    void AttachLabel();
    // The last-drawn node with tooltip text under the pointer.
    Sprite* FindTooltipNode(GameNode* root) const;
    // The screen size in units; the application's window unless replaced.
    using UnitSizeSource = std::function<Pointf()>;
    void SetUnitSizeSource(UnitSizeSource source) { m_UnitSize = std::move(source); }
    // Adds the tooltip to the application's frame tasks and messages.
    static void JoinApplication(const std::shared_ptr<Tooltip>& tooltip);

    Sprite* GetLabel() const { return m_Label.Get(); }
    int GetShowDelay() const { return m_ShowDelay; }
    int GetRemoveDelay() const { return m_RemoveDelay; }
    const Pointf& GetMousePosition() const { return m_MousePosition; }

    class TooltipFactory;
    static void RegisterLuaClass(LuaState* state);

private:
    void PlaceLabel();
    void Forget();

    SmartPtr<Sprite> m_Label;
    WeakPtr<GameNode> m_Root;
    WeakPtr<Sprite> m_Shown;
    WeakPtr<Sprite> m_UnderPointer;
    Pointf m_MousePosition;
    int32_t m_ShowCountdown = 0;
    int32_t m_ShowDelay;
    int32_t m_RemoveCountdown = 0;
    int32_t m_RemoveDelay;
    UnitSizeSource m_UnitSize;
};

// Registered under "Tooltip" when the game tree is made; new tooltips watch
// that tree and join the application.
class Tooltip::TooltipFactory : public SharedFactory {
public:
    explicit TooltipFactory(const WeakPtr<GameNode>& root) : m_Root(root) {}
    void RegisterLuaClass(LuaState* state) override { Tooltip::RegisterLuaClass(state); }
    std::shared_ptr<BaseObject> Create(const LuaVar& description) override;

private:
    WeakPtr<GameNode> m_Root;
};

}  // namespace KX
