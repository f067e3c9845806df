/*
 * Holds what moving modifiers share: the start point and the way a computed point reaches the
 * client. Start may replace the start point with the client's location, and later points go
 * through SetClientPosition to the chosen setter.
 */
#include "engine/modifiers/ModifierLocation.h"

#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"

namespace KX {

ModifierLocation::ModifierLocation(float startX, float startY, int durationMs, int repetitions, const Easing& easing)
    : ModifierFraction(durationMs, repetitions, easing), m_StartX(startX), m_StartY(startY) {}

ModifierLocation::~ModifierLocation() = default;

void ModifierLocation::Start() {
    // Without a client the start point given at construction stays.
    if (!(m_Options & kOptionTakeStart) || !LockClient()) return;
    const Pointf p = GetClientPosition();
    m_StartX = p.x;
    m_StartY = p.y;
}

Pointf ModifierLocation::GetClientPosition() {
    SmartPtr<GameNode> client = LockClient();
    return client ? client->GetLocation() : Pointf();
}

void ModifierLocation::SetClientPosition(float x, float y) {
    SmartPtr<GameNode> client = LockClient();
    // The setter is called even when the client is gone, so a setter must accept a null client, as
    // the two below do.
    m_Setter(client.Get(), x, y, setX, setY);
}

std::shared_ptr<ModifierLocation> ModifierLocation::UseSizeSetter(const std::shared_ptr<ModifierLocation>& modifier) {
    if (modifier) modifier->m_Setter = &SetSpriteSize;
    return modifier;
}

void ModifierLocation::SetNodePosition(GameNode* client, float x, float y, bool setX, bool setY) {
    if (!client) return;
    if (setX) client->SetX(x);
    if (setY) client->SetY(y);
}

void ModifierLocation::SetSpriteSize(GameNode* client, float x, float y, bool setX, bool setY) {
    Sprite* sprite = dynamic_cast<Sprite*>(client);
    if (!sprite) return;
    if (setX) sprite->SetWidth(x);
    if (setY) sprite->SetHeight(y);
}

}  // namespace KX
