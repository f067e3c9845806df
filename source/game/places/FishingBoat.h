#pragma once
// FishingBoat: a table at which the scripts can give a seated group a second
// order: the group sits down again, is handed a product as if it had been
// delivered, and goes back to ordering.

#include "engine/core/utf8string.h"
#include "source/game/places/Table.h"

class CustomerGroup;

class FishingBoat : public Table {
public:
    FishingBoat();

    void OnLevelInitialized() override;

    // The group's own order stays; the product is only what it is handed.
    void SecondOrder(CustomerGroup* group, const KX::utf8string& productName);

    // --- Lua ---
    class FishingBoatFactory;
    // "FishingBoat" with base "Table".
    static void RegisterLuaClass(KX::LuaState* state);
};

class FishingBoat::FishingBoatFactory : public KX::FactoryFor<FishingBoat> {};
