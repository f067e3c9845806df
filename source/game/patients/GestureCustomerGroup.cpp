/*
 * Runs a customer group through a treatment that level scripts steer. A state change arrives in
 * EnterState, which handles Eating and HidingGesture itself and passes the other states to
 * CustomerGroup after letting a station's waiting hero go where needed. Each frame CustomerGroup's
 * Tick calls CreateMoodHearts, which hangs the hearts on the station or one of its parts, or fades
 * them while the gesture hides. Both paths share the group's state, its state timer and the single
 * hearts sprite. OfferStationTip stands apart from the class so that other groups can offer their
 * tips through it.
 */
#include "source/game/patients/GestureCustomerGroup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

namespace State = CustomerGroupState;
const KX::utf8string& kHidingGesture = CarerCustomerGroupState::HidingGesture;

const KX::utf8string kGestureTip("STATION_GESTURE_TIP");
const KX::utf8string kDefaultEatingLoop("customer_eating_1_loop");
// At a station the treatment outlasts any timer: the scripts end it.
constexpr int32_t kStationEatTimeMs = 99999;
// Hidden hearts lose this much alpha per millisecond.
constexpr float kGestureFadePerMs = 0.001f;
// The hearts stand this far above the top of the station's overhead.
constexpr float kOverheadHeartsY = 3.0f;

// A script value of another type, nil included, gives the fallback instead of being converted.
float NumberOr(const KX::LuaVar& value, float fallback) {
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : fallback;
}

// Still there, shown, and with its origin inside the window.
bool IsOnScreen(KX::GameNode* node) {
    if (!node || node->IsObsolete() || !node->IsVisible()) return false;
    KX::Application* app = GetApp();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    if (!window) return false;
    const KX::Pointf at = node->GetScreenLocation();
    const float halfWidth = window->GetUnitWidth() / 2.0f;
    const float halfHeight = window->GetUnitHeight() / 2.0f;
    // A distance of at most half the size from the centre is the same as lying between 0 and the
    // full size, edges included. In a window 800 units wide, x = 0 is 400 from the centre and
    // passes, while x = 801 is 401 away and fails.
    return std::fabs(at.x - halfWidth) <= halfWidth && std::fabs(at.y - halfHeight) <= halfHeight;
}

}  // namespace

void OfferStationTip(const KX::utf8string& tipId, KX::GameNode* target) {
    // Held weakly, because the target may be gone by the time the hint asks whether it is on
    // screen.
    const KX::WeakPtr<KX::GameNode> subject(target);
    // The first callback borrows tipId and subject by reference, so it may run only while this
    // call lasts. The second has its own copy of the weak pointer and can be kept longer.
    Hints::TryShowHint(
        tipId,
        [&tipId, &subject] {
            // The dialog finds the pointer's side itself.
            const std::shared_ptr<HintDialogDescription> description =
                Hints::DescribeInstantHint(tipId, subject.Lock().Get());
            description->pointerType = HintDialogDescription::PointerAuto;
            Hints::ShowDescribedHint(description);
        },
        [subject] { return IsOnScreen(subject.Lock().Get()); });
}

GestureCustomerGroup::GestureCustomerGroup() { BindLuaClass("GestureCustomerGroup"); }

GestureCustomerGroup::~GestureCustomerGroup() = default;

bool GestureCustomerGroup::IsMoodDropping() {
    // The gates come before the states: a paused or disabled drop, a story or a finishing shift
    // stops the fall in every state.
    if (IsMoodDropPaused() || !IsMoodDropEnabled()) return false;
    if (Level* level = GetCurrentLevel())
        if (level->IsInStory()) return false;
    if (MazLevel* maz = MazLevel::GetCurrent())
        if (maz->IsShiftFinishing()) return false;
    // The list names the states that rest, so a state missing from it, Eating among them, lets the
    // mood fall. A new state in which the mood should rest has to be added here. The entries are
    // addresses, so no strings are copied.
    static const KX::utf8string* const kResting[] = {&State::None,
                                                     &kHidingGesture,
                                                     &State::Lookout,
                                                     &State::WaitingAtLookout,
                                                     &State::WalkingToTable,
                                                     &State::WaitingAtDirtyTable,
                                                     &State::Thinking,
                                                     &State::Leaving,
                                                     &State::WalkingToCounterFromTable,
                                                     &State::WalkingToCounter};
    const KX::utf8string& state = GetState();
    return std::none_of(std::begin(kResting), std::end(kResting),
                        [&state](const KX::utf8string* resting) { return state == *resting; });
}

