/*
 * Marks waiting VIP groups with a blinking alert and fails the rule when they are passed over or
 * lost. An order made for a VIP group at a table shows the alert and raises m_VipCount; serving
 * the group or its leaving hides the alert and lowers the count. Deliveries to other groups look
 * at that count. The alert and its shown flag live in each group's script table, so the rule keeps
 * no list of groups.
 */
#include "source/game/challenges/rules/conduct/VIPChallenge.h"

#include <string>

#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/FailureText.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/products/ProductAnimations.h"

namespace {

using ProductAnimations::On;
using ProductAnimations::RunOnLevel;

constexpr int kFadeMs = 300;
constexpr int kCentredAnchor = 4;
constexpr int kAddedBlend = 1;
constexpr float kAlertOffsetX = 37.0f;
constexpr float kAlertOffsetY = 10.0f;

// Follows Lua's own idea of truth: nil and false are unset, while 0 or an empty string counts as
// set.
bool IsSet(const KX::LuaVar& value) { return !value.IsNil() && !(value.IsBoolean() && !value.ToBoolean()); }

// Reads through the pointer without a test, so callers must rule out a null group first.
bool IsVip(CustomerGroup* group) { return IsSet(group->GetTable().Get("vip")); }

KX::Sprite* AlertOf(CustomerGroup* group) {
    KX::Sprite* alert = nullptr;
    if (!group->GetTable().Get("alert").TryToObject(alert)) return nullptr;
    return alert;
}

KX::SmartPtr<KX::Sprite> CentredSprite(const char* image, float x, float y) {
    KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite(x, y, KX::GetImageResource(KX::utf8string(image))));
    sprite->SetAnchorKind(kCentredAnchor);
    // Starts fully transparent; the alert appears through FadeTo and the glow through its blink.
    sprite->SetAlpha(0.0f);
    return sprite;
}

// The alert over the group's table, with its glow blinking for good.
KX::Sprite* MakeAlert(Table* table) {
    const KX::Pointf centre = table->GetLocalCenter();
    KX::SmartPtr<KX::Sprite> alert =
        CentredSprite("alert:gamescene", centre.x + kAlertOffsetX, centre.y + kAlertOffsetY);
    // The table has to hold the alert before this function ends, because the local smart pointer
    // goes away and only a raw pointer is returned.
    table->AddChild(alert.Get());
    KX::SmartPtr<KX::Sprite> glow = CentredSprite("alert_glow:gamescene", 0.0f, 0.0f);
    glow->SetBlendMode(kAddedBlend);
    alert->AddChild(glow.Get());
    RunOnLevel(On<KX::ModifierBlink>(glow.Get(), 0.0f, 1.0f, kFadeMs, kFadeMs, 0, 0, 0, true, KX::Easing()));
    return alert.Get();
}

void FadeTo(KX::Sprite* sprite, float alpha) {
    RunOnLevel(On<KX::ModifierAlpha>(sprite, alpha, kFadeMs, false, KX::Easing()));
}

}  // namespace

VIPChallenge::VIPChallenge() { BindLuaClass("VIPChallenge"); }

void VIPChallenge::ShowAlert(CustomerGroup* group) {
    // The caller has already checked that there is a table; MakeAlert uses it without a test.
    Table* table = group->GetAssignedTable();
    KX::Sprite* alert = AlertOf(group);
    // A sprite from an earlier order is used again, so a group that orders twice gets no second
    // alert on its table.
    if (!alert) {
        alert = MakeAlert(table);
        KX::LuaVar script = group->GetTable();
        script["alert"] = alert->GetTable();
    }
    FadeTo(alert, 1.0f);
    KX::LuaVar script = group->GetTable();
    // A second order while the alert is still shown stops here, so one group counts once in
    // m_VipCount.
    if (IsSet(script.Get("alertShown"))) return;
    script["alertShown"] = true;
    ++m_VipCount;
}

void VIPChallenge::HideAlert(CustomerGroup* group) {
    KX::Sprite* alert = AlertOf(group);
    KX::LuaVar script = group->GetTable();
    // Serving and leaving both come here; the flag lets only the first of them count. With two VIP
    // groups waiting, serving one brings the count from 2 to 1, and its later leaving keeps it at
    // 1.
    if (!alert || !IsSet(script.Get("alertShown"))) return;
    FadeTo(alert, 0.0f);
    script["alertShown"] = false;
    if (m_VipCount > 0) --m_VipCount;
}

void VIPChallenge::OnOrderCreated(CustomerGroup* group, Order*) {
    // A VIP group without a table gets no alert and does not enter the count, so it does not hold
    // up other groups.
    if (group && group->GetAssignedTable() && IsVip(group)) ShowAlert(group);
}

void VIPChallenge::OnOrderDelivered(CustomerGroup* group, int, const KX::utf8string&) {
    if (group) HideAlert(group);
}

void VIPChallenge::OnDeliveredToGroup(CustomerGroup* group) {
    // Serving any VIP group is fine while several wait; only groups without the mark can break the
    // rule here.
    if (!group || m_VipCount <= 0 || IsVip(group)) return;
    // The result of showing the text decides the failure, so a rule without a "servedWrong" text
    // lets the serve pass.
    if (FailureText::ShowOverGroup(*this, "servedWrong", group)) FailNow();
}

void VIPChallenge::OnGroupLeave(CustomerGroup* group, bool served) {
    if (!group) return;
    // Done before the failure and for served groups too, so the count is right whatever follows.
    HideAlert(group);
    if (!served && IsVip(group)) FailForLeaving(group);
}

// The scripts' animation gets the group's customers as "vip1", "vip2", ...
// and ends the shift itself when there is one.
void VIPChallenge::FailForLeaving(CustomerGroup* group) {
    FailureText::ShowOverGroup(*this, "fail", group);
    KX::LuaState* state = KX::LuaState::GetMain();
    TaskSystem* tasks = GetLevelTaskSystem();
    TaskSystem::AnimationPtr animation;
    if (state && tasks) {
        KX::LuaVar customers = KX::LuaVar::NewTableOn(state);
        int position = 0;
        for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) {
            // The position moves on even for a customer who is gone, so the others keep their
            // place: with the second of three missing, the third is still "vip3".
            const std::string key = "vip" + std::to_string(++position);
            Customer* customer = link.Lock().Get();
            customers[key.c_str()] = customer ? customer->GetTable() : KX::LuaVar(state);
        }
        animation = tasks->CreateAnimation(KX::utf8string("challengeLost"), customers, KX::LuaVar());
    }
    // -1 leaves the end of the shift to the animation. Without one, be it for lack of a state, a
    // task system or a script, the rule ends by its own delay.
    m_Manager->Fail(animation ? -1 : kFailDelayMs);
}

void VIPChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "VIPChallenge", "Challenge");
}
