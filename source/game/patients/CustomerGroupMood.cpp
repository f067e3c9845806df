// The group's mood: how fast it falls while the group waits, the loss of a
// heart, the gains of deliveries, entertainers and scripts, and leaving
// angry.

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/objects/Station.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Serves both to recognise a wait-zone seat by its name and to find where the chair's number
// begins.
const KX::utf8string kWaitzoneChair("waitzone_chair");
constexpr int kRoomCount = 6;
// At an upgraded table the mood runs at this share of its speed.
constexpr float kUpgradedTableShare = 40.0f / 100.0f;
constexpr float kUpgradedTableFloor = 0.05f;
// Bonuses may add up to the full speed or more; this floor keeps the mood falling slowly instead
// of stopping or rising.
constexpr float kSlowestDropSpeed = 0.1f;

// Looked up in the script globals on each call, so a changed table counts from the next reading
// on.
KX::LuaVar MoodModifiers() {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals().Get("moodModifiers") : KX::LuaVar();
}

// The callback is skipped when the shift has no challenge, which spares the callers a null check.
void TellChallenge(const std::function<void(Challenge&)>& tell) {
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) tell(*challenge);
}

void PlaySound(const char* name) { PlaySampleByName(KX::utf8string(name), 1.0f, 0.0f, 1.0f); }

// The number the wait-zone chair's name ends with; empty without one.
KX::utf8string ChairNumber(const KX::utf8string& stationName) {
    // "waitzone_chair2_left" gives "2" and "waitzone_chair12" gives "12". A name that has the
    // prefix but no digits behind it also gives an empty text.
    const std::string name = stationName.Bytes();
    const size_t at = name.find(kWaitzoneChair.Bytes());
    if (at == std::string::npos) return KX::utf8string();
    size_t end = at + kWaitzoneChair.Bytes().size();
    size_t digits = end;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    return KX::utf8string(name.substr(end, digits - end));
}

// The player decorated the chair in the room of the present episode.
bool IsChairDecorated(const KX::utf8string& chairNumber) {
    Player* player = GetCurrentGamePlayer();
    if (!player || chairNumber.IsEmpty()) return false;
    // Episodes outside the known rooms read the nearest one: episode 8 looks at "room6", episode 0
    // at "room1".
    const int room = std::clamp(player->GetEpisode(), 1, kRoomCount);
    const KX::LuaVar bought = player->GetTable().Get(KX::utf8string("room") + KX::IntToString(room));
    if (!bought.IsTable()) return false;
    // The zero is fixed text and not padding: chair "3" is sought as "chair_03", chair "12" as
    // "chair_012".
    const KX::utf8string wanted = KX::utf8string("chair_0") + chairNumber;
    // The list is a Lua array, so it runs from 1 to its length inclusive. Entries that are no text
    // are passed over.
    for (int i = 1; i <= bought.GetLength(); ++i)
        if (bought.Get(i).IsString() && bought.Get(i).ToString() == wanted) return true;
    return false;
}

}  // namespace

bool CustomerGroup::IsMoodDropping() {
    if (m_MoodDropPaused || !m_MoodDropEnabled) return false;
    if (Level* level = GetCurrentLevel())
        if (level->GetPauseCount() > 0) return false;
    if (MazLevel* maz = MazLevel::GetCurrent())
        if (maz->IsShiftFinishing()) return false;
    namespace S = CustomerGroupState;
    // The states in which the group is walking, busy or held up without cost. The test is by
    // exclusion: a new state drains the mood unless it is added here.
    static const KX::utf8string* const kResting[] = {
        &S::None,   &S::WalkingToTable, &S::WaitingAtDirtyTable,       &S::Thinking,
        &S::Eating, &S::Leaving,        &S::WalkingToCounterFromTable, &S::WalkingToCounter};
    return std::none_of(std::begin(kResting), std::end(kResting),
                        [this](const KX::utf8string* state) { return m_State == *state; });
}

