#pragma once
// Fails when the goal's number of one product were put on the tray in a row.

#include "source/game/challenges/rules/products/ProductRunChallenge.h"

class DontMakeXSameProductsInARow : public ProductRunChallenge {
public:
    DontMakeXSameProductsInARow();
    void OnProductAddedToTray(KX::Sprite* product) override;

    class DontMakeXSameProductsInARowFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class DontMakeXSameProductsInARow::DontMakeXSameProductsInARowFactory
    : public KX::SharedFactoryFor<DontMakeXSameProductsInARow> {};