// Eating and HidingGesture return before the base class is reached, so anything CustomerGroup does
// on entering them does not happen here. The two states that end the stay do their extra work
// first and then the ordinary entry.
void GestureCustomerGroup::EnterState(const KX::utf8string& state) {
    if (state == State::Eating) {
        EnterEating();
        return;
    }
    if (state == kHidingGesture) {
        ResetMoodStep();
        return;
    }
    if (state == State::WalkingToCounterFromTable || state == State::Leaving) {
        // Only a station keeps a hero waiting; any other table has none to let go.
        if (auto* station = dynamic_cast<SpecialStationTable*>(GetAssignedTable())) station->RemoveWaitHeroTask();
        if (state == State::Leaving) RemoveOrderOverhead(true);
    }
    CustomerGroup::EnterState(state);
}

// Starts the sound, sets the timer, marks the table busy and then calls the script hook. ShowMenu
// calls OnDoneEating once the state timer expires, so without a table the treatment lasts as long
// as the main customer's eatTime.
void GestureCustomerGroup::EnterEating() {
    PlayConsumeAnimations();
    Table* table = GetAssignedTable();
    Customer* main = GetMainCustomer();
    KX::utf8string loop = kDefaultEatingLoop;
    if (table) {
        const KX::LuaVar custom = table->GetTable().Get("eatingLoop");
        // A table may name its own loop; an empty name means that no loop is played.
        if (custom.IsString()) loop = custom.ToString();
    }
    if (main && !loop.IsEmpty()) main->LoopSample(loop, 1.0f, 0.0f, 1.0f);
    Timer& timer = GetStateTimer();
    timer.SetTime(0);
    timer.SetDuration(GetIntValue(main, "eatTime", 0));
    if (table) {
        // The table is set to Busy before the hook, so a script that starts the treatment already
        // finds it in use.
        table->SetTableState(TableState::Busy);
        const KX::LuaVar start = table->GetTable().Get("onStartEating");
        if (start.IsFunction() || start.IsTable()) table->GetTable()["onStartEating"].CallMethod0();
        // Set after the hook, so a duration or elapsed time that the script gives this timer is
        // replaced.
        timer.SetDuration(kStationEatTimeMs);
        timer.SetTime(0);
    }
    RemoveOrderOverhead(false);
    ResetMoodStep();
}

void GestureCustomerGroup::ResetMoodStep() {
    UpdateHeartSprites();
    ResetMoodDropTimer();
}

// Chooses between three placings: the ordinary hearts, the scripted point, and the station's click
// target. The checks for a table and a hearts node made here are what FadeHearts and PlaceHeartsOn
// rely on, since neither repeats them.
void GestureCustomerGroup::CreateMoodHearts(int32_t elapsedMs) {
    const KX::utf8string& state = GetState();
    const bool eating = state == State::Eating;
    Table* table = GetAssignedTable();
    // The gesture's hearts hang on the station: without one they are the ordinary hearts.
    if ((!eating && state != kHidingGesture) || !table) {
        CustomerGroup::CreateMoodHearts(elapsedMs);
        return;
    }
    KX::Sprite* hearts = GetHeartsNode();
    if (!hearts) return;

    // The scripted point counts just for Eating; while the gesture hides, a nil value sends the
    // code on to the fading.
    const KX::LuaVar gesturePosition = eating ? GetTable().Get("moodHeartsGesturePosition") : KX::LuaVar();
    if (IsTrue(gesturePosition)) {
        // Stands at the scripted point of the station's parent, in whole units.
        const int32_t x = KX::TruncateToInt(NumberOr(gesturePosition.Get("x"), 0.0f));
        const int32_t y = KX::TruncateToInt(NumberOr(gesturePosition.Get("y"), 0.0f));
        if (hearts->GetParent() != table) table->AddChild(hearts);
        // The hearts are a child of the table, so the table's own position is taken off. A
        // scripted x of 120.7 becomes 120, and with the table at x = 100 the hearts stand at 20
        // inside it.
        hearts->SetLocation(static_cast<float>(x) - table->GetX(), static_cast<float>(y) - table->GetY());
        UpdateMoodHearts();
        return;
    }

    SpriteExt* overhead = table->GetOverhead().Get();
    KX::GameNode* place = overhead ? static_cast<KX::GameNode*>(overhead) : table;
    // Written once, when the script has set no position, and kept in the overhead's script table.
    // An overhead 50 high gives y = 3 - 50 = -47; a later change of its height does not move the
    // stored point.
    if (overhead && !IsTrue(overhead->GetTable().Get("moodHeartPos"))) {
        KX::LuaVar spot = overhead->GetTable().NewTable();
        spot["y"] = kOverheadHeartsY - overhead->GetHeight();
        overhead->GetTable()["moodHeartPos"] = spot;
    }
    KX::GameNode* target = GetClickTarget(place);
    // Hearts already showing are still placed after the mood stops falling, for instance when a
    // story begins during the treatment.
    const bool shown = (IsMoodDropping() && state != State::InQueueAtCounter && target && state != State::Leaving) ||
                       GetHeartsShown() > 0;
    // While hiding, the hearts keep the parent and the place they had and lose just their alpha.
    if (!eating) {
        FadeHearts(elapsedMs);
        return;
    }
    // Hearts that have faded to 0 are left alone here, so a change back to Eating does not by
    // itself bring them back.
    if (shown && target && hearts->GetColor().alpha > 0.0f) PlaceHeartsOn(target);
}

