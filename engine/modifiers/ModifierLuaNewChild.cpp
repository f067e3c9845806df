#include "engine/modifiers/ModifierLuaNewChild.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"

namespace KX {

ModifierLuaNewChild::ModifierLuaNewChild(const LuaVar& description) : m_Description(description) {}

int ModifierLuaNewChild::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierLuaNewChild::Finish() {
    if (IsFinishedBit()) return;
    SetFinishedBit();
    SmartPtr<GameNode> client = LockClient();
    if (!client) return;
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory) return;
    // Only sprites join the client. The sprite class arrives with the
    // subsystem that owns it; until then every object made here is released.
    SmartPtr<RefCount> object = factory->CreateObjectFromDescription(m_Description);
    if (object) {
        KX_LOG_WARNING("newChild: sprites are not available yet; the new %s is not added",
                       SmartPtrCast<GameNode>(object) ? "node" : "object");
    }
}

}  // namespace KX
