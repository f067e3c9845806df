// The object's stock: the real value, the value shown to the player that
// follows it through pending amounts, the counter sprite and its sounds.

#include <algorithm>
#include <string>

#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"

namespace {

// Keeps a real stock and a shown one apart, so an amount can count at once and appear to the
// player later. IncStock and DecStock change the real value, call the script hook and report to
// the level; the display methods then settle the pending amount and redraw the counter. Callers
// have to use the same amount for both halves. SetStock and ResetStock set both values together.
constexpr int kStockSoundCount = 9;

// amount from a number or element 1, showDisplay from a boolean or element 2.
void ReadStockArgument(const KX::LuaVar& argument, int32_t& amount, bool& showDisplay) {
    // Nothing usable means one unit without display. 3 gives three units, true gives one unit with
    // display, and {3, true} gives both.
    amount = 1;
    showDisplay = false;
    const KX::LuaVar first = argument.IsTable() ? argument.Get(1) : argument;
    const KX::LuaVar second = argument.IsTable() ? argument.Get(2) : argument;
    if (first.IsNumber()) amount = static_cast<int32_t>(first.ToNumber());
    if (second.IsBoolean()) showDisplay = second.ToBoolean();
}

// A missing method is no error: the call does nothing.
void CallOwnMethod(KX::LuaVar table, const char* name) {
    if (table.IsTable() && table.Get(name).IsCallable()) table[name].CallMethod0();
}

int32_t AmountOr1(const KX::LuaVar& argument) {
    return argument.IsNumber() ? static_cast<int32_t>(argument.ToNumber()) : 1;
}

}  // namespace

void Object::ReportStockChange(int32_t old) {
    Level* level = GetCurrentLevel();
    if (!level) return;
    const int32_t stock = m_Stock.GetValue();
    // The change is measured, not taken from the request: if a rise of 5 from 8 stops at a limit
    // of 10, the level hears 2.
    level->OnStockChanged(this, stock, stock - old);
    level->OnStockAdded(GetName(), stock, stock - old);
}

int32_t Object::GetMaxStock() { return static_cast<int32_t>(CalcValue(KX::utf8string("initialMaxStock"), 0.0f)); }

void Object::RefreshStockLimit() { m_Stock.SetBounds(m_Stock.GetMin(), GetMaxStock()); }

void Object::IncStock(int32_t amount) {
    // The maximum is calculated and can have changed since the last call, so it is refreshed
    // before the value may rise.
    RefreshStockLimit();
    const int32_t old = m_Stock.GetValue();
    m_Stock.Add(amount);
    CallOnStockChange();
    ReportStockChange(old);
}

void Object::DecStock(int32_t amount) {
    const int32_t old = m_Stock.GetValue();
    m_Stock.Add(-amount);
    CallOnStockChange();
    ReportStockChange(old);
}

void Object::IncDisplayStock(int32_t amount) {
    RefreshStockLimit();
    m_Stock.ApplyPending(amount);
    ShowStockFrame();
    // A full stock sounds the highest note, each missing unit one lower.
    const int32_t note =
        std::clamp(m_Stock.GetDisplayedValue() - m_Stock.GetMax() + kStockSoundCount, 1, kStockSoundCount);
    // With a maximum of 10, showing 10 gives note 9 and showing 7 gives note 6; showing 0 would
    // give -1 and is raised to 1.
    PlaySampleAtSprite(KX::utf8string("stock_sounds" + std::to_string(note) + ":sound"), 1.0f, 1.0f);
    CallOnDisplayStockChange();
    UpdateAppearance();
}

void Object::DecDisplayStock(int32_t amount) {
    m_Stock.ApplyPending(-amount);
    ShowStockFrame();
    CallOnDisplayStockChange();
    UpdateAppearance();
}

// Sets the amount quietly: no stock hook, no report to the level and no sound.
void Object::SetStock(int32_t value) {
    const int32_t clamped = m_Stock.Clamp(value);
    m_Stock.SetValues(clamped, clamped);
    ShowStockFrame();
    UpdateAppearance();
}

// A lower value goes the same way with a negative change: from 5 to 3 adds -2 twice, with the
// hooks, the report and the sound of a rise.
void Object::SetStockAndDisplay(int32_t value) {
    const int32_t change = value - m_Stock.GetValue();
    IncStock(change);
    IncDisplayStock(change);
}

// The maximum is read first: before the stock ever rose it would still be the
// counter's open bound, and a refill would hand out two billion.
void Object::ResetStock() {
    RefreshStockLimit();
    const int32_t full =
        m_Stock.IsClamping() && m_Stock.GetMin() >= m_Stock.GetMax() ? m_Stock.GetMin() : m_Stock.GetMax();
    m_Stock.SetValues(full, full);
    if (m_StockDisplay) {
        m_StockDisplay->SetFrame(full);
        if (m_Stock.GetMax() == 0) {
            // An object with no room for stock loses its counter; SetStockPosition creates a new
            // one when called again.
            m_StockDisplay->SetObsolete(true);
            m_StockDisplay = nullptr;
        }
    }
    CallOnStockChange();
    CallOnDisplayStockChange();
    UpdateAppearance();
}

void Object::SetStockPosition(const KX::Pointf& position) {
    // The counter is created on the first call, and later calls just move it.
    if (!m_StockDisplay) {
        m_StockDisplay = new SpriteExt(0.0f, 0.0f, nullptr);
        m_StockDisplay->SetDefaultSection(KX::utf8string("gamescene"));
        m_StockDisplay->SetBaseAnimation(KX::utf8string("item_count"));
        m_StockDisplay->SetAnchorKind(KX::AnchorPoint::Center);
        m_StockDisplay->GetTable()["retainFrame"] = true;
        AddChild(m_StockDisplay.Get());
    }
    m_StockDisplay->SetLocation(position.x, position.y);
    ShowStockFrame();
}

void Object::ShowStockFrame() {
    if (!m_StockDisplay) return;
    // A sprite without frames is treated as having one, so the last index does not drop below 0.
    // With 11 frames, a stock of 12 shows frame 10.
    const int32_t last = std::max(1, m_StockDisplay->GetFrameCount()) - 1;
    m_StockDisplay->SetFrame(std::min(m_Stock.GetDisplayedValue(), last));
}

void Object::CallOnStockChange() { CallOwnMethod(GetTable(), "onStockChange"); }

void Object::CallOnDisplayStockChange() { CallOwnMethod(GetTable(), "onDisplayStockChange"); }

void Object::LuaIncStock(const KX::LuaVar& argument) {
    int32_t amount = 1;
    bool showDisplay = false;
    ReadStockArgument(argument, amount, showDisplay);
    IncStock(amount);
    if (showDisplay) IncDisplayStock(amount);
}

void Object::LuaDecStock(const KX::LuaVar& argument) {
    int32_t amount = 1;
    bool showDisplay = false;
    ReadStockArgument(argument, amount, showDisplay);
    DecStock(amount);
    if (showDisplay) DecDisplayStock(amount);
}

// Reads a number only; anything else, also a table, counts as 1.
void Object::LuaIncDisplayStock(const KX::LuaVar& argument) { IncDisplayStock(AmountOr1(argument)); }

void Object::LuaDecDisplayStock(const KX::LuaVar& argument) { DecDisplayStock(AmountOr1(argument)); }
