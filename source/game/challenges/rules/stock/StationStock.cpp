/*
 * Walks the direct children of the level's game layer and adds up the maximum and current stock of
 * the stations in use. Without a level or layer both sums stay 0.
 */
#include "source/game/challenges/rules/stock/StationStock.h"

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/products/IngredientButton.h"

StationStock StationStock::OfLevel() {
    StationStock sums;
    Level* level = GetCurrentLevel();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    if (!layer) return sums;
    for (KX::GameNode* child = layer->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Nodes of other types give null here and are skipped.
        auto* station = dynamic_cast<IngredientButton*>(child);
        if (!station) continue;
        const int maxStock = station->GetMaxStock();
        const KX::LuaVar unused = station->GetTable().Get("dontUseInLevel");
        if (maxStock < 1 || (unused.IsBoolean() && unused.ToBoolean())) continue;
        sums.maxStock += maxStock;
        sums.stock += station->GetStock().GetValue();
    }
    return sums;
}
