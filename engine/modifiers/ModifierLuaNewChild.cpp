/*
 * Builds an object from a Lua description and hangs it under the client; Tick and a direct Finish
 * share one path.
 */
#include "engine/modifiers/ModifierLuaNewChild.h"

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"

namespace KX {

ModifierLuaNewChild::ModifierLuaNewChild(const LuaVar& description) : m_Description(description) {}

int ModifierLuaNewChild::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierLuaNewChild::Finish() {
    if (IsFinishedBit()) return;
    // Set before the work, so a second call returns above, and a missing client or factory uses up
    // the one attempt.
    SetFinishedBit();
    SmartPtr<GameNode> client = LockClient();
    if (!client) return;
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory) return;
    // Only sprites join the client; anything else made here is released.
    SmartPtr<RefCount> object = factory->CreateObjectFromDescription(m_Description);
    if (SmartPtr<Sprite> sprite = SmartPtrCast<Sprite>(object)) client->AddChild(sprite.Get());
}

}  // namespace KX
