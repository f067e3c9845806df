// Handing products over to the group (from the hero's tray, as a minigame
// or as a character treatment), the bookkeeping after each hand-over, and
// what the group does once a step of its order is finished.

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/hints/Hints.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

namespace State = CustomerGroupState;

// Item names are compared with this prefix by StartsWith, so "#characterA" and "#characterB" would
// both mark a step as a character treatment, while a "#" followed by something else would not.
const KX::utf8string kCharacterPrefix("#character");
const KX::utf8string kNotesAnimation("take_notes");
const KX::utf8string kNotesSound("gen_take_notes:sound");
// A gesture treatment waits for the hero, not for the clock.
constexpr int32_t kGestureStepMs = 65535;

// The minigame's frame for the group; shown unless a tutorial runs and the
// caller asks to keep it hidden then.
void OpenMinigame(CustomerGroup* group, const KX::utf8string& name, int index, const KX::utf8string& toolVariation,
                  bool hiddenInTutorial) {
    // Without a level there is neither a difficulty nor a play counter, so nothing opens. The
    // callers find the index first and never pass -1.
    auto* level = MazLevel::GetCurrent();
    if (!level) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<MinigameDialog> dialog = OpenMinigameForGroup(KX::utf8string("MINIGAME"), group, name, scene,
                                                               level->GetMinigameDifficulty(index), toolVariation);
    // The play is counted before the decision whether to show the dialog, so a minigame that stays
    // hidden during a tutorial counts as well.
    level->CountMinigamePlay(index);
    if (dialog && scene && !(hiddenInTutorial && level->IsTutorialActive())) scene->ShowDialog(dialog);
}

}  // namespace

// A finished task at the group means one of two things, and the state decides which. After
// OnStepDone has set WaitingForTableClick it is the click that sends the group off to pay; in
// other states it is a hand-over from the tray, without a named product.
void CustomerGroup::OnWorkFinish(WorkTask* task) {
    if (m_State == State::WaitingForTableClick)
        SetState(State::LookingForCounterPositionToPay);
    else
        DeliverProductsFromTray(task, KX::utf8string());
}

// One matching item is enough to make the whole step a character step. A missing order, a missing
// step or a step without items gives false.
bool CustomerGroup::IsCharacterStep() const {
    const Step* step = m_Order ? m_Order->GetCurrentStep() : nullptr;
    if (!step) return false;
    const KX::KXVector<OrderItem>& items = step->GetItemsToDeliver();
    return std::any_of(items.begin(), items.end(),
                       [](const OrderItem& item) { return item.name.StartsWith(kCharacterPrefix); });
}

