#pragma once
// GameStatistics: the profile's game-wide counters, kept over the profile's
// whole life. They write themselves into the player's own table in the
// profiles file, beside the profile's keys. Scripts know them as the class
// "GameStatistics" (base "LuaObject"), the profile's `gameStats`.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

class GameStatistics : public KX::BaseObject, public KX::LuaObject {
public:
    GameStatistics();

    // "pixelsTraveled", "numTimesQuickBonus", "hotProductsServed" and
    // "choicesMade" (a list in the order the choices were met).
    void Save(const KX::LuaVar& t) const;
    // Reads those keys back (also what a script's `setup` runs). A missing
    // or mistyped key keeps what is held; loaded choices join the held ones,
    // each once. Other keys of the table are not the statistics' business.
    void Setup(const KX::LuaVar& t) override;
    // The larger of each counter; the other's choices this record lacks
    // follow its own, in the other's order.
    void Merge(const GameStatistics& other);

    // A finished shift's score joins the lifetime total. The total is kept
    // for this session only: the profile has no key for it.
    void AddScore(int score) { m_TotalScore += score; }
    long long GetTotalScore() const { return m_TotalScore; }
    // Distance the hero walked in levels, in level coordinates.
    void AddPixelsTraveled(float pixels) { m_PixelsTraveled += pixels; }

    void IncrementHotProductsServed() { ++m_HotProductsServed; }
    int32_t GetHotProductsServed() const { return m_HotProductsServed; }
    float GetPixelsTraveled() const { return m_PixelsTraveled; }
    int32_t GetNumTimesQuickBonus() const { return m_NumTimesQuickBonus; }

    // The product choices met in shifts, as room_group_choice, each once.
    void AddChoiceMade(const KX::utf8string& choice);
    const KX::KXVector<KX::utf8string>& GetChoicesMade() const { return m_ChoicesMade; }

    class GameStatisticsFactory;
    // "GameStatistics" with base "LuaObject" and no members of its own.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_PixelsTraveled = 0.0f;
    int32_t m_NumTimesQuickBonus = 0;
    KX::KXVector<KX::utf8string> m_ChoicesMade;
    int32_t m_HotProductsServed = 0;
    long long m_TotalScore = 0;
};

class GameStatistics::GameStatisticsFactory : public KX::SharedFactoryFor<GameStatistics> {};
