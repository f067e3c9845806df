/*
 * Keeps an in-process store layer whose whole state, apart from the shutdown count, sits in one
 * Layer object. Outside the test mode starting fails and the context hands out null interfaces. In
 * the test mode requests put results in a queue, and SteamAPI_RunCallbacks later hands them to the
 * registered receivers by callback id. SteamTestMode::Enter has to come before SteamAPI_Init, and
 * both before any request is taken.
 */
#include "source/game/app/SteamAPI.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <variant>

#include "engine/core/Log.h"

namespace {

using QueuedResult = std::variant<UserStatsReceived_t, UserStatsStored_t, UserAchievementStored_t>;

// Everything Enter and Leave reset together; a new field here is reset with the rest because Leave
// assigns a fresh Layer.
struct Layer {
    bool testMode = false;
    bool loggedOn = false;
    bool started = false;
    std::vector<std::string> calls;
    std::vector<std::pair<SteamCallbackReceiver*, int>> receivers;
    // Results are held by value, so they outlive the call that queued them.
    std::deque<QueuedResult> queue;
    std::set<std::string> achievements;
    // The achievements as of the last StoreStats; the difference from the set above decides which
    // ones are announced next.
    std::set<std::string> stored;
};

// Never destroyed: receivers held in other statics may unregister while the
// process ends, after a static layer would be gone.
Layer& TheLayer() {
    static Layer& layer = *new Layer;
    return layer;
}

// Stands outside Layer so that Enter and Leave do not set it back: it counts for the whole
// process.
int g_ShutdownCount = 0;
SteamUserInterface g_User;
SteamUserStatsInterface g_UserStats;
SteamUtilsInterface g_Utils;

// Records nothing offline, so the list does not grow during a normal run.
void Record(std::string call) {
    if (TheLayer().testMode) TheLayer().calls.push_back(std::move(call));
}

bool Started() { return TheLayer().testMode && TheLayer().started; }

// Compares addresses only and never follows the pointer, so it can be asked about a receiver that
// has been destroyed meanwhile.
bool IsRegistered(SteamCallbackReceiver* receiver, int callbackId) {
    const auto& receivers = TheLayer().receivers;
    return std::find(receivers.begin(), receivers.end(), std::make_pair(receiver, callbackId)) != receivers.end();
}

void Forget(SteamCallbackReceiver* receiver) {
    auto& receivers = TheLayer().receivers;
    receivers.erase(std::remove_if(receivers.begin(), receivers.end(),
                                   [receiver](const auto& entry) { return entry.first == receiver; }),
                    receivers.end());
}

// Works from a copy of the matching receivers, since a handler may change the list, and asks again
// before each call. If the first of two receivers destroys the second, the second is skipped. A
// result without a receiver is dropped.
void Deliver(int callbackId, const void* result) {
    // A receiver may unregister itself or another one while it runs.
    std::vector<SteamCallbackReceiver*> due;
    for (const auto& [receiver, id] : TheLayer().receivers)
        if (id == callbackId) due.push_back(receiver);
    for (SteamCallbackReceiver* receiver : due)
        if (IsRegistered(receiver, callbackId)) receiver->Receive(result);
}

// Fills in the results that carry a game id and a result code. The id is 0 when the layer is not
// started, so callers check that first.
template <class Result>
Result ForThisApp(int result) {
    Result queued;
    queued.gameId = g_Utils.GetAppID();
    queued.result = result;
    return queued;
}

}  // namespace

bool SteamAPI_Init() {
    Record("SteamAPI_Init");
    if (!TheLayer().testMode) {
        KX_LOG_INFO("There is no store client on this platform: the game goes on without it");
        return false;
    }
    TheLayer().started = true;
    KX_LOG_INFO("The store layer's test mode is started (application %u)", SteamTestMode::kAppId);
    return true;
}

// Only stops the layer: receivers, achievements and queued results stay, and a later
// SteamAPI_RunCallbacks still delivers what was queued. The call is counted even when the layer
// was never started.
void SteamAPI_Shutdown() {
    Record("SteamAPI_Shutdown");
    ++g_ShutdownCount;
    TheLayer().started = false;
    KX_LOG_INFO("The store layer is shut down");
}

int SteamAPI_ShutdownCount() { return g_ShutdownCount; }

void SteamAPI_RegisterCallback(SteamCallbackReceiver* receiver, int callbackId) {
    Record("SteamAPI_RegisterCallback " + std::to_string(callbackId));
    if (!receiver) {
        KX_LOG_WARNING("SteamAPI_RegisterCallback: no receiver for callback %d; nothing registered", callbackId);
        return;
    }
    // Dropping the old entry first keeps one id per receiver; registering again also moves it to
    // the end of the delivery order.
    Forget(receiver);
    TheLayer().receivers.emplace_back(receiver, callbackId);
}

