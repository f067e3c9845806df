// Thinking, the menu and eating: the looks a seated group takes between its
// arrival and its payment, what its frame shows while it orders, eats and
// waits to pay, and the three hints a group offers.

#include <climits>
#include <functional>
#include <string>

#include "engine/core/NumberFormat.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/Table.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/Player.h"

namespace {

namespace State = CustomerGroupState;

// The pay balloon shows one icon, in a slightly larger slot than an order's.
constexpr int32_t kPayBalloonSlot = 64;
// Overheads pop in and out.
constexpr int32_t kMealOverheadPopMode = 2;

// A text field of the table's script, or the fallback (also for an empty text when nonEmpty).
KX::utf8string MealTableText(Table* table, const char* key, const char* fallback, bool nonEmpty = false) {
    // A null table is allowed here: the field is then looked up on an empty LuaVar, so callers can
    // pass GetAssignedTable() straight through.
    const KX::utf8string text = TextField(table ? table->GetTable() : KX::LuaVar(), key, fallback);
    return nonEmpty && text.IsEmpty() ? KX::utf8string(fallback) : text;
}

// Goes through MealTableText, so a missing table and a missing field both end up parsed as
// "Default".
int32_t TablePlayback(Table* table, const char* key) {
    return Animation::ParsePlaybackType(MealTableText(table, key, "Default"));
}

// The level's eating animation for the product, when its workAnimation lists one.
bool FindWorkAnimation(const KX::utf8string& product, KX::utf8string& name) {
    // name is written on a match and left untouched otherwise. PlayConsumeAnimations relies on
    // that: it fills name with the table's own choice first and can then ignore the result.
    Level* level = GetCurrentLevel();
    const KX::LuaVar list = level ? level->GetTable().Get("workAnimation") : KX::LuaVar();
    if (!list.IsTable()) return false;
    // The product is turned into a Lua string of the list's own state so that it can be compared
    // with the entries' fields directly.
    const KX::LuaVar wanted = KX::LuaVar::FromString(list.GetState(), product);
    for (KX::LuaTableIterator it(list); !it.AtEnd(); it.Next()) {
        const KX::LuaVar entry = it.Value();
        if (!entry.IsTable() || entry.Get("product") != wanted) continue;
        // The first entry for the product ends the search, even when its anim is no text; name is
        // then emptied and the caller's default is gone.
        const KX::LuaVar anim = entry.Get("anim");
        name = anim.IsString() ? anim.ToString() : KX::utf8string();
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Thinking

void CustomerGroup::DoThinkingAppearance() {
    Table* table = GetAssignedTable();
    Customer* main = GetMainCustomer();
    // The table carries the overhead when the group has one, otherwise the main customer does. The
    // reading pose below needs a table too, so a group without one gets just the bubble.
    SpriteExt* holder = table ? static_cast<SpriteExt*>(table) : main;
    if (m_Place != "counter" && table) {
        const Animation pose(MealTableText(table, "thinkAnimation", "sit_read_right"), -1, -1, Animation::kStay,
                             TablePlayback(table, "thinkAnimationPlayMode"), false, Animation::kStoryUnset, -1, -1,
                             Animation::FrozenFrames());
        PlayAnimation(pose, KX::utf8string("readFrameTime"));
    }
    if (!holder) return;
    Level* level = GetCurrentLevel();
    holder->SetOverheadFrameTime(level ? KX::TruncateToInt(level->CalcValue("thinkIconFrameTime", 0.0f)) : 0);
    // Checked after the pose and the frame time are set, so hiding the bubble leaves the reading
    // pose in place.
    if (GetTable().Get("hideThinkingBubble").AsBool()) return;
    // Lifts the bubble to five sixths of the patient's height, expressed relative to the table. A
    // patient at world y 300 with height 120, at a table with y 280, gives 300 - 100 - 280 + 5 =
    // -75.
    if (table && main && table->GetTable().Get("adaptToCustomerHeight").AsBool())
        holder->SetOverheadPositionY(main->GetWorldY() - main->GetHeight() * 5.0f / 6.0f - holder->GetY() + 5.0f);
    holder->SetOverheadAnimation(KX::utf8string("think_icon"), table, KX::utf8string(), kMealOverheadPopMode);
}

// ---------------------------------------------------------------------------
// The frame's looks, per state

void CustomerGroup::ShowStationIcon() {
    // The cast also yields null when there is no overhead at all. The icon is swapped inside the
    // existing balloon, so its place and its badge stay as they are.
    auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get());
    if (!balloon || balloon->GetSlots().IsEmpty()) return;
    // Without a station ahead there is no icon to show, and the balloon
    // keeps the one it has.
    if (GetCurrentStepName().IsEmpty()) return;
    const Player* player = GetCurrentGamePlayer();
    const int episode = player ? player->GetEpisode() : 1;
    // For the step "xray" in episode 3 this names "icon#xray:room3_icons"; with the station
    // upgraded it is "icon#xray_upgrade:room3_icons". Without a player the icons of room 1 are
    // used.
    const KX::utf8string image = KX::utf8string("icon#") + GetStationIconName(GetCurrentStepName()) + ":room" +
                                 KX::utf8string(std::to_string(episode)) + "_icons";
    balloon->GetSlots()[0]->SetImage(KX::GetImageResource(image));
}

void CustomerGroup::CountDownCatalogTip(int elapsedMs) {
    // The delay is not set again here, so calls after it has run out offer the tip anew.
    m_CatalogHintDelay -= static_cast<float>(elapsedMs);
    if (m_CatalogHintDelay <= 0.0f) ShowCatalogTip();
}

void CustomerGroup::CountDownMenu(int elapsedMs) {
    auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get());
    // A duration of zero or less switches the countdown off and the order stays in view. A hidden
    // order does not count down either, so the time reloaded below waits until the order is shown
    // again.
    if (!balloon || !balloon->IsOrderShown() || m_ShowMenuForShortTimeDuration <= 0) return;
    m_ShowMenuForShortTimeDuration -= elapsedMs;
    if (m_ShowMenuForShortTimeDuration > 0) {
        balloon->SetOrderShown(true);
        return;
    }
    balloon->SetOrderShown(false);
    // Refilled at once, since a value left at zero or below would stop the countdown for the next
    // showing.
    ReloadMenuShowTime();
}

void CustomerGroup::ReloadMenuShowTime() {
    if (Level* level = GetCurrentLevel())
        ReadIntField(level->GetTable(), "showMenuForShortTimeDuration", m_ShowMenuForShortTimeDuration, -1);
}

void CustomerGroup::UpdateStatusObjects() {
    Table* table = GetAssignedTable();
    if (MealTableText(table, "animatedObject", "", true).IsEmpty()) return;
    const int32_t duration = m_StateTimer.GetDuration();
    // The share of the state's time that has passed: 1500 of 6000 gives 0.25. A state without a
    // duration counts as finished, which also avoids dividing by zero.
    const float progress =
        duration > 0 ? static_cast<float>(m_StateTimer.GetTime()) / static_cast<float>(duration) : 1.0f;
    const KX::LuaVar update = table->GetTable().Get("updateStatusObjects");
    if (update.IsCallable()) update.Call(KX::LuaVar::FromNumber(update.GetState(), progress));
}

// The pay balloon hangs over the main customer even when the group has a table, unlike the order
// balloon, so m_OrderOverhead knows nothing of it.
void CustomerGroup::ShowPayBalloon() {
    if (Customer* main = GetMainCustomer())
        main->SetOverhead(GetTipClass(), nullptr, KX::utf8string(), kMealOverheadPopMode);
}

void CustomerGroup::RemovePayBalloonOnTheWay() {
    if (m_State != State::InQueueAtCounter && m_State != State::WalkingToCounter) return;
    Customer* main = GetMainCustomer();
    // Whatever overhead the main customer has is taken off; there is no test that it is the pay
    // balloon.
    if (main && main->GetOverhead()) main->RemoveOverhead(true);
}

KX::SmartPtr<OrderBalloon> CustomerGroup::GetTipClass() { return CreatePayBalloon(); }

KX::SmartPtr<OrderBalloon> CreatePayBalloon() {
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(1, 6));
    Level* level = GetCurrentLevel();
    const KX::utf8string section = level ? level->GetIconSection() : KX::utf8string();
    balloon->SetContents(KX::GetImageResource(KX::utf8string("pay_icon:") + section));
    balloon->SetMargins(kPayBalloonSlot, kPayBalloonSlot);
    balloon->UpdateLayout(1);
    return balloon;
}