// Hands something over by one of four routes, tried in this order: the product named by the
// caller, a minigame item of the step, a character treatment, and finally the tray of the task's
// actor. All four then meet in the same bookkeeping through UpdateMoodDropTime. The result is true
// when at least one product was counted as delivered.
bool CustomerGroup::DeliverProductsFromTray(Task* task, const KX::utf8string& productName) {
    auto* level = MazLevel::GetCurrent();
    // A group takes products in the two ordering states alone. Bonuses that are already pending
    // still have to appear, so they are shown before the refusal.
    if (m_State != State::Ordering && m_State != State::OrderingMenu) {
        if (level) level->ShowPendingBonusFloaters();
        return false;
    }
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    Step* step = m_Order ? m_Order->GetCurrentStep() : nullptr;
    const bool hasItems = step && step->GetItemsToDeliver().Count() > 0;
    bool delivered = false;
    bool characterStep = false;
    bool minigameHandedOver = false;
    KX::LuaVar settings;

    if (hasItems) {
        // This is a copy, not a reference: the loop below walks it while RemoveProduct works on
        // the step itself.
        const KX::KXVector<OrderItem> items = step->GetItemsToDeliver();
        m_CurrentProduct = items[0].name;
        KX::utf8string customAnimation;
        characterStep = IsCharacterStep();
        if (characterStep) {
            KX::utf8string key;
            if (main) {
                // The key joins the base animation and the gender, then drops "customer-". A base
                // of "customer-a" with the gender "female" would give "a_female", which is then
                // looked up as a piece of the level's charactersTypes text.
                key = main->GetBaseAnimation() + "_" + main->GetAppearance(KX::utf8string("gender"));
                key.RemoveAll(KX::utf8string("customer-"));
            }
            settings = level ? level->GetProductSettings(m_CurrentProduct) : KX::LuaVar();
            const KX::LuaVar minigame = TableField(settings, "minigame");
            if (IsTrue(minigame)) {
                const KX::utf8string name = minigame.AsString();
                const int index = level ? level->GetMinigameIndex(name) : -1;
                // A minigame without an index in the level ends the hand-over here, before
                // anything has been taken off the step.
                if (index == -1) return false;
                OpenMinigame(this, name, index, TableField(settings, "toolVariation").AsString(), false);
            }
            const KX::LuaVar levelTable = level ? level->GetTable() : KX::LuaVar();
            const KX::utf8string types = TableField(levelTable, "charactersTypes").AsString();
            // An empty key is ruled out first because it stands for a missing main customer, who
            // has no type to look up.
            if (!key.IsEmpty() && types.Find(key) >= 0)
                customAnimation = TableField(levelTable, "customAnimation").AsString();
        }
        // Written for each step that has items, even when the text is empty, so that a custom
        // animation left on the table by an earlier step does not carry over.
        if (table) table->GetTable()["customAnimation"] = customAnimation;

        for (const OrderItem& item : items) {
            KX::utf8string name = item.name;
            name.RemoveAll(KX::utf8string("#"));
            // The id is tested without its "#", but the step and the level know the item with it.
            // That is why RemoveProduct gets the "#" back below and RemoveOrderedProduct gets the
            // untouched item name.
            const int index = level && MinigameDialog::IsMinigameId(name) ? level->GetMinigameIndex(name) : -1;
            // Without a level the index is -1 too, so the code after this line can use level
            // without another check.
            if (index == -1) continue;
            if (step->RemoveProduct(KX::utf8string("#") + name, true)) delivered = true;
            minigameHandedOver = true;
            OpenMinigame(this, name, index, KX::utf8string(), false);
            level->RemoveOrderedProduct(item.name);
            // One call opens at most one minigame from the step's items; further ones stay on the
            // step.
            break;
        }
    }

    KX::KXVector<KX::SmartPtr<KX::Sprite>> trayProducts;
    KX::KXVector<OrderItem> matched;
    bool characterCase = false;
    // The order of these branches matters. A product named by the caller wins over everything
    // found on the step, and a minigame handed over above keeps the same item from also being
    // treated as a character step or searched for on the tray.
    if (!productName.IsEmpty()) {
        delivered = step && step->RemoveProduct(productName, true);
        if (delivered && level) level->RemoveOrderedProduct(productName);
        TellDelivery(productName);
    } else if (minigameHandedOver) {
        // The challenge still hears of the hand-over, but with an empty product name.
        TellDelivery(KX::utf8string());
    } else if (characterStep) {
        characterCase = true;
        // The step is not null here, since characterStep is set only when the step has items.
        delivered = step->RemoveProduct(m_CurrentProduct, true);
        if (m_CurrentProduct.StartsWith(kCharacterPrefix)) m_CharacterAnimation = kNotesAnimation;
        m_CharacterStepActive = true;
        if (Character* hero = level ? level->GetHero() : nullptr) {
            const KX::LuaVar ignore = TableField(settings, "ignoreHeroAnim");
            // Walking is suppressed unless the product's ignoreHeroAnim is the boolean true; a
            // missing or non-boolean value counts as false. The animation itself is played in both
            // cases.
            hero->SetSuppressWalking(!(ignore.IsBoolean() && ignore.ToBoolean()));
            hero->PlayAnimationByName(m_CharacterAnimation, -1, Animation::kStay, m_AnimFrameTime,
                                      Animation::kPlayDefault, false, Animation::kStoryUnset, -1, -1,
                                      Animation::FrozenFrames());
            if (table) hero->SetDirection(table->GetCleanDirection());
        }
        PlaySampleByName(kNotesSound, 1.0f, 0.0f, 1.0f);
        if (delivered && level) level->RemoveOrderedProduct(m_CurrentProduct);
        TellDelivery(m_CurrentProduct);
    } else {
        DeliverFromTray(task, trayProducts, matched);
    }

    // A named product, a minigame or a treatment counts as one. On the tray route delivered is
    // still false, so three products taken from the tray count as three.
    const int32_t count = delivered ? 1 : trayProducts.Count();
    m_ServedProductCount += count;
    // Runs even when the count is 0, and may finish the step and let the handler move the group
    // on.
    UpdateMoodDropTime(count);
    const bool result = count > 0;
    // The timer is set after UpdateMoodDropTime, so these values replace whatever the handler may
    // have done to it.
    if (characterCase && m_GestureOrder) {
        m_StateTimer.SetDuration(kGestureStepMs);
        m_StateTimer.SetTime(0);
    }

    // Just the tray route fills matched, and it needs a tray found by the level. The loop is
    // therefore empty on the other routes, and level is not null inside it.
    for (const OrderItem& item : matched) {
        const KX::LuaVar itemSettings = level ? level->GetProductSettings(item.name) : KX::LuaVar();
        const KX::LuaVar choices = TableField(itemSettings, "productChoiceGroup");
        if (IsTrue(choices) && choices.IsTable()) {
            Player* player = GetCurrentGamePlayer();
            const int episode = player ? ClampEpisode(player->GetEpisode()) : 0;
            // Every choice in the group gets one progress point for the player's current episode,
            // and is then checked for an unlock. Without a player the points are skipped but the
            // check still runs.
            for (KX::LuaTableIterator it(choices); !it.AtEnd(); it.Next()) {
                const KX::utf8string choice = it.Value().AsString();
                if (player) player->AddProgressCount(episode, choice, 1);
                level->CheckProductChoicesUnlocked(choice);
            }
        }
        const KX::LuaVar minigame = TableField(itemSettings, "minigame");
        if (!IsTrue(minigame)) continue;
        const KX::utf8string name = minigame.AsString();
        const int index = level->GetMinigameIndex(name);
        if (index == -1) {
            // Bonuses booked above still show before the hand-over stops.
            level->ShowPendingBonusFloaters();
            return result;
        }
        // This is the one call that keeps the dialog hidden while a tutorial runs.
        OpenMinigame(this, name, index, TableField(itemSettings, "toolVariation").AsString(), true);
        level->RemoveOrderedProduct(name);
    }

    if (level) level->ShowPendingBonusFloaters();
    return result;
}

