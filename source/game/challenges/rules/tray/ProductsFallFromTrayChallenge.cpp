/*
 * Runs a countdown to the next fall of products from the hero's tray. Update lowers the timer,
 * gives one warning, then starts the animation and parks the timer. The end of the animation calls
 * DropProducts, which removes products and draws the next wait. The timer and the warned flag
 * carry the state from tick to tick.
 */
#include "source/game/challenges/rules/tray/ProductsFallFromTrayChallenge.h"

#include "engine/core/NumberFormat.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/game/challenges/rules/tray/HeroTray.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

ProductsFallFromTrayChallenge::ProductsFallFromTrayChallenge() { BindLuaClass("ProductsFallFromTrayChallenge"); }

namespace {

// No fall while the one under way plays out.
constexpr float kParkedMs = 1e12f;
constexpr int kWarningMs = 500;
constexpr const char* kWarningSound = "tray_is_full:sound";

int RandomBelow(int bound) {
    // A bound of 0 or less gives 0 instead of dividing by zero.
    return bound > 0 ? KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), bound) : 0;
}

int IntKey(const KX::LuaVar& table, const char* key) { return KX::TruncateToInt(table.Get(key).ToNumberOrZero()); }

}  // namespace

void ProductsFallFromTrayChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Warned = false;
    DrawFallTimer();
    // The defaults go in before the table check, so a description that is no table still leaves a
    // sound and a warning time set.
    m_AudioWarning = KX::utf8string(kWarningSound);
    m_WarningAnticipation = kWarningMs;
    if (!description.IsTable()) return;
    const KX::LuaVar anticipation = description.Get("warningAnticipation");
    if (anticipation.IsNumber()) m_WarningAnticipation = KX::TruncateToInt(anticipation.ToNumber());
    description.TryGetString(KX::utf8string("audioWarning"), m_AudioWarning);
}

void ProductsFallFromTrayChallenge::DrawFallTimer() {
    const KX::LuaVar& table = GetTable();
    // With 5000 and 8000 the wait is 5000 plus a remainder by 3000, so 8000 itself is never drawn.
    const int least = IntKey(table, "fallDurationMin");
    const int most = IntKey(table, "fallDurationMax");
    // A maximum below the minimum would draw below it, down to no wait at all.
    m_FallTimer = static_cast<float>(most <= least ? least : least + RandomBelow(most - least));
}

void ProductsFallFromTrayChallenge::Update(int dtMs) {
    m_FallTimer -= static_cast<float>(dtMs);
    // The tick that warns returns before the fall is tested, so the fall comes on a later tick
    // even when one long tick uses up the whole wait.
    if (m_FallTimer <= static_cast<float>(m_WarningAnticipation) && !m_Warned) {
        m_Warned = true;
        if (Tray* tray = FindHeroTray()) tray->DoBlink(true);
        MazLevel* level = MazLevel::GetCurrent();
        if (level && level->GetAnimationRoot()) {
            level->GetAnimationRoot()->AtEnd(
                KX::CreateSoundModifier(KX::GetSoundResource(nullptr, m_AudioWarning), 1.0f, 0.0f, 1.0f));
        }
        return;
    }
    if (m_FallTimer > 0.0f) return;
    MazLevel* level = MazLevel::GetCurrent();
    TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
    const TaskSystem::AnimationPtr fall =
        tasks ? tasks->CreateAnimation(KX::utf8string("fallByTree"), KX::LuaVar(), KX::LuaVar()) : nullptr;
    if (fall) {
        // The animation may outlive the rule, so the callback holds a weak pointer and does
        // nothing once the rule is gone.
        const auto self = weak_from_this();
        fall->AtEndNow(KX::CreateFunctionModifier([self] {
            if (auto rule = std::dynamic_pointer_cast<ProductsFallFromTrayChallenge>(self.lock())) rule->DropProducts();
        }));
    }
    // Floats of this size lie 65536 apart, so subtracting a tick of 16 ms leaves the value as it
    // is, and the timer stays put until DrawFallTimer replaces it. The flag is cleared below so
    // that the next wait can warn again.
    m_FallTimer = kParkedMs;
    m_Warned = false;
}

void ProductsFallFromTrayChallenge::DropProducts() {
    Tray* tray = FindHeroTray();
    const int drops = 1 + RandomBelow(2);
    for (int i = 0; tray && i < drops; ++i) {
        // The list is built anew for each drop, because the removal before it changed the tray. A
        // tray with one ordinary product loses just that one, even when two drops were drawn.
        KX::KXVector<KX::Sprite*> ordinary;
        for (const KX::SmartPtr<KX::Sprite>& product : tray->GetProducts())
            if (product && product->GetTag() == TrayProductTag::Removable) ordinary.PushBack(product.Get());
        if (ordinary.IsEmpty()) break;
        tray->RemoveProduct(ordinary[RandomBelow(ordinary.Count())]);
    }
    if (tray) tray->DoBlink(true);
    DrawFallTimer();
}

void ProductsFallFromTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ProductsFallFromTrayChallenge", "Challenge");
}
