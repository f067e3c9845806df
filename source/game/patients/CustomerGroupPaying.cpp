// Paying, tips and bonuses: what a group books when it pays, the bonuses a
// completed step earns while the hero's hand-over collects them, and the
// group's small floaters.

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/scoring/Checkout.h"
#include "source/game/scoring/PendingBonuses.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// The combo of n orders in a row is worth this much per order.
constexpr int32_t kComboValuePerOrder = 5;

// The money per product of the main patient at the mood.
const char* MoneyKeyOfMood(int32_t mood) {
    // Moods 2 to 6 match none of the tests and fall through to the normal rate, while anything at
    // or below 0 counts as angry and anything from 8 up as ecstatic.
    if (mood <= 0) return "moneyPerProductAngry";
    if (mood == 1) return "moneyPerProductAnnoyed";
    if (mood == 7) return "moneyPerProductHappy";
    if (mood >= 8) return "moneyPerProductEcstatic";
    return "moneyPerProductNormal";
}

// CalculateTipScore asks for a suffix only from mood 2 up, so "Normal" stands for the moods 2 to 6
// there.
const char* TipSuffixOfMood(int32_t mood) {
    if (mood == 8) return "Ecstatic";
    if (mood == 7) return "Happy";
    return "Normal";
}

// The named description of the scripts' floaters table; nil without one.
KX::LuaVar FloaterDescription(KX::LuaState* lua, const char* name) {
    // A null state, a missing floaters table and an entry that is not a table all end the same
    // way: a warning in the log and a nil result. Callers therefore have to test for nil before
    // they write into it.
    const KX::LuaVar floaters = lua ? lua->GetGlobals().Get("floaters") : KX::LuaVar();
    const KX::LuaVar description = floaters.IsTable() ? floaters.Get(name) : KX::LuaVar();
    if (!description.IsTable()) KX_LOG_WARNING("No floater description '%s'", name);
    return description.IsTable() ? description : KX::LuaVar();
}

// The shared floater description gets the table's floater position (or the
// main patient's spot) and the label, and is shown; it keeps both for its next use.
void ShowFloaterOverGroup(CustomerGroup& group, const char* name, int32_t label,
                          const std::function<KX::Pointf(Customer&)>& spotOfMain) {
    KX::LuaVar description = FloaterDescription(group.GetTable().GetState(), name);
    Table* table = group.GetAssignedTable();
    Customer* main = group.GetMainCustomer();
    auto* level = MazLevel::GetCurrent();
    // One of table and main is enough. Once this check has passed, a missing table means main is
    // set, which is what lets the next line dereference it.
    if (description.IsNil() || !level || (!table && !main)) return;
    const KX::Pointf at = table ? table->GetFloaterPosition() : spotOfMain(*main);
    description["x"] = at.x;
    description["y"] = at.y;
    description["extraLabelValue"] = label;
    level->CreateFloater(description);
}

}  // namespace

// ---------------------------------------------------------------------------
// Paying

