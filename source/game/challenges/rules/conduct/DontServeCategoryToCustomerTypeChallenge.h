#pragma once
// DontServeCategoryToCustomerTypeChallenge: the listed customer types
// ("customerTypes" and "id") must never receive a product of a "forbidden"
// category. A group of such a type whose step holds only forbidden products
// is let off them. Counts the listed groups that leave (shown only with a
// goal above 0, never completing); passes at the end of the shift unless
// failed.

#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class DontServeCategoryToCustomerTypeChallenge : public Challenge {
public:
    DontServeCategoryToCustomerTypeChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnProductDelivered(CustomerGroup* group, const KX::utf8string& customerType,
                            const KX::utf8string& product) override;
    void OnGroupLeave(CustomerGroup* group, bool served) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return m_Goal > 0; }

    class DontServeCategoryToCustomerTypeChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool IsListedType(const KX::utf8string& customerType) const;
    bool IsForbidden(const KX::utf8string& product) const;
    void PlayFailAnimation(CustomerGroup* group);

    KX::KXVector<KX::utf8string> m_ForbiddenCategories;
    KX::KXVector<KX::utf8string> m_CustomerTypes;
};

class DontServeCategoryToCustomerTypeChallenge::DontServeCategoryToCustomerTypeChallengeFactory
    : public KX::SharedFactoryFor<DontServeCategoryToCustomerTypeChallenge> {};