// Lets the order pick what fits from the actor's tray and returns it through the two lists. If
// something fitted, the tray and the challenge are updated; if nothing did, the main customer's
// script may play its wrong-product reaction.
void CustomerGroup::DeliverFromTray(Task* task, KX::KXVector<KX::SmartPtr<KX::Sprite>>& products,
                                    KX::KXVector<OrderItem>& matched) {
    auto* level = MazLevel::GetCurrent();
    Actor* actor = task ? task->GetActor() : nullptr;
    Tray* tray = level ? level->FindTrayOfCharacter(dynamic_cast<Character*>(actor), true) : nullptr;
    // When Deliver returns true, the sound and the removal from the tray below are left out. It
    // must fill matched whenever it fills products, because matched[0] is read on the strength of
    // products alone.
    const bool scriptTookCare = tray && m_Order && m_Order->Deliver(GetTable(), products, matched, tray);
    if (products.Count() > 0) {
        if (!scriptTookCare) {
            // One sound stands for the whole hand-over: the first item's, even when several
            // products leave the tray together.
            if (!matched[0].deliverySound.IsEmpty()) PlaySampleByName(matched[0].deliverySound, 1.0f, 0.0f, 1.0f);
            tray->RemoveProductsToTarget(products, GetPlaceObject());
        }
        Challenge* challenge = ChallengeManager::ShiftChallenge();
        if (challenge) {
            // TellDelivery is not used here because it would report a delivery to the group once
            // per item. This way each product is reported, and the group once after them.
            for (const OrderItem& item : matched) challenge->OnProductDelivered(this, GetCustomerType(), item.name);
            challenge->OnDeliveredToGroup(this);
        }
        return;
    }
    Customer* main = GetMainCustomer();
    TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
    if (!main || !tasks) return;
    // An actor who has another accepted task or is in a scripted animation did not come to a stop
    // with the wrong product, so the reaction is skipped.
    if (actor && (tasks->FindAcceptedTaskFor(actor) || tasks->IsInScriptedAnimation(actor))) return;
    KX::LuaVar script = main->GetTable();
    if (script.Get("doWrongAnimation").IsCallable())
        script["doWrongAnimation"].CallMethod({task ? task->GetTable() : KX::LuaVar(script.GetState())});
}