void CustomerGroup::HandleCustomerPay() {
    // Works in a fixed order: money for the products, the tip, a checkout to book into, the
    // product tips, then either a payment or an immediate departure. Level, main customer, order
    // and challenge may each be missing, and every step checks for the ones it needs.
    auto* level = MazLevel::GetCurrent();
    Customer* main = GetMainCustomer();
    int32_t money = 0;
    if (m_Order) {
        // A number in the group's own script field moneyPerProduct overrides the main patient's
        // rate for the mood. The money follows what was served, not what was ordered: at 10 per
        // product and 3 served products it is 30. Without an order it stays 0, but a tip can still
        // be earned.
        int32_t perProduct = 1;
        const KX::LuaVar own = GetTable().Get("moneyPerProduct");
        if (own.IsNumber())
            perProduct = KX::TruncateToInt(own.ToNumber());
        else
            perProduct = GetIntValue(main, MoneyKeyOfMood(m_Mood), 0);
        money = perProduct * m_ServedProductCount;
    }

    // The base tip and its mood extra come from the main patient's values "tip" and "tip" plus the
    // mood suffix.
    int32_t tip = CalculateTipScore(KX::utf8string("tip"));
    if (tip != 0) {
        // The multiplier's key is built from the place, so a place called "counter" reads
        // counterTipMultiplier. The assigned table's place goes before the group's own, which is
        // used when there is no table or the table names none. A tip of 7 at 1.5 gives 10.5 and is
        // booked as 10.
        Table* table = GetAssignedTable();
        const KX::utf8string place = table && !table->GetPlace().IsEmpty() ? table->GetPlace() : m_Place;
        const float multiplier = main ? main->CalcValue(place + "TipMultiplier", 1.0f) : 1.0f;
        tip = KX::TruncateToInt(static_cast<double>(tip) * multiplier);
    }
    // A checkout the register opened collects every payment until the
    // register closes it; a payment without one opens and closes its own.
    const bool ownCheckout = level && !level->GetCurrentCheckout();
    // Has to come before the payment is added below, because that step looks up the level's
    // current checkout again and books nothing when there is none.
    if (ownCheckout) level->BeginCheckout(nullptr);

    // Product tips are summed over the original items of all steps, and do not depend on the
    // served count. They travel to the checkout beside the total and are not part of it. The loop
    // condition also guards against a missing order or level.
    int32_t productTips = 0;
    for (int i = 0; m_Order && level && i < m_Order->GetStepCount(); ++i) {
        const Step* step = m_Order->GetStep(i);
        if (!step) continue;
        for (const OrderItem& item : step->GetOriginalItems()) {
            const KX::LuaVar settings = level->GetProductSettings(item.name);
            const KX::LuaVar productTip = settings.IsTable() ? settings.Get("productTip") : KX::LuaVar();
            if (productTip.IsNumber()) productTips += KX::TruncateToInt(productTip.ToNumber());
        }
    }

    // A challenge can veto the payment for the current mood, which brings the total to 0 and so
    // leads a paying group into the branch that leaves without booking.
    Challenge* challenge = ChallengeManager::ShiftChallenge();
    int32_t total = m_PaysMoney ? money + tip : 0;
    if (challenge && !challenge->MayPay(m_Mood)) total = 0;
    // A group that pays money but ends up with nothing to pay leaves as served at once, with no
    // payment and no report of tips to the challenge. A group with m_PaysMoney off also has a
    // total of 0, yet it takes the other branch and is booked with that 0.
    if (total == 0 && m_PaysMoney) {
        LeaveServed();
    } else {
        if (Checkout* checkout = level ? level->GetCurrentCheckout() : nullptr)
            checkout->AddPayment(this, total, productTips);
        if (challenge) challenge->OnTipsEarned(tip + productTips);
    }
    // Only a checkout begun by this call is closed here. One that was already open stays open, so
    // that further groups can add their payments to it.
    if (ownCheckout) level->CheckoutPendingPayments(nullptr, KX::LuaVar(), 0);
    m_MoodDropEnabled = false;
}

// Adds the plain value and the one with the mood suffix, both read from the main patient with 0 as
// default. With a "tip" of 4 and a "tipHappy" of 3, mood 7 gives 7. Below mood 2 the extra is
// dropped and the result is 4. The name is a parameter because scripts call this too.
int32_t CustomerGroup::CalculateTipScore(const KX::utf8string& name) {
    Customer* main = GetMainCustomer();
    const int32_t extra = m_Mood >= 2 ? GetIntValue(main, name + TipSuffixOfMood(m_Mood), 0) : 0;
    return GetIntValue(main, name, 0) + extra;
}

// ---------------------------------------------------------------------------
// Delivery bonuses