// ---------------------------------------------------------------------------
// Eating

void CustomerGroup::PlayConsumeAnimations() {
    Table* table = GetAssignedTable();
    if (!table) return;
    // The animation name is settled in three steps: "work_ground" as the last resort, the table's
    // prefix over it, and the level's entry for the current product over both.
    KX::utf8string name = MealTableText(table, "consumeAnimationPrefix", "work_ground", true);
    FindWorkAnimation(m_CurrentProduct, name);
    const int32_t playback = TablePlayback(table, "orderAnimationPlayMode");
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* customer = link.Lock().Get();
        if (!customer || customer->IsObsolete()) continue;
        // Read per customer, so members of one group may eat at different speeds.
        const int32_t frameTime = KX::TruncateToInt(customer->CalcValue(KX::utf8string("consumeFrameTime"), -1.0f));
        customer->PlayAnimationByName(name, -1, Animation::kStay, frameTime, playback, false, Animation::kStoryUnset,
                                      INT_MIN, INT_MAX, Animation::FrozenFrames());
    }
}

void CustomerGroup::OnDoneEating() {
    // The station is told while the group still has its eating state; SetState below can already
    // run hooks that move the group on.
    if (auto* station = dynamic_cast<SpecialStationTable*>(GetAssignedTable())) station->OnGroupDoneEating();
    SetState(State::None);
    StopEatingSound();
    // A script hook may have sent the group on while it passed through "None".
    if (m_State == State::Ordering) return;
    // The flag is cleared before the hero is touched, so the hero is released once per step, also
    // when the level has none.
    if (m_CharacterStepActive) {
        m_CharacterStepActive = false;
        if (Character* hero = GetLevelHero()) {
            // A hero with tasks waiting takes the walking look at three times the group's frame
            // time, so 40 becomes 120; an idle one uses the plain frame time.
            if (!hero->HasNoTaskEntries())
                hero->PlayAnimationByName(KX::utf8string("walk"), -1, Animation::kStay, m_AnimFrameTime * 3,
                                          Animation::kPlayDefault, false, Animation::kStoryUnset, INT_MIN, INT_MAX,
                                          Animation::FrozenFrames());
            else
                hero->PlayAnimationByName(KX::utf8string("idle"), 1, Animation::kStay, m_AnimFrameTime,
                                          Animation::kPlayDefault, false, Animation::kStoryUnset, INT_MIN, INT_MAX,
                                          Animation::FrozenFrames());
            hero->SetSuppressWalking(false);
        }
    }
    OnStepDone();
}

