// The profile's records of what the decoration book sold and which unlocked
// decorations the player has seen, and the locker that covers a decoration
// until then.
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/profile/Player.h"

namespace {

const char* const kLockerName = "lockerImage";
const char* const kDefaultLockerImage = "lockerimage:shared";

}  // namespace

bool Player::IsObjectUnlockShown(const KX::utf8string& name) const {
    if (!m_UnlockedObjects.IsTable()) return false;
    for (KX::LuaTableIterator it(m_UnlockedObjects), end; it != end; it.Next())
        if (it.Value().IsString() && it.Value().ToString() == name) return true;
    return false;
}

KX::SmartPtr<KX::Sprite> Player::CreateLockerSprite(KX::GameNode* node, float width, float height,
                                                    const KX::Pointf& centre, const KX::utf8string& image) {
    if (!node) return KX::SmartPtr<KX::Sprite>();
    KX::SmartPtr<KX::Sprite> locker(new KX::Sprite());
    locker->SetName(KX::utf8string(kLockerName));
    locker->SetImage(KX::GetImageResource(image.IsEmpty() ? KX::utf8string(kDefaultLockerImage) : image));
    locker->SetAnchorKind(KX::AnchorPoint::Center);
    locker->StretchToSize(width, height);
    locker->SetLocation(centre.x, centre.y);
    node->AddChild(locker.Get());
    return locker;
}

void Player::AnimateMetaUnlock(KX::Sprite* locker, const KX::utf8string& name) {
    if (IsObjectUnlockShown(name)) return;
    if (!m_UnlockedObjects.IsTable()) m_UnlockedObjects = NewScriptTable();
    if (m_UnlockedObjects.IsTable()) m_UnlockedObjects[m_UnlockedObjects.GetLength() + 1] = name;
    if (locker) locker->SetObsolete(true);
}
