/*
 * Records what the game asks and tells its current challenge, one line of text per call, in a
 * single list that a test can compare whole or filter with Only. Hooks that return nothing just
 * add their line and do not run the base's version. Questions add their line first and then return
 * what Challenge answers, so the game decides as it would with the plain base rule. Small static
 * helpers turn the arguments into text and write a null pointer as "none", so a spy can be called
 * with nothing behind a pointer.
 */
#pragma once
// A rule that writes down every hook the game calls on it, with its
// arguments, in order: "OnProductDelivered group1 adult #water" and the
// like (a group, an object and a task by name, a product sprite by its node
// name, a flag as " yes" or " no"), the rule's questions too; every answer
// is the base's.

#include <memory>
#include <string>
#include <vector>

#include "engine/script/LuaVar.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/patients/CustomerGroup.h"

namespace ChallengeSpy {

// Since the notifications are not passed on to the base, a rule of this class does no counting of
// its own: a challenge trigger, for instance, is logged but moves no progress. A new hook in the
// base needs an override here, or calls to it go unrecorded.
class SpyChallenge : public Challenge {
public:
    // Logged on each update, so a comparison of the whole list has to expect these lines or filter
    // them out.
    void Update(int dtMs) override { calls.push_back("Update " + N(dtMs)); }
    void OnAvailableProductsChosen() override { calls.push_back("OnAvailableProductsChosen"); }
    // The order has no part in the text; two orders of one group give the same line.
    void OnOrderCreated(CustomerGroup* group, Order*) override { calls.push_back("OnOrderCreated " + G(group)); }
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& place) override {
        calls.push_back("OnOrderDelivered " + G(group) + " " + N(mood) + " " + place.Bytes());
    }
    void OnProductDelivered(CustomerGroup* group, const KX::utf8string& type, const KX::utf8string& product) override {
        calls.push_back("OnProductDelivered " + G(group) + " " + type.Bytes() + " " + product.Bytes());
    }
    void OnDeliveredToGroup(CustomerGroup* group) override { calls.push_back("OnDeliveredToGroup " + G(group)); }
    void OnTrayCountChanged(int before, int after, int capacity, bool delivered) override {
        // The flag's text brings its own leading space, so no separator is written before it:
        // "OnTrayCountChanged 1 2 4 no".
        calls.push_back("OnTrayCountChanged " + N(before) + " " + N(after) + " " + N(capacity) + B(delivered));
    }
    void OnProductAddedToTray(KX::Sprite* product) override { calls.push_back("OnProductAddedToTray " + S(product)); }
    void OnTrayProductShown(KX::Sprite* product) override { calls.push_back("OnTrayProductShown " + S(product)); }
    void OnProductRemovedFromTray(KX::Sprite* product, bool delivered) override {
        calls.push_back("OnProductRemovedFromTray " + S(product) + B(delivered));
    }
    // The question is logged before the base is asked, so it stands ahead of anything the base's
    // answer might lead to.
    bool MayPay(int mood) override {
        calls.push_back("MayPay " + N(mood));
        return Challenge::MayPay(mood);
    }
    void OnProductMelted(KX::Sprite* product) override { calls.push_back("OnProductMelted " + S(product)); }
    void OnProductDecayed(const KX::utf8string& name) override { calls.push_back("OnProductDecayed " + name.Bytes()); }
    void OnHandsBurned() override { calls.push_back("OnHandsBurned"); }
    void OnTipsEarned(int amount) override { calls.push_back("OnTipsEarned " + N(amount)); }
    void OnStockChanged(Object* object, int stock, int change) override {
        calls.push_back("OnStockChanged " + O(object) + " " + N(stock) + " " + N(change));
    }
    void OnStockAdded(const KX::utf8string& name, int stock, int amount) override {
        calls.push_back("OnStockAdded " + name.Bytes() + " " + N(stock) + " " + N(amount));
    }
    void OnRestock(const KX::utf8string& name, int amount) override {
        calls.push_back("OnRestock " + name.Bytes() + " " + N(amount));
    }
    void OnGrowProductsPicked(int a, int b) override { calls.push_back("OnGrowProductsPicked " + N(a) + " " + N(b)); }
    void OnCustomersAtCounter(int count) override { calls.push_back("OnCustomersAtCounter " + N(count)); }
    void OnStartPreparing(const KX::utf8string& name) override { calls.push_back("OnStartPreparing " + name.Bytes()); }
    void OnBecomeAvailable(const KX::utf8string& name) override {
        calls.push_back("OnBecomeAvailable " + name.Bytes());
    }
    void OnDecay(const KX::utf8string& name) override { calls.push_back("OnDecay " + name.Bytes()); }
    void OnDeactivate(const KX::utf8string& name) override { calls.push_back("OnDeactivate " + name.Bytes()); }
    void OnGroupEntertained(CustomerGroup* group, bool below) override {
        calls.push_back("OnGroupEntertained " + G(group) + B(below));
    }
    void OnTravel(float distance, KX::utf8string name) override {
        // The quotes make an empty name visible: a walk of 12.5 without a name is logged as
        // "OnTravel 12 ''".
        calls.push_back("OnTravel " + N(static_cast<int>(distance)) + " '" + name.Bytes() + "'");
    }
    void OnGroupArrived(CustomerGroup* group) override { calls.push_back("OnGroupArrived " + G(group)); }
    void OnMoodChanged(int mood) override { calls.push_back("OnMoodChanged " + N(mood)); }
    void OnGroupLeave(CustomerGroup* group, bool served) override {
        calls.push_back("OnGroupLeave " + G(group) + B(served));
    }
    void OnQuickBonus(bool earned) override { calls.push_back("OnQuickBonus" + B(earned)); }
    void OnDeliverCombo(int length) override { calls.push_back("OnDeliverCombo " + N(length)); }
    void OnFullOrderAtOnce(int count) override { calls.push_back("OnFullOrderAtOnce " + N(count)); }
    void OnTaskAccepted(Task* task) override { calls.push_back("OnTaskAccepted " + T(task)); }
    // The helper takes a plain Task and finds out again that this is a work task, so these lines
    // look like those of the other task hooks.
    void OnWorkTaskStarted(WorkTask* task) override { calls.push_back("OnWorkTaskStarted " + T(task)); }
    void OnObjectWorkFinish(Task* task) override { calls.push_back("OnObjectWorkFinish " + T(task)); }
    void OnObjectWorkTaskStarted(Task* task) override { calls.push_back("OnObjectWorkTaskStarted " + T(task)); }
    void OnObjectWorkTaskEnded(Task* task) override { calls.push_back("OnObjectWorkTaskEnded " + T(task)); }
    void SetupEventChallenge(int goal, bool blinks) override {
        calls.push_back("SetupEventChallenge " + N(goal) + B(blinks));
    }
    void OnEventProgress(float fraction) override {
        // Logged as whole percent, 0.5 as 50. The cast cuts rather than rounds, so a product just
        // below a whole number is written one lower.
        calls.push_back("OnEventProgress " + N(static_cast<int>(fraction * 100)));
    }
    void OnEventCompleted() override { calls.push_back("OnEventCompleted"); }
    void OnEventFailed() override { calls.push_back("OnEventFailed"); }
    bool OnMouseFound(Object* mouse) override {
        calls.push_back("OnMouseFound " + O(mouse));
        return Challenge::OnMouseFound(mouse);
    }
    void OnMouseHidden() override { calls.push_back("OnMouseHidden"); }
    void OnSelectionChanged() override { calls.push_back("OnSelectionChanged"); }
    void OnChallengeTrigger(const KX::LuaVar& parameters) override {
        (void)parameters;
        // The parameters are left out of the text, so triggers with different tables cannot be
        // told apart here.
        calls.push_back("OnChallengeTrigger");
    }
    void OnCheckout(int count) override { calls.push_back("OnCheckout " + N(count)); }
    // Leaves the progress as it is, so a recount on the spy finds the count unchanged.
    void RecalculateProgress() override { calls.push_back("RecalculateProgress"); }
    bool OnStarReached(int stars) override {
        calls.push_back("OnStarReached " + N(stars));
        return Challenge::OnStarReached(stars);
    }
    std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence* sequence, BonusFloater* floater,
                                                  const std::shared_ptr<KX::Modifier>& root,
                                                  const std::shared_ptr<KX::Modifier>& chain) override {
        // The explicit std::string is needed because two character arrays cannot be joined with +.
        // Of the four arguments only the floater is logged, and only as present or not.
        calls.push_back(std::string("GetScoreFloater") + (floater ? " floater" : " none"));
        return Challenge::GetScoreFloater(sequence, floater, root, chain);
    }
    bool IsCompleted() override {
        calls.push_back("IsCompleted");
        return Challenge::IsCompleted();
    }
    bool CompletesOnGoal() override {
        calls.push_back("CompletesOnGoal");
        return Challenge::CompletesOnGoal();
    }
    bool IsPassUnlessFailed() override {
        calls.push_back("IsPassUnlessFailed");
        return Challenge::IsPassUnlessFailed();
    }
    bool ShowsProgress() const override {
        // This question is const, which is why the list it writes to is mutable.
        calls.push_back("ShowsProgress");
        return Challenge::ShowsProgress();
    }
    bool BlinksOnProgress() const override {
        calls.push_back("BlinksOnProgress");
        return Challenge::BlinksOnProgress();
    }
    float GetAlertFraction() override {
        calls.push_back("GetAlertFraction");
        return Challenge::GetAlertFraction();
    }
    int GetDisplayGoal() override {
        calls.push_back("GetDisplayGoal");
        return Challenge::GetDisplayGoal();
    }

    // The calls whose text starts with one of the prefixes, in order.
    std::vector<std::string> Only(const std::vector<std::string>& prefixes) const {
        // Keeps the order of the calls, not that of the prefixes. No prefixes give an empty
        // result, and an empty prefix matches each call.
        std::vector<std::string> kept;
        for (const std::string& call : calls)
            for (const std::string& prefix : prefixes)
                if (call.compare(0, prefix.size(), prefix) == 0) {
                    // A call is kept once even if several prefixes fit. With "OnTray" and
                    // "OnTrayCount", the line "OnTrayCountChanged 1 2 4 no" matches the first and
                    // the break skips the second. Prefixes reach across hooks too: "OnStock" keeps
                    // both OnStockChanged and OnStockAdded.
                    kept.push_back(call);
                    break;
                }
        return kept;
    }

    // In the order the calls came in. Mutable so that the const questions, ShowsProgress and
    // BlinksOnProgress, can be logged as well. Nothing here empties the list; a test that wants a
    // fresh start clears it.
    mutable std::vector<std::string> calls;

private:
    static std::string N(int value) { return std::to_string(value); }
    // The leading space belongs to the text, so callers append it straight after the previous
    // word.
    static std::string B(bool value) { return value ? " yes" : " no"; }
    static std::string G(CustomerGroup* group) { return group ? group->GetName().Bytes() : "none"; }
    static std::string S(KX::Sprite* sprite) { return sprite ? sprite->GetName().Bytes() : "none"; }
    static std::string O(Object* object) { return object ? object->GetName().Bytes() : "none"; }
    static std::string T(Task* task) {
        // Returned early so that a null task reads "none"; the cast below would turn it into a
        // null as well and log it as "task".
        if (!task) return "none";
        // The cast tells a work task from a plain one whatever the hook's parameter type.
        auto* work = dynamic_cast<WorkTask*>(task);
        Object* target = work ? work->GetWorkObject() : nullptr;
        // Gives "work at kettle" for a work task at an object of that name, "work" when it has no
        // object, and "task" for any other kind, whose target is not looked up.
        return std::string(work ? "work" : "task") + (target ? " at " + target->GetName().Bytes() : "");
    }
};

}  // namespace ChallengeSpy