void CustomerGroup::UpdateMoodDropSpeed(float extra) {
    const KX::LuaVar mods = MoodModifiers();
    // The table's mark and the mark of the main customer's chair add up; the chairs of the other
    // members do not count.
    float bonus = 0.0f;
    if (Table* table = GetAssignedTable()) {
        Chair* chair = table->GetChairOf(GetMainCustomer());
        if (chair && chair->GetUpgradeMark()) bonus = NumberField(mods, "chairModifier");
        if (table->GetUpgradeMark()) bonus += NumberField(mods, "traysModifier");
    }
    MazLevel* maz = MazLevel::GetCurrent();
    // With a chair bonus of 0.1, a trays bonus of 0.2 and a global modifier of 0.1 the speed is
    // 0.6. In the counter queue a further total of 0.2 brings it to 0.4.
    float speed = 1.0f - bonus - (maz ? maz->GetGlobalMoodModifier() : 0.0f) - extra;
    if (maz && (m_State == CustomerGroupState::InQueueAtCounter || m_State == CustomerGroupState::Paying))
        speed -= maz->GetMoodModifierTotal();
    // The result is stored, not computed on demand, so a change of seat, state or modifier takes
    // effect when this method runs again. Speeds above zero are kept as they are, even below the
    // floor.
    m_MoodDropRate = speed > 0.0f ? speed : kSlowestDropSpeed;
}

double CustomerGroup::GetMoodDropTime() {
    KX::utf8string place("counter");
    // Asked before the table, so a queueing group uses the queue's multiplier even if it still has
    // a table assigned.
    if (m_State == CustomerGroupState::InQueueAtCounter) {
        place = "queue";
    } else if (Table* table = GetAssignedTable()) {
        place = table->GetPlace().IsEmpty() ? KX::utf8string("table") : table->GetPlace();
    }
    const int32_t base = MainMoodDropTime(GetMainCustomer());
    Level* level = GetCurrentLevel();
    // The place forms the field's name, as in "queueMoodDurationMultiplier"; a place the level
    // does not mention keeps the factor 1.
    const double factor = level ? level->CalcValue(place + "MoodDurationMultiplier", 1.0f) : 1.0;
    // The time one heart lasts, in milliseconds: a base of 20000, a place factor of 1.5 and a
    // difficulty factor of 0.8 give 24000.
    return factor * base * MetadifficultyMoodMultiplier();
}

void CustomerGroup::ResetMoodDropTimer() {
    // Halves go to the even neighbour.
    m_MoodTimer.SetDuration(GetMainCustomer() ? static_cast<int32_t>(std::nearbyint(GetMoodDropTime())) : 0);
    m_MoodTimer.SetTime(0);
    ArmHeartBreak();
}

bool CustomerGroup::SetMoodDropPaused(bool paused) {
    m_MoodDropPaused = paused;
    return paused;
}

bool CustomerGroup::IsMoodAboutToDrop() const {
    // A negative duration counts as no time left. With 20000 set and 18500 run, 1500 remain to be
    // compared with the shake time.
    const int32_t left = m_MoodTimer.GetDuration() < 0 ? 0 : m_MoodTimer.GetDuration() - m_MoodTimer.GetTime();
    return static_cast<float>(left) <= m_MoodStartShakeTimeMS;
}

float CustomerGroup::MoodTimerAdvanceFactor() {
    if (Table* table = GetAssignedTable()) {
        // Zero freezes the timer for a group at the wait spot; UpdateMood skips the advance
        // altogether.
        if (table->GetName() == WaitSpot::kTableName) return 0.0f;
        // A rate of 0.6 becomes 0.24 here. A rate of 0.1 would become 0.04 and is raised to the
        // floor of 0.05.
        if (table->GetUpgradeMark()) return std::clamp(m_MoodDropRate * kUpgradedTableShare, kUpgradedTableFloor, 1.0f);
        return m_MoodDropRate;
    }
    Customer* main = GetMainCustomer();
    Station* seat = main ? main->GetStation() : nullptr;
    if (m_State == CustomerGroupState::WaitingAtLookout && seat && seat->GetName().Find(kWaitzoneChair) >= 0) {
        const float chairBonus =
            IsChairDecorated(ChairNumber(seat->GetName())) ? NumberField(MoodModifiers(), "chairmodifier") : 0.0f;
        // A rate of 0.3 less a bonus of 0.25 would leave 0.05 and is lifted to 0.1.
        return std::clamp(m_MoodDropRate - chairBonus, kSlowestDropSpeed, 1.0f);
    }
    return m_MoodDropRate;
}