void SteamAPI_UnregisterCallback(SteamCallbackReceiver* receiver) {
    Record("SteamAPI_UnregisterCallback");
    Forget(receiver);
}

void SteamAPI_RunCallbacks() {
    Record("SteamAPI_RunCallbacks");
    std::deque<QueuedResult> due;
    // Taking the whole queue out first makes results queued by a handler wait for the next call,
    // and keeps the loop clear of changes to the queue. The results die with this local queue, so
    // a receiver may use its pointer only during Receive.
    due.swap(TheLayer().queue);
    for (const QueuedResult& queued : due)
        std::visit([](const auto& result) { Deliver(std::decay_t<decltype(result)>::kCallbackId, &result); }, queued);
}

bool SteamUserInterface::BLoggedOn() const {
    Record("BLoggedOn");
    return Started() && TheLayer().loggedOn;
}

bool SteamUserStatsInterface::RequestCurrentStats() {
    Record("RequestCurrentStats");
    if (!Started() || !TheLayer().loggedOn) {
        KX_LOG_WARNING("RequestCurrentStats: no user is logged on to the store layer; no stats will come");
        return false;
    }
    TheLayer().queue.emplace_back(ForThisApp<UserStatsReceived_t>(kSteamResultOK));
    return true;
}

// Changes only the set in memory and queues nothing; the result comes from StoreStats. Setting the
// same name twice keeps it once.
bool SteamUserStatsInterface::SetAchievement(const char* name) {
    Record("SetAchievement");
    if (!Started() || !name || !*name) {
        KX_LOG_WARNING("SetAchievement: \"%s\" not kept: %s", name ? name : "",
                       Started() ? "an achievement needs a name" : "the store layer is not started");
        return false;
    }
    TheLayer().achievements.insert(name);
    KX_LOG_INFO("The store layer keeps the achievement \"%s\" (in memory only)", name);
    return true;
}

// Queues the stats result first, then one result per achievement not stored before, in name order.
// With A and B set and A already stored, the queue gains the stats result and B alone; calling
// again adds just another stats result.
bool SteamUserStatsInterface::StoreStats() {
    Record("StoreStats");
    if (!Started()) {
        KX_LOG_WARNING("StoreStats: the store layer is not started; nothing stored");
        return false;
    }
    Layer& layer = TheLayer();
    layer.queue.emplace_back(ForThisApp<UserStatsStored_t>(kSteamResultOK));
    for (const std::string& name : layer.achievements) {
        if (layer.stored.count(name)) continue;
        UserAchievementStored_t stored;
        stored.gameId = g_Utils.GetAppID();
        stored.achievement = name;
        layer.queue.emplace_back(stored);
    }
    layer.stored = layer.achievements;
    KX_LOG_INFO("The store layer keeps the stats with %d achievements (in memory only)",
                static_cast<int>(layer.stored.size()));
    return true;
}

uint32_t SteamUtilsInterface::GetAppID() const { return Started() ? SteamTestMode::kAppId : 0; }

SteamUserInterface* SteamContext::User() const { return Started() ? &g_User : nullptr; }
SteamUserStatsInterface* SteamContext::UserStats() const { return Started() ? &g_UserStats : nullptr; }
SteamUtilsInterface* SteamContext::Utils() const { return Started() ? &g_Utils : nullptr; }

SteamContext& SteamInternal_ContextInit() {
    static SteamContext context;
    return context;
}

namespace SteamTestMode {

void Enter(bool loggedOn) {
    // Clearing first also drops registrations, so a SteamCallback made before Enter hears nothing
    // in the test mode.
    Leave();
    TheLayer().testMode = true;
    TheLayer().loggedOn = loggedOn;
}

// Assigns over the one Layer instead of replacing it, so references returned by Calls and the
// achievement getters stay valid but show empty contents.
void Leave() { TheLayer() = Layer(); }

const std::vector<std::string>& Calls() { return TheLayer().calls; }
const std::set<std::string>& Achievements() { return TheLayer().achievements; }
const std::set<std::string>& StoredAchievements() { return TheLayer().stored; }

// Takes any game id and result code and needs no started layer, so a test can send a failure or a
// result meant for another application.
void QueueUserStatsReceived(uint64_t gameId, int result) {
    UserStatsReceived_t received;
    received.gameId = gameId;
    received.result = result;
    TheLayer().queue.emplace_back(received);
}

int PendingResults() { return static_cast<int>(TheLayer().queue.size()); }

}  // namespace SteamTestMode
