#pragma once
// ZQ: the special character whose orders either the hero serves or the
// judge answers. Each order is one product icon in a balloon, drawn from one
// of two lists: for a judge order (kind 0) the player answers by clicking
// the judge, for a served order (kind 1) the hero brings the product. After
// three judge orders in a row the next order is always a served one.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "source/game/characters/MazCharacter.h"

class ZQ : public MazCharacter {
public:
    static constexpr int32_t JudgeOrder = 0;
    static constexpr int32_t ServedOrder = 1;
    // Units of pause after a sustained judge click; lowered by 10 a tick.
    static constexpr int32_t NewOrderPause = 2000;

    ZQ();
    ~ZQ() override = default;

    // --- overrides ---
    // Starts the first order once the shift runs, counts the pause before a
    // new order, and keeps the character clickable exactly while it accepts work.
    void Tick(int elapsedMs) override;
    // The hero's work ends: a served order takes its product off the hero's tray.
    void OnWorkFinish(WorkTask* task) override;

    // A new balloon with one product of a kind drawn at random.
    void MakeOrder();

    // Products of the orders the judge answers.
    KX::KXVector<KX::utf8string>& GetJudgeProducts() { return m_JudgeProducts; }
    // Products of the orders the hero serves.
    KX::KXVector<KX::utf8string>& GetServedProducts() { return m_ServedProducts; }
    // A group at its table asks it to start; its first tick in a running shift does.
    bool IsStartPending() const { return m_StartPending; }
    void SetStartPending(bool pending) { m_StartPending = pending; }
    // Set when it has finished a group's treatment; the group reads and clears it.
    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }
    // The judge sustained: a new order comes after the pause.
    void ScheduleNewOrder(int32_t pause);
    // Her patient left the desk, served or not: no order of hers waits or is
    // still to come, and the judge has nothing left to rule on.
    void StopOrders();
    bool IsNewOrderPending() const { return m_NewOrderPending; }
    int32_t GetPauseCountdown() const { return m_PauseCountdown; }
    bool AcceptsWork() const { return m_AcceptsWork; }
    // -1 before the first order.
    int32_t GetOrderKind() const { return m_OrderKind; }
    // The product's index in the list of the order's kind; -1 when there is none.
    int32_t GetChosenIndex() const { return m_ChosenIndex; }
    const KX::utf8string& GetIconName() const { return m_IconName; }
    int32_t GetJudgeOrderCount() const { return m_JudgeOrderCount; }

    class ZQFactory;
    // "ZQ" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_StartPending = false;
    bool m_NewOrderPending = false;
    int32_t m_PauseCountdown = 0;
    KX::KXVector<KX::utf8string> m_JudgeProducts;
    KX::KXVector<KX::utf8string> m_ServedProducts;
    bool m_AcceptsWork = false;
    KX::utf8string m_IconName;
    int32_t m_ChosenIndex = -1;
    int32_t m_OrderKind = -1;
    int32_t m_JudgeOrderCount = 0;
    bool m_Finished = false;
};

// Registered under "ZQ": a character set up from the description, then laid out.
class ZQ::ZQFactory : public KX::FactoryFor<ZQ> {};