void CustomerGroup::GetFullOrderMoney(int32_t count, bool quick, Step* step) {
    // Without a level or its pending bonuses nothing below runs, so the challenge hears nothing
    // and the quick bonus is not passed on either.
    auto* level = MazLevel::GetCurrent();
    PendingBonuses* bonuses = level ? level->GetPendingBonuses() : nullptr;
    if (!bonuses) return;
    Challenge* challenge = ChallengeManager::ShiftChallenge();
    const int32_t items = step ? step->GetOriginalItems().Count() : 0;
    // The hand-over must cover the whole step and contain more than one product, so a step with a
    // single item does not earn this bonus when one product is delivered. The money is given as a
    // rate and an item count: 3 delivered for a step of 3 items books the rate with 3.
    if (count > 1 && step && count >= items) {
        const int32_t perProduct = KX::TruncateToInt(level->CalcValue("moneyFullOrderAtOncePerProduct", 0.0f));
        bonuses->AddFullOrder(this, perProduct, items);
        if (challenge) challenge->OnFullOrderAtOnce(count);
    }
    // The current delivery lengthens the running combo by one. A stored combo of 2 becomes a
    // length of 3, worth 5 * 3 = 15; a stored 0 means there is no combo yet and earns nothing.
    if (level->GetDeliveryCombo() > 0) {
        const int32_t length = level->GetDeliveryCombo() + 1;
        bonuses->AddDeliverCombo(this, kComboValuePerOrder * length, length);
        if (challenge) challenge->OnDeliverCombo(length);
    }
    // The handler gets the call even when quick is false, so it learns of slow deliveries as well.
    // A group without a handler gets no quick award from here.
    if (CustomerGroupHandler* handler = GetHandler()) handler->AwardQuickBonus(this, quick);
}

// Tells the challenge about both outcomes, a delivery that was too slow and one that earned the
// bonus. Only a quick delivery needs the level's pending bonuses; if they are missing, it ends
// without a report.
void CustomerGroup::AwardQuickBonus(bool quick) {
    Challenge* challenge = ChallengeManager::ShiftChallenge();
    if (!quick) {
        if (challenge) challenge->OnQuickBonus(false);
        return;
    }
    auto* level = MazLevel::GetCurrent();
    PendingBonuses* bonuses = level ? level->GetPendingBonuses() : nullptr;
    if (!bonuses) return;
    // The patient's quickBonus value is looked up only while m_QuickBonus is exactly 1. For any
    // other value the amount is 0, which skips the hearts and reports false to the challenge.
    const int32_t amount = m_QuickBonus == 1 ? GetIntValue(GetMainCustomer(), "quickBonus", 0) : 0;
    if (amount > 0) {
        // The amount only decides whether the bonus is given; the balloon and the pending bonus
        // receive m_QuickBonus, which is 1 at this point. The cast lets an overhead of another
        // kind, or none, pass without the double heart while the bonus still counts.
        if (auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get())) balloon->ShowDoubleHeart(m_QuickBonus);
        bonuses->AddQuickBonus(this, m_QuickBonus, 0);
        AddHearts(1);
    }
    if (challenge) challenge->OnQuickBonus(amount > 0);
}

// ---------------------------------------------------------------------------
// Floaters

void CustomerGroup::CreateHeartsFloater(int32_t count) {
    // Without a table the floater appears at the main patient's centre.
    ShowFloaterOverGroup(*this, "addHearts", count, [](Customer& main) { return main.GetCenter(); });
}

void CustomerGroup::ShowMinigameScoreFloater(int32_t score) {
    // Without a table the floater appears one patient height above the main patient's position.
    ShowFloaterOverGroup(*this, "minigame", score,
                         [](Customer& main) { return KX::Pointf(main.GetX(), main.GetY() - main.GetHeight()); });
}

// The score is added even when the floater could not be shown, for instance because its
// description is missing.
void CustomerGroup::AddMinigameScore(int32_t score) {
    ShowMinigameScoreFloater(score);
    if (auto* level = MazLevel::GetCurrent()) level->AddScore(score, true);
}

