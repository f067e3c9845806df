#pragma once
// The offline stand-in for the store's client library. There is no store
// client on this platform: `SteamAPI_Init` answers false, the context hands
// out no interface, and nothing here ever leaves the process (no socket, no
// file; the log is the only trace). Tests can switch on a test mode in which
// a user with a fixed application id is there once the layer is started: the
// achievements and stats it is given are kept in memory and logged, and the
// results it owes are queued until the next `SteamAPI_RunCallbacks`, as the
// real client delivers them.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The result code of a request that succeeded.
constexpr int kSteamResultOK = 1;

// The results the game listens to, each with its callback id.
struct UserStatsReceived_t {
    static constexpr int kCallbackId = 1101;
    uint64_t gameId = 0;
    int result = 0;
};
struct UserStatsStored_t {
    static constexpr int kCallbackId = 1102;
    uint64_t gameId = 0;
    int result = 0;
};
struct UserAchievementStored_t {
    static constexpr int kCallbackId = 1103;
    uint64_t gameId = 0;
    std::string achievement;
};

// One receiver of the results of one callback id.
class SteamCallbackReceiver {
public:
    virtual ~SteamCallbackReceiver() = default;
    // `result` points at the result struct of the id it was registered for.
    virtual void Receive(const void* result) = 0;
};

// Starts the layer for the process: false here, true in the test mode.
bool SteamAPI_Init();
// Ends the store layer's use for the process.
void SteamAPI_Shutdown();
// How many times SteamAPI_Shutdown was called in this process (tests).
int SteamAPI_ShutdownCount();

// A receiver gets every result of its id delivered after it registered and
// before it unregistered; one receiver has one id.
void SteamAPI_RegisterCallback(SteamCallbackReceiver* receiver, int callbackId);
void SteamAPI_UnregisterCallback(SteamCallbackReceiver* receiver);
// Delivers the results queued so far, in the order they were queued, on the
// calling thread; results queued meanwhile wait for the next call.
void SteamAPI_RunCallbacks();

// A member function of `Owner` registered for the results of `Result` for as
// long as this object lives.
template <class Owner, class Result>
class SteamCallback : public SteamCallbackReceiver {
public:
    using Handler = void (Owner::*)(const Result&);
    SteamCallback(Owner* owner, Handler handler) : m_Owner(owner), m_Handler(handler) {
        SteamAPI_RegisterCallback(this, Result::kCallbackId);
    }
    ~SteamCallback() override { SteamAPI_UnregisterCallback(this); }
    SteamCallback(const SteamCallback&) = delete;
    SteamCallback& operator=(const SteamCallback&) = delete;

    void Receive(const void* result) override { (m_Owner->*m_Handler)(*static_cast<const Result*>(result)); }

private:
    Owner* m_Owner;
    Handler m_Handler;
};

// The signed-in user.
class SteamUserInterface {
public:
    bool BLoggedOn() const;
};

// The user's achievements and stats. Each call answers whether it was taken.
class SteamUserStatsInterface {
public:
    // Asks for the user's stats: a UserStatsReceived_t follows.
    bool RequestCurrentStats();
    bool SetAchievement(const char* name);
    // Keeps what was set: a UserStatsStored_t follows, and a
    // UserAchievementStored_t for each achievement new since the last store.
    bool StoreStats();
};

class SteamUtilsInterface {
public:
    uint32_t GetAppID() const;
};

// The layer's interfaces; each is null while the layer is not started.
class SteamContext {
public:
    SteamUserInterface* User() const;
    SteamUserStatsInterface* UserStats() const;
    SteamUtilsInterface* Utils() const;
};
SteamContext& SteamInternal_ContextInit();

// The test mode, for tests only.
namespace SteamTestMode {

// The application id the test mode's client reports.
constexpr uint32_t kAppId = 70301;

// From now on the layer behaves as a client with a user: `SteamAPI_Init`
// answers true and starts it, `SteamAPI_Shutdown` stops it. Starts with
// nothing recorded, kept or queued.
void Enter(bool loggedOn = true);
// Back to the offline layer, forgetting everything (registrations too).
void Leave();

// Every call made to the layer since Enter, by function name (a
// registration with its callback id), in order; looking up an interface or
// the application id is not counted.
const std::vector<std::string>& Calls();
// The achievements set so far, and those kept by the last StoreStats.
const std::set<std::string>& Achievements();
const std::set<std::string>& StoredAchievements();
// Queues a stats result as the client would send it.
void QueueUserStatsReceived(uint64_t gameId, int result);
int PendingResults();

}  // namespace SteamTestMode
