#pragma once
// What the table and chair tests share: the level controller of the product
// tests with tables, chairs and characters made from descriptions in its game
// layer (each the Lua global of its name), and patients that belong to a group.

#include <string>

#include "engine/core/RefCount.h"
#include "source/cm/actors/Character.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace TableTest {

class SeatFixture : public ProductTest::ProductFixture {
protected:
    using ProductTest::ProductFixture::ProductFixture;
    Table* AddTable(const std::string& name, float x, float y, const std::string& extra = "") {
        return dynamic_cast<Table*>(Add(Describe("Table", name, x, y, extra)));
    }
    Chair* AddChair(const std::string& name, float x, float y, const std::string& extra = "") {
        return dynamic_cast<Chair*>(Add(Describe("Chair", name, x, y, extra)));
    }
    Character* AddCharacter(const std::string& name, float x = 0.0f, float y = 0.0f) {
        return dynamic_cast<Character*>(Add(Describe("Character", name, x, y, "")));
    }
    // A patient of the group, in the game layer and known to scripts by name.
    Customer* AddCustomer(const std::string& name, CustomerGroup* group) {
        KX::SmartPtr<Customer> customer(new Customer());
        customer->SetName(KX::utf8string(name));
        level->GetGameLayer()->AddChild(customer.Get());
        world.State()->GetGlobals()[name] = customer->GetTable();
        customer->SetGroup(group);
        group->AddCustomer(customer.Get());
        return customer.Get();
    }
    KX::SmartPtr<CustomerGroup> MakeGroup() { return KX::SmartPtr<CustomerGroup>(new CustomerGroup()); }

private:
    static std::string Describe(const char* cls, const std::string& name, float x, float y, const std::string& extra) {
        return std::string("{ class = '") + cls + "', name = '" + name + "', x = " + std::to_string(x) +
               ", y = " + std::to_string(y) + (extra.empty() ? "" : ", " + extra) + " }";
    }
};

}  // namespace TableTest
