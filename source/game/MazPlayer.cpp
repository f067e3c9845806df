#include "source/game/MazPlayer.h"

#include <algorithm>
#include <climits>

#include "engine/framework/Application.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/MazApp.h"
#include "source/game/MazDailyChallengesManager.h"
#include "source/game/MazTrophyManager.h"

MazPlayer::MazPlayer(const KX::utf8string& name)
    : Player(name),
      m_TrophyManager(std::make_shared<MazTrophyManager>()),
      m_DailyChallengesManager(std::make_shared<MazDailyChallengesManager>()) {
    BindLuaClass(KX::utf8string("MazPlayer"));
}

MazPlayer::~MazPlayer() = default;

void MazPlayer::AddCurrency(const KX::utf8string& currency, int amount) {
    // A sum beyond the stored integer's range stays at its limit.
    const long long sum = static_cast<long long>(m_Currencies[currency]) + amount;
    m_Currencies[currency] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int MazPlayer::GetCurrency(const KX::utf8string& currency) const {
    const auto found = m_Currencies.find(currency);
    return found == m_Currencies.end() ? 0 : found->second;
}

void MazPlayer::OnCurrentChanged(bool isCurrent) {
    Player::OnCurrentChanged(isCurrent);
    KX::Application* application = GetApp();
    KX::TaskManagerTimed* tasks = application ? application->GetTaskManager().get() : nullptr;
    if (!tasks) return;
    const std::shared_ptr<KX::iTask> managers[] = {m_TrophyManager, m_DailyChallengesManager};
    for (const std::shared_ptr<KX::iTask>& task : managers) {
        // The application attaches the current profile's managers once more
        // when its task manager comes after the profiles: never twice.
        if (isCurrent && !tasks->HasTask(task.get()))
            tasks->AddTask(task);
        else if (!isCurrent && tasks->HasTask(task.get()))
            tasks->RemoveTask(task.get());
    }
}

void MazPlayer::ResetProgress() {
    Player::ResetProgress();
    UnlockLevel(1, 1);
    SetCurrentLevel(1, 1, 1);
}

void MazPlayer::Save(const KX::LuaVar& t) {
    Player::Save(t);
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["class"] = "MazPlayer";
    KX::LuaVar currencies = out.NewTable();
    for (const auto& entry : m_Currencies) currencies[entry.first] = entry.second;
    out["m"] = currencies;
}

void MazPlayer::Setup(const KX::LuaVar& description) {
    Player::Setup(description);
    const KX::LuaVar currencies = description.IsTable() ? description.Get("m") : KX::LuaVar();
    for (KX::LuaTableIterator it(currencies), end; currencies.IsTable() && it != end; it.Next()) {
        const KX::LuaVar amount = it.Value();
        m_Currencies[it.Key().AsString()] = amount.IsNumber() ? KX::SaveDataFile::ToInt(amount.ToNumber()) : 0;
    }
}

void MazPlayer::Merge(KX::AbstractPlayer& other) {
    Player::Merge(other);
    auto* copy = dynamic_cast<MazPlayer*>(&other);
    if (!copy) return;
    for (const auto& entry : copy->m_Currencies)
        m_Currencies[entry.first] = std::max(GetCurrency(entry.first), entry.second);
}

void MazPlayer::RegisterLuaClass(KX::LuaState* state) { KX::DefineLuaClass<Player>(state, "MazPlayer", "Player"); }