// Plays a coin jump from a script's parameters and, when the coin's description has texts, a label
// tied to it. Nothing is created unless there are a level, a parameter table and a coin
// description.
void CustomerGroup::CreateCoinWithTrail(const KX::LuaVar& params) {
    auto* level = MazLevel::GetCurrent();
    KX::LuaState* lua = GetTable().GetState();
    const KX::LuaVar coinDescription = FloaterDescription(lua, "wishFountainCoin");
    if (!level || !params.IsTable() || coinDescription.IsNil()) return;
    // Fields that the script leaves out are read as 0, so only the table itself is required.
    const int32_t x = KX::TruncateToInt(params.Get("origX").ToNumberOrZero());
    const int32_t y = KX::TruncateToInt(params.Get("origY").ToNumberOrZero());
    const int32_t duration = KX::TruncateToInt(params.Get("duration").ToNumberOrZero());
    const int32_t height = KX::TruncateToInt(params.Get("height").ToNumberOrZero());
    const bool useTail = params.Get("useTail").ToBoolean();
    const int32_t coinSound = KX::TruncateToInt(params.Get("coinSound").ToNumberOrZero());

    KX::SmartPtr<FloaterSequence> sequence = level->StartFloaterSequence();
    const std::shared_ptr<KX::Modifier> root = level->GetAnimationRoot();
    // The description is shared by all users of the scripts' floaters table, so the position is
    // written into a copy.
    KX::LuaVar coin = coinDescription.Copy(-1);
    coin["x"] = x;
    coin["y"] = y;
    // The jump may move its sound on; the text is the one of the sound asked for.
    int32_t soundCounter = coinSound;
    KX::SmartPtr<BonusFloater> jump(new BonusFloater());
    // The returned modifier is kept because the label below is set up on it instead of on the
    // animation root, which ties the text to the jump.
    const std::shared_ptr<KX::Modifier> chain =
        jump->AddCoinJump(*sequence, 0, coin, root, root, &soundCounter, this, duration, height, useTail);

    const KX::LuaVar texts = coin.Get("texts");
    const KX::LuaVar generic = FloaterDescription(lua, "generic");
    // The label is optional: without texts on the coin, or without a generic description to copy,
    // the coin still jumps alone.
    if (!texts.IsNil() && !generic.IsNil()) {
        KX::LuaVar text = generic.Copy(-1);
        text["textId"] = texts.Get(coinSound);
        // The displacement comes from the coin's description and defaults to 0. An origX of 100
        // with a floaterXDisplacement of 12 puts the text at x 112.
        int32_t dx = 0, dy = 0;
        ReadIntField(coin, "floaterXDisplacement", dx, 0);
        ReadIntField(coin, "floaterYDisplacement", dy, 0);
        text["x"] = x + dx;
        text["y"] = y + dy;
        int32_t counter = 1;
        KX::SmartPtr<BonusFloater> label(new BonusFloater());
        label->Setup(*sequence, 0, text, root, chain, &counter);
    }
    // The sequence goes to the level only after the coin and the label have been set up in it.
    level->TrackFloaterSequence(sequence);
}

// A table is preferred as the starting point, and only then is the sound played. A group without
// one uses the sprite it is served at, silently; with neither, nothing happens.
void CustomerGroup::CreateFloatingHeart() {
    Level* level = GetCurrentLevel();
    if (!level) return;
    if (Table* table = GetAssignedTable()) {
        const KX::Pointf at = table->GetFloaterPosition();
        Effects::FlyBigHeart(level->GetFloaterLayer(), at.x, at.y);
        PlaySampleByName(KX::utf8string("customer_happy:sound"), 1.0f, 0.0f, 1.0f);
        return;
    }
    if (auto* served = dynamic_cast<SpriteExt*>(GetServedObject())) {
        const KX::Pointf at = served->GetFloaterPosition();
        Effects::FlyBigHeart(level->GetFloaterLayer(), at.x, at.y);
    }
}

// ---------------------------------------------------------------------------
// Lua

void CustomerGroup::RegisterPayingLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using G = CustomerGroup;
    KX::LuaClassBinder<CustomerGroup> bind(state, classTable);
    // These names are what scripts call, so renaming one breaks the scripts that use it. Each
    // lambda only forwards to the C++ method of the same purpose.
    bind.Method("calculateTipScore", [](G* g, const KX::utf8string& name) { return g->CalculateTipScore(name); })
        .Method("createCoinWithTrail", [](G* g, const KX::LuaVar& params) { g->CreateCoinWithTrail(params); })
        .Method("createFloatingHeart", [](G* g) { g->CreateFloatingHeart(); });
}