// Books all items of the delivered order's current step at once, without touching the tray or
// removing anything from the step. It returns early when there is no step, and books nothing for a
// step without items.
void CustomerGroup::OnDelivery(Order* delivered) {
    Step* step = delivered ? delivered->GetCurrentStep() : nullptr;
    if (!step) return;
    auto* level = MazLevel::GetCurrent();
    const KX::KXVector<OrderItem> items = step->GetItemsToDeliver();
    int32_t hearts = 1;
    for (const OrderItem& item : items) {
        const KX::LuaVar settings = level ? level->GetProductSettings(item.name) : KX::LuaVar();
        const KX::LuaVar sound = TableField(settings, "deliverSound");
        if (sound.IsString() && !sound.AsString().IsEmpty()) PlaySampleByName(sound.AsString(), 1.0f, 0.0f, 1.0f);
        const KX::LuaVar happiness = TableField(settings, "increaseHappiness");
        // The hearts are not added up: the last item with a value of at least 1 decides. Values of
        // 2 and then 3 give 3, and 2.7 is cut to 2. If no item has such a value, the reward stays
        // at 1.
        if (happiness.IsNumber() && happiness.ToNumber() >= 1.0) hearts = KX::TruncateToInt(happiness.ToNumber());
        TellDelivery(item.name);
    }
    if (items.Count() == 0) return;
    m_ServedProductCount += items.Count();
    if (GetMainCustomer()) {
        AddHearts(hearts);
        ResetMoodDropTimer();
        UpdateHeartSprites();
    }
}

void CustomerGroup::TellDelivery(const KX::utf8string& productName) {
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) {
        challenge->OnProductDelivered(this, GetCustomerType(), productName);
        challenge->OnDeliveredToGroup(this);
    }
}

// Rewards what the step lists as recently delivered, then either returns because items are still
// owed or closes the step. The count passed in has no part in the hearts; it goes on to
// GetFullOrderMoney.
void CustomerGroup::UpdateMoodDropTime(int32_t count) {
    Hints::SetNeverShowHint(KX::utf8string("deliver to customer"));
    Step* step = m_Order ? m_Order->GetCurrentStep() : nullptr;
    int32_t hearts = 1;
    int32_t justDelivered = 0;
    if (step) {
        for (const OrderItem& item : step->GetRecentlyDelivered())
            if (item.moodValue > 0) hearts = item.moodValue;
        // The number is read before the list is cleared, and the list is cleared so that the next
        // hand-over does not reward the same items again.
        justDelivered = step->GetRecentlyDelivered().Count();
        step->ClearRecentlyDelivered();
    }
    // Orders flagged as minigame orders get neither hearts nor a fresh mood timer here, yet they
    // still go through the step check below.
    if (!m_MinigameOrder && hearts > 0 && justDelivered > 0) {
        if (GetMainCustomer()) AddHearts(hearts);
        // Without a main customer the timer stops at 0.
        ResetMoodDropTimer();
        UpdateHeartSprites();
    }
    if (step && step->GetItemsToDeliver().Count() > 0) {
        // The balloon was filled when the group ordered: what was just
        // handed over leaves it, so that it shows what is still owed.
        if (justDelivered > 0) ShowWhatRemainsOfTheOrder(step);
        return;
    }

    // The bonus counts while the timer runs and has not expired; a negative duration counts as not
    // expired. It is read before ContinueAfterOrder, so nothing the handler does to the timer can
    // change the payment.
    const bool quick =
        m_QuickBonusTimer.IsRunningFlag() && (m_QuickBonusTimer.GetDuration() < 0 || !m_QuickBonusTimer.IsExpired());
    if (CustomerGroupHandler* handler = GetHandler()) handler->ContinueAfterOrder(this);
    PlaySampleByName(KX::utf8string("serve_food_to_standing_customer:sound"), 1.0f, 0.0f, 1.0f);
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) challenge->OnOrderDelivered(this, m_Mood, m_Place);
    GetFullOrderMoney(count, quick, step);
    // The combo grows by one per completed step, not per product.
    if (auto* level = MazLevel::GetCurrent()) level->SetDeliveryCombo(level->GetDeliveryCombo() + 1);
}

// An overhead that is missing or not an OrderBalloon is left alone. The width is read after the
// refill because the refill can change it: a balloon 120 wide puts the heart at x = 60.
void CustomerGroup::ShowWhatRemainsOfTheOrder(Step* step) {
    auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get());
    if (!balloon) return;
    balloon->ShowWhatRemains(step);
    // The heart beside the balloon keeps to its narrower or wider frame.
    if (KX::Sprite* heart = balloon->FindChild<KX::Sprite>(KX::utf8string("HeartIcon"), false))
        heart->SetX(0.5f * balloon->GetWidth());
}

void CustomerGroup::AdvanceAfterDelivery() {
    // The index starts at 0. With two steps, index 0 gives 1 < 2, so another step follows; index 1
    // gives 2 < 2, and the script flag then decides whether eating is skipped.
    const bool moreSteps = m_Order && m_Order->GetCurrentStepIndex() + 1 < m_Order->GetStepCount();
    if (moreSteps || !IsTrue(GetTable().Get("skipThinkAfterFirstStep"))) {
        SetState(State::Eating);
        return;
    }
    SetState(State::LookingForCounterPositionToPay);
    RemoveOrderOverhead(true);
}

