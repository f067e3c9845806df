#include "source/game/CustomerGroup.h"

#include "engine/script/LuaVar.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/game/Customer.h"
#include "source/game/ZQ.h"

CustomerGroup::~CustomerGroup() = default;

Customer* CustomerGroup::GetMainCustomer() const { return m_MainCustomer.Lock().Get(); }

void CustomerGroup::SetMainCustomer(Customer* customer) { m_MainCustomer = customer; }

KX::GameNode* CustomerGroup::GetPlaceObject() const { return GetMainCustomer(); }

void CustomerGroup::AddCustomer(Customer* customer) {
    if (customer) m_Customers.PushBack(KX::WeakPtr<Customer>(customer));
}

KX::LuaVar CustomerGroup::GetProductSettingsOf(Customer*) const { return KX::LuaVar(GetTable().GetState()); }

bool CustomerGroup::AssignToStation(Object*) { return false; }

int FindZQs(KX::GameNode* node, KX::KXVector<ZQ*>& out, bool recursive) {
    if (!node) return 0;
    int found = 0;
    for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->IsObsolete()) continue;
        if (ZQ* zq = dynamic_cast<ZQ*>(child)) {
            out.PushBack(zq);
            ++found;
        }
        if (recursive) found += FindZQs(child, out, true);
    }
    return found;
}

KX::KXVector<ZQ*> FindZQs() {
    KX::KXVector<ZQ*> zqs;
    if (Level* level = GetCurrentLevel()) FindZQs(level->GetGameLayer(), zqs, true);
    return zqs;
}