void CustomerGroup::UpdateMood(int32_t elapsedMs) {
    if (IsMoodDropping() && !m_HeartBreakArmed) {
        Customer* main = GetMainCustomer();
        // On the way out of the wait spot just the timer stands still; gained hearts, the shake
        // and the expiry test below go on.
        const bool leavingTheWaitSpot = main && main->IsWalkingToOutsidePoint();
        if (!leavingTheWaitSpot) {
            const float factor = MoodTimerAdvanceFactor();
            // Fractions of a millisecond are dropped on each tick: 16 ms at 0.6 advance the timer
            // by 9.
            if (factor != 0.0f) m_MoodTimer.Advance(KX::TruncateToInt(double(elapsedMs) * factor));
        }
        AnimateGainedHearts(elapsedMs);
        // The node's tag marks that the warning shake has been dealt with, so later ticks do not
        // start it afresh. It is set even if the heart turns out hidden or half faded.
        if (m_HeartsNode && m_HeartsNode->GetTag() == 0 && IsMoodAboutToDrop()) {
            m_HeartsNode->SetTag(1);
            const KX::KXVector<KX::Sprite*> hearts = Hearts();
            // The mood is used as a zero-based index: mood 3 shakes the fourth sprite. An index
            // past the end gives no heart.
            KX::Sprite* heart = m_Mood < hearts.Count() ? hearts[m_Mood] : nullptr;
            if (heart && heart->IsVisible() && heart->GetColor().alpha == 1.0f &&
                m_HeartsNode->GetColor().alpha == 1.0f)
                ShakeHeart(heart);
        }
        if (m_MoodTimer.IsExpired()) LoseHeart();
    } else if (m_HeartBreakArmed) {
        // While the heart break is armed the mood timer does not move at all; draining resumes on
        // the tick after this timer expires and clears the flag.
        m_HeartBreakTimer.Advance(elapsedMs);
        if (m_HeartBreakTimer.IsExpired()) {
            m_HeartBreakArmed = false;
            m_HeartBreakTimer.SetRunningFlag(false);
        }
        // Hearts gained during the pause still pop in, since the branch above, which normally
        // animates them, is not reached.
        if (m_HeartsShown > 0) AnimateGainedHearts(elapsedMs);
    }
}

void CustomerGroup::LoseHeart() {
    // For a group already at MinMood this sends it away instead of lowering the mood, and the
    // steps below still run.
    ChangeMood(-1);
    ArmHeartBreak();
    m_MoodEverDropped = true;
    if (m_HeartsNode && !m_HeartBreakSound.IsEmpty() && m_HeartsNode->GetColor().alpha > 0.0f)
        PlaySampleByName(m_HeartBreakSound, 1.0f, SpritePan(GetMainCustomer()), 1.0f);
    // What ran past this heart counts toward the next one.
    m_MoodTimer.SubtractPeriod();
    if (m_State == CustomerGroupState::Ordering) {
        // A patient who loses heart tells the order again: an order hidden
        // behind the question mark shows once more, for the level's full
        // showing time, before the countdown hides it again. Nothing else
        // brings a hidden order back.
        ReloadMenuShowTime();
        if (auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get())) balloon->SetOrderShown(true);
    }
    // Set after SubtractPeriod, so that the leftover is worked out with the period that has just
    // run out. Place and state may have changed since then, hence the fresh calculation.
    m_MoodTimer.SetDuration(KX::TruncateToInt(GetMoodDropTime()));
}

