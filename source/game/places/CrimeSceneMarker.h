#pragma once
// CrimeSceneMarker: a special station that works through the requests the
// level description gives it, one after the other, each after its own delay.
// Most requests are served by crime-scene patients that the marker's queue
// sends here; a "dolven" request is the heroine's own: the marker shows a
// product picked at random, she brings it and works here for the product's
// time, counted in ticks, and the request then pays its points (and may open
// a minigame). Markers take over from one another: one that is done
// activates the markers named as its next table.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/game/places/SpecialStationTable.h"

class Character;
class Order;

class CrimeSceneMarker : public SpecialStationTable {
public:
    // The request the heroine serves herself.
    static const KX::utf8string kDolvenRequest;
    // Points of a finished heroine's request.
    static constexpr int32_t kDolvenPoints = 10;
    // What the heroine's work time loses each tick, whatever the frame time.
    static constexpr int32_t kDolvenTickStep = 10;
    // The heroine's work time before a minigame.
    static constexpr int32_t kMinigameWorkTime = 300;

    CrimeSceneMarker();
    ~CrimeSceneMarker() override;

    // --- replaced operations ---
    void Tick(int elapsedMs) override;
    bool OnWorkStart(WorkTask* task) override;
    void OnWorkFinish(WorkTask* task) override;
    // Moves the work spot to where the current request is worked; never
    // consumes the click.
    bool OnClick() override;
    // Reads this marker's requests and the heroine's products from the
    // level description.
    void OnLevelInitialized() override;

    // Ends the current request: a heroine's request pays its points, and
    // with requests left to serve the next one becomes current.
    void AdvanceRequest(int32_t count);
    // Opens the minigame when it is one of the shift's; nothing otherwise.
    void LaunchMinigame(const KX::utf8string& minigameId);

    // --- accessors ---
    bool IsActive() const { return m_Active; }
    bool HasPassedOn() const { return m_PassedOn; }
    const KX::utf8string& GetNextTable() const { return m_NextTable; }
    const KX::KXVector<KX::utf8string>& GetRequests() const { return m_Requests; }
    const KX::KXVector<int32_t>& GetDelays() const { return m_Delays; }
    const KX::KXVector<KX::utf8string>& GetDolvenProducts() const { return m_DolvenProducts; }
    const KX::KXVector<KX::utf8string>& GetDolvenAnimations() const { return m_DolvenAnimations; }
    const KX::KXVector<KX::utf8string>& GetDolvenTimeAnimations() const { return m_DolvenTimeAnimations; }
    const KX::utf8string& GetCurrentRequest() const { return m_CurrentRequest; }
    int32_t GetCurrentDelay() const { return m_CurrentDelay; }
    bool IsDolvenRequestActive() const { return m_DolvenRequestActive; }
    int32_t GetDolvenTimer() const { return m_DolvenTimer; }
    int32_t GetProductIndex() const { return m_ProductIndex; }
    bool IsMinigamePending() const { return m_MinigamePending; }
    const KX::utf8string& GetMinigameId() const { return m_MinigameId; }
    const std::shared_ptr<Order>& GetOrder() const { return m_Order; }
    bool IsRequestCounted() const { return m_RequestCounted; }
    void SetRequestCounted(bool counted) { m_RequestCounted = counted; }
    int32_t GetNrRequests() const { return m_NrRequests; }
    void SetNrRequests(int32_t count) { m_NrRequests = count; }
    const KX::utf8string& GetCompanionObject() const { return m_Obj; }
    const KX::Pointf& GetDolvenWorkPosition() const { return m_DolvenWorkPosition; }
    void SetDolvenWorkPosition(const KX::Pointf& position) { m_DolvenWorkPosition = position; }

    // --- Lua ---
    class CrimeSceneMarkerFactory;
    // "CrimeSceneMarker" with base "SpecialStationTable".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ApplyDescriptionEntry(const KX::LuaVar& entry, KX::KXVector<KX::utf8string>& delayTexts);
    void StartDolvenRequest();
    void FinishDolvenRequest();
    // Takes back a request nobody served: no points, no request counted.
    void WithdrawDolvenRequest();
    // What an ended request leaves: no balloon, no order, the chair and the
    // place free.
    void ClearDolvenRequest();
    // Hides the companion when no request is left, and activates the next markers.
    void PassOn();
    // Takes clicks and requests again, shown.
    void Activate();
    // The heroine's work animation for the current product; nothing without one.
    void PlayWorkAnimation(Character* hero) const;
    // The time shortened by the heroine's ability, 5 % a level.
    static int32_t ShortenedByAbility(Character* hero, int32_t time);

    bool m_Active = false;
    bool m_PassedOn = false;
    KX::utf8string m_NextTable;
    KX::KXVector<KX::utf8string> m_Requests;
    KX::KXVector<KX::utf8string> m_DolvenProducts;
    KX::KXVector<KX::utf8string> m_DolvenAnimations;
    KX::KXVector<KX::utf8string> m_DolvenTimeAnimations;
    KX::KXVector<int32_t> m_Delays;
    int32_t m_CurrentDelay = 0;
    KX::Pointf m_SavedWorkPos{0.0f, 0.0f};
    KX::Pointf m_DolvenWorkPosition{0.0f, 0.0f};
    float m_SavedOverheadX = 0.0f;
    float m_SavedOverheadY = 0.0f;
    bool m_MinigamePending = false;
    KX::utf8string m_MinigameId;
    bool m_DolvenRequestActive = false;
    KX::utf8string m_CurrentRequest;
    bool m_RequestCounted = true;
    std::shared_ptr<Order> m_Order;
    int32_t m_DolvenTimer = 0;
    int32_t m_ProductIndex = 0;
    int32_t m_NrRequests = 0;
    KX::utf8string m_Obj;
    // She handed the product over and her work runs: the request may end.
    bool m_DolvenWorkStarted = false;
    // The missing products are told once per request, not every frame.
    bool m_WarnedNoProducts = false;
};

class CrimeSceneMarker::CrimeSceneMarkerFactory : public KX::FactoryFor<CrimeSceneMarker> {};
