// The padlocks over the decoration book's decorations: the list of those the
// player has seen unlocked, and the padlock that springs open over one the
// player's progress has just unlocked.
#include <memory>

#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/sound/Sound.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/profile/Player.h"

namespace {

// Whether the locker is still shown: in a parent and not on its way out.
bool IsShown(const KX::Sprite* locker) { return locker && locker->GetParent() && !locker->IsObsolete(); }

}  // namespace

// Searches the list from start to end for the exact name. Entries that are not strings are passed
// over, and without a table nothing counts as unlocked.
bool Player::IsObjectUnlocked(const KX::utf8string& name) const {
    if (!m_UnlockedObjects.IsTable()) return false;
    const int count = m_UnlockedObjects.GetLength();
    for (int i = 1; i <= count; ++i) {
        const KX::LuaVar entry = m_UnlockedObjects.Get(i);
        if (entry.IsString() && entry.ToString() == name) return true;
    }
    return false;
}

// Builds a centred padlock and adds it to the parent; without a parent the result is an empty
// pointer.
KX::SmartPtr<SpriteExt> Player::CreateLockerSprite(KX::GameNode* parent, int width, int height, float x, float y,
                                                   const std::shared_ptr<KX::Image>& image) {
    if (!parent) return KX::SmartPtr<SpriteExt>();
    KX::SmartPtr<SpriteExt> locker(new SpriteExt());
    locker->SetAnchorKind(KX::AnchorPoint::Center);
    KX::Application* app = KX::Application::GetMain();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    // The caller's image comes first, then the standard padlock image; without an application or
    // its resources the sprite gets no image.
    locker->SetImage(image ? image : resources ? resources->GetImage(KX::utf8string(kLockerImage)) : nullptr);
    locker->SetSize(static_cast<float>(width), static_cast<float>(height));
    locker->SetName(KX::utf8string(kLockerName));
    locker->SetFloor(kLockerFloor);
    parent->AddChild(locker.Get());
    locker->SetLocation(x, y);
    return locker;
}

// Plays the opening for a name not yet in the list and does nothing, not even the sound, for one
// already there. The name is recorded only when the animation ends, through CompleteMetaUnlock.
void Player::AnimateMetaUnlock(KX::Sprite* locker, const KX::utf8string& name) {
    if (!locker || IsObjectUnlocked(name)) return;
    const float sx = locker->GetScaleX();
    const float sy = locker->GetScaleY();
    KX::Application* app = KX::Application::GetMain();

    // The player is held weakly: a profile dropped before the end records
    // nothing.
    const std::weak_ptr<KX::MultiInheritSharedFromThis> self = weak_from_this();
    // The sprite may be gone before the delayed steps run, so they look it up through a weak
    // pointer; SetLockerFrame and CompleteMetaUnlock both accept the null that results.
    const KX::WeakPtr<KX::Sprite> padlock(locker);
    if (const std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) {
        const KX::Easing easing;
        const auto on = [locker](const std::shared_ptr<KX::Modifier>& modifier) {
            modifier->SetClient(locker);
            return modifier;
        };
        // Each step is hung on the end of the one before: wait, swell, switch to the open frame,
        // hold, shrink while fading, record. Both scalings start from the scale read above, so at
        // scale 1 with a step of 0.2 it would go from 1 to 1.2 and later from 1 to 0.8.
        std::shared_ptr<KX::Modifier> chain = group->AtEnd(KX::CreateDelayModifier(kUnlockWaitMs));
        chain = chain->AtEnd(on(std::make_shared<KX::ModifierScale>(sx, sy, sx + kUnlockScaleStep,
                                                                    sy + kUnlockScaleStep, kUnlockSwellMs, easing, 1)));
        chain = chain->AtEnd(KX::CreateFunctionModifier([padlock]() { SetLockerFrame(1, padlock.Lock().Get()); }));
        chain = chain->AtEnd(KX::CreateDelayModifier(kUnlockOpenMs));
        chain = chain->AtEnd(on(std::make_shared<KX::ModifierScale>(sx, sy, sx - kUnlockScaleStep,
                                                                    sy - kUnlockScaleStep, kUnlockFadeMs, easing, 1)));
        // Runs beside the shrinking and lasts just as long, so the padlock is fully transparent
        // when the last step removes it.
        chain = chain->Also(on(std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, kUnlockFadeMs)));
        chain->AtEnd(KX::CreateFunctionModifier([self, padlock, name]() {
            const std::shared_ptr<Player> player = std::dynamic_pointer_cast<Player>(self.lock());
            if (player) player->CompleteMetaUnlock(padlock.Lock().Get(), name);
        }));
    } else {
        // No scene to play it in: the padlock opens at once.
        CompleteMetaUnlock(locker, name);
    }

    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    // Reached with or without a scene, and started at once rather than after the chain's first
    // delay.
    if (const std::shared_ptr<KX::Sound> sound =
            resources ? resources->GetSound(KX::utf8string(kUnlockSound)) : nullptr)
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

// Checks the list again because the name may have been added while the animation ran; this keeps
// it free of duplicates. The padlock is removed in either case.
void Player::CompleteMetaUnlock(KX::Sprite* locker, const KX::utf8string& name) {
    if (!IsObjectUnlocked(name)) {
        if (!m_UnlockedObjects.IsTable()) m_UnlockedObjects = NewScriptTable();
        // Lua arrays count from 1, so the first free place is the length plus one: an empty list
        // stores its first name at 1.
        if (m_UnlockedObjects.IsTable()) m_UnlockedObjects[m_UnlockedObjects.GetLength() + 1] = name;
    }
    if (IsShown(locker)) locker->SetObsolete(true);
}

void Player::SetLockerFrame(int frame, KX::Sprite* locker) {
    if (!IsShown(locker)) return;
    // The size is read before the frame changes and set again afterwards, so the open padlock
    // keeps the closed one's size, cut to whole units: 63.8 becomes 63.
    const float width = locker->GetWidth();
    const float height = locker->GetHeight();
    locker->SetFrame(frame);
    locker->SetSize(static_cast<float>(KX::TruncateToInt(width)), static_cast<float>(KX::TruncateToInt(height)));
}
