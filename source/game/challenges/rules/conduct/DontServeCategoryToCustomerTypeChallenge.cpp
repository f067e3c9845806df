/*
 * Fails the rule when a listed customer type receives a product of a forbidden category. Setup
 * fills two name lists from the description, and the two small lookups test a type or a product
 * against them. Each delivery to a listed group either fails the rule, with a text and an
 * animation, or checks whether the group's current step can be closed early. Leaving groups of a
 * listed type only raise the progress.
 */
#include "source/game/challenges/rules/conduct/DontServeCategoryToCustomerTypeChallenge.h"

#include <algorithm>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/Animation.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/FailureText.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"

namespace {

constexpr int kDefaultFrameTimeMs = 100;

// A single name, or every value of a list in the table's own order.
void AppendNames(const KX::LuaVar& value, KX::KXVector<KX::utf8string>& names) {
    // A lone string and a list both end up as entries of the same vector; a missing value or
    // another kind adds nothing.
    if (value.IsString()) {
        names.PushBack(value.ToString());
        return;
    }
    if (!value.IsTable()) return;
    for (KX::LuaTableIterator it(value), end; it != end; it.Next()) names.PushBack(it.Value().AsString());
}

bool Contains(const KX::KXVector<KX::utf8string>& names, const KX::utf8string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

DontServeCategoryToCustomerTypeChallenge::DontServeCategoryToCustomerTypeChallenge() {
    BindLuaClass("DontServeCategoryToCustomerTypeChallenge");
}

// Without a "goal" the rule shows no count.
void DontServeCategoryToCustomerTypeChallenge::Setup(const KX::LuaVar& description) {
    // Cleared ahead of the base call, so that a goal read there is not wiped.
    m_Goal = 0;
    Challenge::Setup(description);
    if (!description.IsTable()) return;
    AppendNames(description.Get("customerTypes"), m_CustomerTypes);
    // The single "id" joins the list, so a description can name one type without a table.
    if (!m_Id.IsEmpty()) m_CustomerTypes.PushBack(m_Id);
    AppendNames(description.Get("forbidden"), m_ForbiddenCategories);
}

bool DontServeCategoryToCustomerTypeChallenge::IsListedType(const KX::utf8string& customerType) const {
    return Contains(m_CustomerTypes, customerType);
}

bool DontServeCategoryToCustomerTypeChallenge::IsForbidden(const KX::utf8string& product) const {
    // The forbidden list holds categories, so the product is first turned into its category; a
    // product name in the list would match only a category of the same name.
    return Contains(m_ForbiddenCategories, ChallengeManager::GetProductCategory(product));
}

void DontServeCategoryToCustomerTypeChallenge::OnProductDelivered(CustomerGroup* group,
                                                                  const KX::utf8string& customerType,
                                                                  const KX::utf8string& product) {
    // Deliveries after a failure are ignored, so the text and animation are not started again.
    if (!group || m_Manager->IsFailed() || !IsListedType(customerType)) return;
    if (IsForbidden(product)) {
        FailureText::ShowOverGroup(*this, "fail", group);
        PlayFailAnimation(group);
        FailNow();
        return;
    }
    // The group need not wait for products it may not have.
    Order* order = group->GetOrder();
    // A group without an order gives no step, and nothing is closed.
    Step* step = order ? order->GetStep(order->GetCurrentStepIndex()) : nullptr;
    if (!step) return;
    const auto& left = step->GetItemsToDeliver();
    // One allowed item keeps the step open: forbidden and allowed left waits, two forbidden left
    // closes. An empty list also passes this test.
    if (std::all_of(left.begin(), left.end(), [this](const OrderItem& item) { return IsForbidden(item.name); }))
        step->DeliverAll();
}

void DontServeCategoryToCustomerTypeChallenge::PlayFailAnimation(CustomerGroup* group) {
    KX::utf8string animation;
    // The animation is optional: with no name the failure shows just its text.
    if (!GetTable().TryGetString(KX::utf8string("failAnimation"), animation) || animation.IsEmpty()) return;
    const KX::LuaVar frameTimeValue = GetTable().Get("failFrameTime");
    // Nil is tested apart from zero, so a missing "failFrameTime" gives 100 ms while a written 0
    // stays 0.
    const int frameTime =
        frameTimeValue.IsNil() ? kDefaultFrameTimeMs : static_cast<int>(frameTimeValue.ToNumberOrZero());
    for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) {
        KX::SmartPtr<Customer> customer = link.Lock();
        // Tested before StopSitting, so a customer who cannot play the animation is not made to
        // stand up for it.
        if (!customer || !customer->CanPlayAnimation(animation)) continue;
        customer->StopSitting();
        customer->PlayAnimationByName(animation, 1, Animation::kStay, frameTime, Animation::kPlayDefault, false,
                                      Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    }
}

void DontServeCategoryToCustomerTypeChallenge::OnGroupLeave(CustomerGroup* group, bool) {
    // Counts served and unserved groups alike, since the second argument is not read.
    if (group && IsListedType(group->GetCustomerType())) SetProgress(m_Progress + 1);
}

void DontServeCategoryToCustomerTypeChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontServeCategoryToCustomerTypeChallenge", "Challenge");
}