void GestureCustomerGroup::FadeHearts(int32_t elapsedMs) {
    KX::Sprite* hearts = GetHeartsNode();
    const float alpha = hearts->GetColor().alpha;
    const float toward = alpha > 0.0f ? -1.0f : alpha < 0.0f ? 1.0f : 0.0f;
    // The step runs against the sign of the alpha, and the clamp stops it at 0. From 1.0, a frame
    // of 16 ms leaves 0.984, and about a second in all takes the hearts to 0, where the direction
    // is 0 too.
    hearts->SetAlpha(std::clamp(alpha + toward * static_cast<float>(elapsedMs) * kGestureFadePerMs, 0.0f, 1.0f));
}

void GestureCustomerGroup::PlaceHeartsOn(KX::GameNode* target) {
    KX::Sprite* hearts = GetHeartsNode();
    // The parent is changed just when it differs, because this runs frame after frame.
    if (hearts->GetParent() != target) target->AddChild(hearts);
    KX::Pointf spot(0.0f, 0.0f);
    target->GetTable().Get("moodHeartPos").ToPoint(spot);
    Table* table = GetAssignedTable();
    Customer* main = GetMainCustomer();
    if (IsTrue(table->GetTable().Get("adaptHeartsPosition")) && dynamic_cast<Customer*>(target)) {
        // On a customer the hearts go to the top of the main customer, whatever y the script gave:
        // a height of 120 puts them at y = -120.
        hearts->SetLocation(spot.x, main ? -main->GetHeight() : 0.0f);
    } else {
        KX::LuaState* lua = KX::LuaState::GetMain();
        // Read anew on each call, with every missing part falling back to no displacement, so
        // hearts can be placed without the global table.
        const KX::LuaVar parameters = lua ? lua->GetGlobals().Get("HeartAnimationParameters") : KX::LuaVar();
        const KX::LuaVar displacement = parameters.IsTable() ? parameters.Get("bubbleYDisplacement") : KX::LuaVar();
        hearts->SetLocation(spot.x, spot.y + (IsTrue(displacement) ? NumberOr(displacement, 0.0f) : 0.0f));
    }
    UpdateMoodHearts();
}

void GestureCustomerGroup::DoGestureTip() {
    KX::LuaObject* object = GetTable().Get("tipTarget").ToLuaObject();
    // A tipTarget that is no game node becomes null in the cast, and the tip is then offered
    // without a target.
    OfferStationTip(kGestureTip, dynamic_cast<KX::GameNode*>(object));
}

void GestureCustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<CustomerGroup>(state, "GestureCustomerGroup", "CustomerGroup");
    // The base methods go into this class's own table first, and the group's four are added to the
    // same table afterwards.
    CustomerGroup::RegisterLuaMethods(classTable);
    using G = GestureCustomerGroup;
    KX::LuaClassBinder<G> bind(state, classTable);
    // Scripts hand over numbers as doubles; the fraction is cut off, so 2.9 steps become 2.
    bind.Method("completeStep", [](G* g) { g->CompleteStep(); })
        .Method("setNumberOfSteps", [](G* g, double steps) { g->SetNumberOfSteps(KX::TruncateToInt(steps)); })
        .Method("resetMoodStep", [](G* g) { g->ResetMoodStep(); })
        .Method("doGestureTip", [](G* g) { g->DoGestureTip(); });
}