// Works through the possible follow-ups in order and stops at the first that applies: the next
// step of the order, a click on the table to pay, payment when no further stop is named, or
// waiting for the next stop.
void CustomerGroup::OnStepDone() {
    Level* level = GetCurrentLevel();
    KX::LuaVar levelTable = level ? level->GetTable() : KX::LuaVar();
    // The script is called before the step index moves on, so it receives the step that was just
    // finished.
    if (TableField(levelTable, "onCustomerGroupStepDone").IsFunction()) {
        Step* current = m_Order ? m_Order->GetCurrentStep() : nullptr;
        levelTable["onCustomerGroupStepDone"].CallMethod(
            {current ? current->GetTable() : KX::LuaVar(levelTable.GetState()), GetTable()});
    }
    Table* table = GetAssignedTable();
    if (m_Order && m_Order->GetCurrentStepIndex() + 1 < m_Order->GetStepCount()) {
        if (table) {
            table->SetTableState(TableState::Occupied);
            table->SetClickable(true);
        }
        m_Order->SetCurrentStepIndex(m_Order->GetCurrentStepIndex() + 1);
        // Either the table or the group's script can skip the thinking phase, and the group then
        // orders at once.
        if ((table && table->GetSkipThink()) || IsTrue(GetTable().Get("skipThinkAfterFirstStep"))) {
            SetState(State::Ordering);
            ShowBathTip();
        } else {
            SetState(State::Thinking);
        }
        return;
    }
    const KX::LuaVar clickToPay = TableField(levelTable, "clickTableToPay");
    if (table && clickToPay.IsBoolean() && clickToPay.ToBoolean()) {
        SetState(State::WaitingForTableClick);
        return;
    }
    const KX::utf8string next = GetCurrentStepName();
    if (next.IsEmpty()) {
        SetState(State::LookingForCounterPositionToPay);
        LeaveTable(true);
        return;
    }
    // The handler is told while m_Place still names the old place. After that m_Place is
    // "waitzone" just long enough for ResolveHandler to run, and then holds the next stop, so the
    // handler and the place differ on purpose from here on.
    if (CustomerGroupHandler* handler = GetHandler()) handler->OnGroupLeaving(this);
    m_HasOrdered = true;
    // Back in the wait zone between steps: it keeps where it stands rather
    // than taking the wait chairs again.
    m_MovedOn = true;
    m_Place = KX::utf8string("waitzone");
    ResolveHandler();
    if (Customer* main = GetMainCustomer()) main->SetClickable(true);
    m_Place = next;
    if (table) {
        table->SetTableState(TableState::Dirty);
        const KX::LuaVar tablePose = table->GetTable().Get("sitAnimation");
        for (const KX::WeakPtr<Customer>& link : m_Customers) {
            Customer* customer = link.Lock().Get();
            if (!customer) continue;
            const Chair* chair = customer->GetChair();
            // The pose comes from the customer's own chair, else from the table's sitAnimation
            // text, else it is "sit_idle". This has to happen before LeaveTable below, since chair
            // and table are its sources.
            const KX::utf8string pose = chair                  ? chair->GetSitAnimation()
                                        : tablePose.IsString() ? tablePose.ToString()
                                                               : KX::utf8string("sit_idle");
            customer->PlayAnimation(Animation(pose, 0, -1, Animation::kStay, Animation::kPlayDefault, false,
                                              Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
        }
    }
    LeaveTable(true);
    SetState(State::WaitingAtLookout);
}

KX::GameNode* CustomerGroup::GetServedObject() const {
    // The list holds addresses, so the state strings are not copied; the comparison is still by
    // content.
    static const KX::utf8string* const kAtCounter[] = {&State::WalkingToCounterFromTable, &State::WalkingToCounter,
                                                       &State::InQueueAtCounter,          &State::Paying,
                                                       &State::PayingAnimation,           &State::Leaving};
    const bool atCounter = std::any_of(std::begin(kAtCounter), std::end(kAtCounter),
                                       [this](const KX::utf8string* state) { return m_State == *state; });
    return atCounter ? GetMainCustomer() : GetPlaceObject();
}

// CreateMoodHearts also uses this result as the host for the hearts, so a change here moves the
// hearts as well as the click area.
KX::GameNode* CustomerGroup::GetClickTarget(KX::GameNode* fallback) {
    Table* table = GetAssignedTable();
    if (!table) return fallback;
    if (ShowsEatingHeartsOverTable()) return table;
    if ((m_State == State::Eating || m_State == State::None) && m_MoodForceShow) return table;
    return fallback;
}
