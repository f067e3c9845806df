/*
 * Turns a script list into triggers sorted by time and fires them against the level's clock.
 * ReadTriggers passes each entry to AddTrigger with the schedule's current end, so delays add up
 * along the list. Tick picks the first due trigger, asks IsHeldBack, lets Fire call the level
 * script and removes the trigger either way. SetLevel has to come before ReadTriggers, or the
 * level's script and values have no say in the schedule.
 */
#include "source/cm/level/TriggerSystem.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/sound/Sound.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/level/Trigger.h"
#include "source/cm/objects/QueueStation.h"

namespace {

const char* const kSpawn = "spawn";
const char* const kEnterSound = "gen_customer_enter:sound";

// A number truncated towards zero; anything else 0.
int32_t WholeMilliseconds(const KX::LuaVar& value) {
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

void PlayEnterSound() {
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (!resources) return;
    if (std::shared_ptr<KX::Sound> sound = resources->GetSound(KX::utf8string(kEnterSound)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

}  // namespace

TriggerSystem::TriggerSystem() { BindLuaClass("TriggerSystem"); }

TriggerSystem::~TriggerSystem() = default;

void TriggerSystem::SetLevel(Level* level) { m_Level = level; }

Level* TriggerSystem::GetLevel() const { return m_Level.Lock().Get(); }

// ---------------------------------------------------------------------------
// The schedule

void TriggerSystem::ReadTriggers() {
    const KX::LuaVar list = GetTable().Get("triggers");
    if (!list.IsTable()) return;
    m_Triggers.Reserve(m_Triggers.Count() + list.CountEntries());
    // The end is computed anew for each entry: unadjusted delays of 1000, 2000 and 500 give the
    // times 1000, 3000 and 3500.
    for (KX::LuaTableIterator it(list), end; it != end; it.Next()) AddTrigger(it.Value(), std::max(GetTotalTime(), 0));
}

void TriggerSystem::AddTrigger(const KX::LuaVar& entry, int32_t position) {
    KX::SmartPtr<Level> level = m_Level.Lock();
    KX::LuaVar levelTable = level ? level->GetTable() : KX::LuaVar();
    if (IsTrue(levelTable) && IsTrue(levelTable.Get("shouldCreateTrigger"))) {
        const KX::LuaVar keep = levelTable["shouldCreateTrigger"].CallMethod({entry.Get("trigger"), entry});
        // Only an explicit false drops the entry; nil or any other answer keeps it. A dropped
        // entry adds no delay to those after it.
        if (keep.IsBoolean() && !keep.ToBoolean()) return;
    }

    const KX::LuaVar nameValue = entry.Get("trigger");
    const KX::utf8string name = nameValue.IsString() ? nameValue.ToString() : KX::utf8string();
    int32_t delay = WholeMilliseconds(entry.Get("delay"));
    if (level) {
        // The default passed for the minimum is the delay capped at 1000, so 400 stays 400 and
        // 5000 gives 1000. A scheduled value of 600 against a minimum of 1000 becomes 1000.
        const int32_t minimum = level->CalcValueInt("spawnDelayMinimum", std::min(delay, 1000), KX::LuaVar());
        const int32_t scheduled = level->CalcValueInt("spawnDelay", delay, KX::LuaVar());
        delay = std::max(scheduled, minimum);
    }
    // The first spawn of a schedule keeps its delay; only later spawns follow
    // the shift's difficulty, and only a level controller has one.
    if (name == kSpawn && position > 0) {
        if (Level* current = GetCurrentLevel()) delay = current->GetLaterSpawnDelay(delay);
    }
    const int32_t offset = WholeMilliseconds(entry.Get("offset"));

    // Added as double, because position plus delay could overflow 32 bits. The offset stays out of
    // the time, so it does not push later entries back.
    auto trigger = std::make_shared<Trigger>(name, KX::TruncateToInt(double(position) + delay), offset, entry);
    // Equal times go behind those already there, so list order decides between them. The search
    // relies on m_Triggers staying sorted by time.
    auto later = std::upper_bound(m_Triggers.begin(), m_Triggers.end(), trigger->GetTime(),
                                  [](int32_t time, const std::shared_ptr<Trigger>& t) { return time < t->GetTime(); });
    m_Triggers.Insert(later, trigger);
}

int32_t TriggerSystem::GetTotalTime() const {
    int32_t total = 0;
    for (const std::shared_ptr<Trigger>& trigger : m_Triggers) total = std::max(total, trigger->GetTime());
    return total;
}

// ---------------------------------------------------------------------------
// Firing

void TriggerSystem::Tick(int elapsedMs) {
    SpriteExt::Tick(elapsedMs);
    KX::SmartPtr<Level> level = m_Level.Lock();
    if (!level || !level->IsPlaying()) return;
    const float now = level->GetElapsedTime();
    if (!(now > 0.0f)) return;
    // The order ignores offsets, so the first due trigger need not be at the front: time 1000 with
    // offset 5000 is due at 6000, after a plain 2000.
    auto due = std::find_if(m_Triggers.begin(), m_Triggers.end(),
                            [now](const std::shared_ptr<Trigger>& trigger) { return trigger->IsDue(now); });
    if (due == m_Triggers.end()) return;

    // The script may drop the level or this system while it runs.
    KX::SmartPtr<TriggerSystem> self(this);
    // A copy of the pointer, since an insertion made during Fire could invalidate the iterator;
    // Remove below then finds the trigger by value.
    const std::shared_ptr<Trigger> trigger = *due;
    if (!IsHeldBack(*level, *trigger)) Fire(*level, *trigger);
    // A held back spawn is removed too: it is lost, not tried again on a later tick.
    m_Triggers.Remove(trigger);
}

bool TriggerSystem::IsHeldBack(Level& level, const Trigger& trigger) {
    if (trigger.GetName() != kSpawn) return false;
    // Any other kind of object under that name counts as open.
    const auto* spot = dynamic_cast<const QueueStation*>(level.GetObject("waitzone"));
    return spot && !spot->IsOpen();
}

void TriggerSystem::Fire(Level& level, const Trigger& trigger) {
    KX::LuaVar table = level.GetTable();
    if (table.IsTable())
        table["fireTrigger"].CallMethod(
            {KX::LuaVar::FromString(table.GetState(), trigger.GetName()), trigger.GetParams()});
    PlayEnterSound();
}

// ---------------------------------------------------------------------------
// Lua

void TriggerSystem::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<SpriteExt>(state, "TriggerSystem", "SpriteExt");
}