void CustomerGroup::StopEatingSound() {
    if (Customer* main = GetMainCustomer()) main->StopLoopSample();
}

void CustomerGroup::PlayTreatEffect(int32_t moodChange) {
    auto* target = dynamic_cast<SpriteExt*>(GetServedObject());
    Level* level = GetCurrentLevel();
    // A served object that is no SpriteExt, or a missing level, costs the burst but not the mood
    // change below.
    if (target && level) {
        KX::Pointf point = target->GetFloaterPosition();
        point.y += 10.0f;
        Effects::Burst(level->GetFloaterLayer(), KX::utf8string("treat_blast"), point, 2.0f);
    }
    ChangeMood(moodChange);
}

// ---------------------------------------------------------------------------
// Hints

void CustomerGroup::ShowDirtyTablesHint() {
    const Player* player = GetCurrentGamePlayer();
    // Both limits must hold to suppress the hint: shifts 1 and 2 of episode 1 stay quiet, while
    // shift 3 of episode 1 and shift 1 of episode 2 offer it.
    if (!player || (player->GetUnlockedEpisode() <= 1 && player->GetUnlockedShift() <= 2)) return;
    Customer* main = GetMainCustomer();
    if (!main) return;
    // The callback adjusts the description just for the two upward corner pointers; other pointer
    // types keep the layout they came with.
    Hints::OfferHint(KX::utf8string("DirtyTables"), main, [](HintDialogDescription& description) {
        if (description.pointerType != HintDialogDescription::PointerTopLeft &&
            description.pointerType != HintDialogDescription::PointerTopRight)
            return;
        description.targetOffset = KX::Pointf(0.0f, 40.0f);
        description.targetAnchor = KX::AnchorPoint(KX::AnchorPoint::Left);
    });
}

void CustomerGroup::ShowCatalogTip() {
    Customer* main = GetMainCustomer();
    if (!main) return;
    // Taken now and captured by value, so the callback needs neither the customer nor this group
    // when it runs. The hint itself is attached to the table, hence the patient's overhead height
    // must be added.
    const float lift = main->GetOverheadPosition().y;
    Hints::OfferHint(KX::utf8string("STATION_CATALOG_TIP"), GetAssignedTable(),
                     [lift](HintDialogDescription& description) { description.targetOffset.y += lift; });
}

void CustomerGroup::ShowBathTip() {
    if (Customer* main = GetMainCustomer()) Hints::OfferHint(KX::utf8string("STATION_BATH_TIP"), main, nullptr);
}