void CustomerGroup::ChangeMood(int32_t delta) {
    CancelHeartShake();
    // Without the hearts node the mood itself stays unchanged, not just its display.
    if (!m_HeartsNode) return;
    UnclipHeartFills();
    if (delta < 0) {
        m_MoodEverDropped = true;
        // Tested before the loss is applied: dropping to MinMood makes the group angry but keeps
        // it here, and the next loss makes it leave.
        if (m_Mood == MinMood) {
            LeaveAngryFromZero();
            return;
        }
    } else {
        m_HeartsNode->SetVisible(true);
    }
    const int32_t mood = m_Mood + delta;
    if (mood > MaxMood) m_MoodTimer.SetTime(0);
    // From here on m_Mood is read, the value SetMood stored, and not the wished-for sum, which may
    // lie above MaxMood.
    SetMood(mood);
    if (m_Mood == MaxMood) BecomeEcstatic();
    UpdateHeartSprites();
    TellChallenge([this](Challenge& challenge) { challenge.OnMoodChanged(m_Mood); });
    if (m_Mood == 1) PlaySound("customer_becomes_annoyed:sound");
    if (m_Mood == MinMood) PlaySound("customer_becomes_angry:sound");
    PlayMoodAnimation();
}

void CustomerGroup::LeaveAngryFromZero() {
    if (MazLevel* maz = MazLevel::GetCurrent()) maz->SetLeaveIfArrivingAngry(true);
    m_HeartsNode->SetVisible(false);
    Leave(false);
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (Customer* customer = link.Lock().Get()) customer->PlayDefaultAnimation();
    if (m_GoingToCounter) return;
    // With room at the counter the handler is told right away. Switching the mood drop off keeps
    // UpdateMood from taking further hearts from a group on its way out.
    if (CounterHasFreePosition()) {
        if (CustomerGroupHandler* handler = GetHandler()) handler->OnGroupLeaving(this);
        m_GoingToCounter = false;
        m_CounterDelayRunning = false;
        m_MoodDropEnabled = false;
    } else {
        // The tick sends the group on once the counter has room.
        m_WaitingForCounterSpace = true;
        // The order will not be served any more, so its balloon goes while the group waits for
        // room.
        RemoveOrderOverhead(true);
    }
}

void CustomerGroup::PlayMoodAnimation() {
    KX::KXVector<Customer*> posing;
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (Customer* customer = link.Lock().Get())
            if (!customer->GetCurrentAnimation().animation.IsEmpty()) posing.PushBack(customer);
    // Members without a current animation do not count as posing; if that holds for the whole
    // group, no pose is forced on it.
    if (posing.IsEmpty()) return;

    Table* table = GetAssignedTable();
    KX::utf8string name("sit");
    int32_t playback = Animation::kPlayDefault;
    // Three cases: a group at a table takes the table's order pose, one in the wait zone keeps
    // "sit", and the rest fall back to each customer's default look.
    if (table && m_State != CustomerGroupState::WaitingAtLookout && m_State != CustomerGroupState::Leaving) {
        const KX::LuaVar look = table->GetTable();
        const KX::LuaVar order = look.Get("orderAnimation");
        const KX::LuaVar mode = look.Get("orderAnimationPlayMode");
        name = order.IsString() ? order.ToString() : KX::utf8string("sit_order_right");
        playback = Animation::ParsePlaybackType(mode.IsString() ? mode.ToString() : KX::utf8string("Default"));
    } else if (m_Place != "waitzone") {
        // Standing patients go back to their own idle look.
        for (Customer* customer : posing) customer->PlayDefaultAnimation();
        return;
    }
    if (m_Mood == 1) name += "_sick";
    if (m_Mood == MinMood) name += "_dead";
    if (m_Mood >= 7) name += "_happy";
    // Comes last, so it follows the mood's ending: "sit_order_right" at mood 7 becomes
    // "sit_order_right_happy_normal".
    if (m_DressroomTable) name += "_normal";
    const Animation animation(name, -1, -1, Animation::kStay, playback, false, Animation::kStoryUnset, -1, -1, {});
    PlayAnimation(animation, KX::utf8string("orderFrameTime"));
}

