#pragma once
// EventObject: a level object that works with the level's event script. It
// listens to the mouse itself, can leave its own drawing out, and while the
// mouse is over it can show a cursor sprite of the event's choosing in place
// of the system cursor. Its hover ends for good once the event's script
// table says the event is completed. The two step counters are the
// scripts' own.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Graphics;
class MouseMessageData;
class Sprite;
}  // namespace KX

class EventObject : public Object, public KX::iInputListener {
public:
    EventObject();
    ~EventObject() override;

    void Render(KX::Graphics& graphics) override;
    bool IsInputListener() const override { return true; }
    void Setup(const KX::LuaVar& description) override;
    // Both bases at once, as every node that mixes in the listener does.
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void ResetInputState() override;
    // Never takes the move, so objects below still see it.
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;

    // Reads the event's "customCursor"; the level scripts call it once the
    // level is set up. Each call starts one more frame animation.
    virtual void OnLevelInitialized();

    // Hover at a point in screen coordinates.
    void UpdateHover(const KX::Pointf& point);

    KX::Sprite* GetCursorSprite() const { return m_CursorSprite.Get(); }
    bool GetDoRender() const { return m_DoRender; }
    bool GetUseCustomCursor() const { return m_UseCustomCursor; }
    int32_t GetNumSteps() const { return m_NumSteps; }
    int32_t GetStepsDone() const { return m_StepsDone; }

    // --- Lua ---
    class EventObjectFactory;
    // "EventObject" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A hint dialog is open in the active scene.
    static bool IsHintDialogOpen();

    KX::SmartPtr<KX::Sprite> m_CursorSprite;
    bool m_DoRender = true;
    bool m_UseCustomCursor = true;
    int32_t m_NumSteps = 1;
    int32_t m_StepsDone = 0;
};

class EventObject::EventObjectFactory : public KX::FactoryFor<EventObject> {};
