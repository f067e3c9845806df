#pragma once

// KX::Dialog: the engine's container window. A nine-slice panel that keeps
// its components in a content layer, can be shown, closed and hidden (each
// with a script hook), can centre itself on the screen, can darken
// everything behind it with a cover colour, and takes mouse input as a
// listener that is modal by default. Every scene and every game dialog is
// one; scripts and layouts create it as the class "Dialog".
//
// Clicks of the components: a component added with its commands connected
// reports every click of a node that has no click handler of its own to the
// dialog's command handling (GameNode::HandleCommand), which the game's
// dialogs override.

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/framework/iInputListener.h"
#include "engine/graphics/Color.h"
#include "engine/widgets/BorderSprite.h"

namespace KX {

class GameWindowAbstract;
class Layer;

class Dialog : public BorderSprite, public iInputListener {
public:
    // Values of the state; a scene uses 1 (hidden) and 3 (active) too, the
    // game's dialogs 3 while their hiding animation runs.
    enum eState : int { kStateNew = 0, kStateShown = 2, kStateClosed = 4 };

    Dialog();
    ~Dialog() override;

    // --- the dialog's own virtual operations ---
    virtual void Show();
    virtual void Close();
    virtual void Hide();
    // Runs first in every Render; nothing here.
    virtual void PrepareRender();
    // Adds the node as the content layer's last child; with connectCommands,
    // every node of its subtree without a click handler of its own reports
    // its clicks to this dialog's command handling.
    virtual void AddComponent(GameNode* node, bool connectCommands);
    // Asks the active scene to remove this dialog.
    virtual void RemoveFromScene();
    virtual void OnShow() {}
    virtual void OnClosed() {}
    virtual void OnHidden() {}

    // --- GameNode and Sprite ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    void Render(Graphics& graphics) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override {}
    // The sprite's width and height setters keep the minimum size.
    void SetWidth(float width) override { SetMinWidth(width); }
    void SetHeight(float height) override { SetMinHeight(height); }

    // --- LuaObject (also the render state's and the listener's setup) ---
    void Layout() override;
    void Setup(const LuaVar& description) override;

    // --- iInputListener ---
    bool OnMouseMove(const MouseMessageData& mouse) override;
    // Takes a press inside the dialog.
    bool OnMouseLeftDown(const MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;
    bool OnMouseRightDown(const MouseMessageData& mouse) override;
    bool OnMouseRightUp(const MouseMessageData& mouse) override;
    bool KeepsChildrenInputState() const override { return false; }

    // Each value of a table, in table order, made with the object factory
    // and added with AddComponent; values that make nothing are skipped.
    void AddComponents(const LuaVar& components, bool connectCommands);
    void SetMinWidth(float width);
    void SetMinHeight(float height);
    void SetAutoEnlarge(bool autoEnlarge);
    // Places the top-left corner so that the unscaled dialog is centred on
    // the screen; only while autoCenter is set.
    void ApplyAutoCenter();
    // A uniform scale that makes the dialog cover the whole window.
    void ScaleToFillScreen();

    // --- state ---
    int GetState() const { return m_State; }
    const Color& GetCoverColor() const { return m_CoverColor; }
    void SetCoverColor(const Color& color) { m_CoverColor = color; }
    float GetMinWidth() const { return m_MinWidth; }
    float GetMinHeight() const { return m_MinHeight; }
    float GetDialogCenterOffsetX() const { return m_DialogCenterOffsetX; }
    float GetDialogCenterOffsetY() const { return m_DialogCenterOffsetY; }
    void SetDialogCenterOffsetX(float offset) { m_DialogCenterOffsetX = offset; }
    void SetDialogCenterOffsetY(float offset) { m_DialogCenterOffsetY = offset; }
    bool IsAutoCenter() const { return m_AutoCenter; }
    void SetAutoCenter(bool autoCenter) { m_AutoCenter = autoCenter; }
    bool IsAutoEnlarge() const { return m_AutoEnlarge; }
    bool IsRoundAllPositions() const { return m_RoundAllPositions; }
    void SetRoundAllPositions(bool on) { m_RoundAllPositions = on; }
    Layer* GetComponents() const { return m_Content.Get(); }

    // The application's game window; null without an application or window.
    static GameWindowAbstract* GetGameWindow();

    // --- Lua ---
    class DialogFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

protected:
    // The content layer becomes a child when it has none yet.
    void AttachContent();
    // Calls the Lua field (a function or a table) with the table as only argument.
    void CallHook(const char* name);

    int m_State = kStateNew;

private:
    // Calls self:field(x, y, flag, number) when the field is a function or table.
    void CallMouseHook(const char* name, const MouseMessageData& mouse);
    // Width and height set again, so the anchor and pivot offsets follow them.
    void ReapplySize();

    Color m_CoverColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_DialogCenterOffsetX = 0.0f;
    float m_DialogCenterOffsetY = 0.0f;
    bool m_AutoCenter = false;
    bool m_AutoEnlarge = true;
    bool m_RoundAllPositions = false;
    SmartPtr<Layer> m_Content;
};

// Registered under "Dialog".
class Dialog::DialogFactory : public FactoryFor<Dialog> {};

}  // namespace KX