void CustomerGroup::AddHearts(int32_t count) {
    // Differs from ChangeMood in how the gain is shown: the hearts are left to AnimateGainedHearts
    // to pop in, and the members return to their default look instead of a mood pose.
    CancelHeartShake();
    if (!m_HeartsNode) return;
    UnclipHeartFills();
    const int32_t mood = m_Mood + count;
    if (mood > MaxMood) m_MoodTimer.SetTime(0);
    // Counts the hearts still to be popped in. A gain of 3 with room for 1 shows 1; a larger
    // number already waiting is kept.
    if (m_HeartsShown < count) m_HeartsShown = mood > MaxMood ? MaxMood - m_Mood : count;
    SetMood(mood);
    TellChallenge([this](Challenge& challenge) { challenge.OnMoodChanged(m_Mood); });
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (Customer* customer = link.Lock().Get()) customer->PlayDefaultAnimation();
    m_HeartAnimTime = 0.0f;
    // Gained just now: an eating group shows them for its while, also when
    // nothing drained and they pop before the hearts are next placed.
    m_HeartsHideDelay = 0.0f;
    if (m_Mood == MaxMood) BecomeEcstatic();
    for (int32_t i = 0; i < count; ++i) PlaySound("gain_1heart:sound");
}

void CustomerGroup::LeaveAngry() {
    // Takes off the whole mood, so mood 4 falls by 4. At mood 0 the change is 0, which ChangeMood
    // does not treat as a loss, so the group is sent off once, by the call below.
    ChangeMood(-m_Mood);
    Leave(false);
}

void CustomerGroup::FinishBeingEntertained() {
    KX::LuaVar table = GetTable();
    // The mark lives in the group's script table and is set at the end even if the mood was
    // already full, so a group is entertained once.
    if (table.Get("hasBeenEntertained").ToBoolean()) return;
    Level* level = GetCurrentLevel();
    if (m_Mood < MaxMood) {
        const float increase = level ? level->CalcValue("entertainerMoodIncrease", 1.0f) : 1.0f;
        // A fractional increase is cut, so 1.5 gives one heart. Restarting the timer afterwards
        // lets the new heart last its full time.
        ChangeMood(KX::TruncateToInt(increase));
        m_MoodTimer.SetTime(0);
        UpdateHeartSprites();
        if (Table* place = GetAssignedTable()) {
            const KX::Pointf at = place->GetFloaterPosition();
            Effects::FlyBigHeart(level ? level->GetFloaterLayer() : nullptr, at.x, at.y);
            PlaySound("customer_happy:sound");
        }
    }
    // The flag is worked out after the gain, so a group that has just reached MaxMood reports
    // false.
    TellChallenge([this](Challenge& challenge) { challenge.OnGroupEntertained(this, m_Mood < MaxMood); });
    table["hasBeenEntertained"] = true;
}

void CustomerGroup::BecomeEcstatic() {
    // The cleared flag is what stops the drain: IsMoodDropping tests it first. The huge duration
    // keeps the timer far from expiry and from the warning shake as well.
    m_MoodDropEnabled = false;
    m_MoodTimer.SetDuration(INT_MAX);
    const std::shared_ptr<KX::Image> kept = KX::GetImageResource(KX::utf8string("mood_heart_little_golden:gamescene"));
    const std::shared_ptr<KX::Image> fill = KX::GetImageResource(KX::utf8string("mood_heart_golden:gamescene"));
    // Each heart is a sprite with its fill as first child, and both need the golden image. The
    // sprites are refreshed after the swap.
    for (KX::Sprite* heart : Hearts()) {
        heart->SetImage(kept);
        if (auto* inner = dynamic_cast<KX::Sprite*>(heart->GetFirstChild())) inner->SetImage(fill);
    }
    UpdateHeartSprites();
}

void CustomerGroup::RegisterMoodLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using G = CustomerGroup;
    KX::LuaClassBinder<CustomerGroup> bind(state, classTable);
    // Scripts reach these methods by the quoted names, so renaming one here breaks the scripts
    // that call it.
    bind.Method("isMoodDropping", [](G* g) { return g->IsMoodDropping(); })
        .Method("finishBeingEntertained", [](G* g) { g->FinishBeingEntertained(); })
        .Method("setMoodEverDropped", [](G* g, bool dropped) { g->SetMoodEverDropped(dropped); })
        .Method("resetMoodDropTimer", [](G* g) { g->ResetMoodDropTimer(); });
}
