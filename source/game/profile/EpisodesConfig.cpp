/*
 * Turns the script's episode table into a tree of episodes, shifts and levels, and answers
 * questions about that tree. Setup reads it from the top down and hands one running level number
 * by reference through all the readers, so the entries have to be read in play order. The queries
 * then go through GetEpisode and GetShift, which give an empty pointer outside the range, and each
 * query turns that into its own "missing" value. Indexes are 1-based while the vectors are
 * 0-based. The event, notification and cross-promotion marks are stored on a shift's first level,
 * not on the shift.
 */
#include "source/game/profile/EpisodesConfig.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/app/MazApp.h"

namespace {

// The entries of a table in traversal order (an array in index order).
std::vector<KX::LuaVar> EntriesOf(const KX::LuaVar& table) {
    std::vector<KX::LuaVar> entries;
    // Anything but a table gives an empty list, so callers can loop over a missing field without a
    // check. Callers that number the entries use the position in this list as the index.
    if (!table.IsTable()) return entries;
    for (KX::LuaTableIterator it(table), end; it != end; it.Next()) entries.push_back(it.Value());
    return entries;
}

// A value as Lua turns it into a number (a numeric string counts, anything
// else is 0), cut toward zero.
int TruncatedNumber(const KX::LuaVar& value) {
    const double number = value.ToNumberOrZero();
    // Converting a double outside the range of int is undefined behaviour, so infinities and NaN
    // become 0 and large values are clamped before the cast. For example, 3.9 gives 3, -3.9 gives
    // -3 and 1e12 gives 2147483647.
    if (!std::isfinite(number)) return 0;
    if (number >= 2147483647.0) return 2147483647;
    if (number <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(number);
}

// Duplicates collapse, and an entry that is no number becomes 0, which matches no shift because
// shift indexes start at 1.
std::set<int> NumberSet(const KX::LuaVar& list) {
    std::set<int> numbers;
    for (const KX::LuaVar& value : EntriesOf(list)) numbers.insert(TruncatedNumber(value));
    return numbers;
}

// The level file's name: a string as it is, a number in Lua's shortest form,
// a boolean as "true" or "false".
KX::utf8string NameOf(const KX::LuaVar& value) {
    if (value.IsBoolean()) return KX::utf8string(value.ToBoolean() ? "true" : "false");
    if (value.IsString() || value.IsNumber()) return value.AsString();
    return KX::utf8string();
}

// The search is case-sensitive, which is why ReadLevel asks for two spellings of each word.
bool Contains(const KX::utf8string& text, const char* part) { return text.Bytes().find(part) != std::string::npos; }

// `table`[key] as a table, made empty when it is anything else.
KX::LuaVar EnsureSubtable(KX::LuaVar table, int key) {
    KX::LuaVar sub = table.Get(key);
    if (!sub.IsTable()) {
        table[key].AssignNewTable();
        // Read again, because `sub` still holds the value from before the new table was assigned.
        sub = table.Get(key);
    }
    return sub;
}

// Whether the global challenge table names a class for the shift; the
// tables on the way are made when missing, as the scripts expect afterwards.
bool HasEventChallenge(KX::LuaState* state, int episode, int shift) {
    if (!state) return false;
    KX::LuaVar globals = state->GetGlobals();
    KX::LuaVar challenges = globals.Get("challenges");
    if (!challenges.IsTable()) {
        globals["challenges"].AssignNewTable();
        challenges = globals.Get("challenges");
    }
    const KX::LuaVar entry = EnsureSubtable(EnsureSubtable(challenges, episode), shift);
    // The entry is a table by now, if only an empty one, so the lookup of "class" is valid for a
    // shift the scripts never mentioned.
    return entry.Get("class").ToBoolean();
}

// The level takes the running number before it is advanced, and only the first level of a shift
// that is neither challenge nor daily advances it. With a regular shift, a challenge shift and
// another regular shift, the first levels get 1, 2 and 2: a challenge shares the number of the
// regular shift after it.
std::shared_ptr<LevelInfo> ReadLevel(const KX::LuaVar& entry, int index, int& runningNumber) {
    auto level = std::make_shared<LevelInfo>();
    level->index = index;
    level->number = runningNumber;
    // An empty or malformed entry still yields a level, so the levels after it keep their indexes;
    // it does not use up a number.
    if (!entry.IsTable() || entry.CountEntries() == 0) return level;
    level->name = NameOf(entry.Get(1));
    level->isChallenge = Contains(level->name, "challenge") || Contains(level->name, "Challenge");
    level->isDaily = Contains(level->name, "daily") || Contains(level->name, "Daily");
    const KX::LuaVar story = entry.Get("story");
    if (story.IsBoolean()) level->story = story.ToBoolean();
    const KX::LuaVar activation = entry.Get("activationShift");
    if (activation.IsNumber()) level->activationShift = TruncatedNumber(activation);
    if (index == 1 && !level->isChallenge && !level->isDaily) ++runningNumber;
    return level;
}

std::shared_ptr<ShiftInfo> ReadShift(KX::LuaState* state, int episode, const KX::LuaVar& entry, int index,
                                     int& runningNumber) {
    auto shift = std::make_shared<ShiftInfo>();
    shift->index = index;
    int levelIndex = 0;
    if (entry.IsTable())
        for (const KX::LuaVar& levelEntry : EntriesOf(entry))
            shift->levels.push_back(ReadLevel(levelEntry, ++levelIndex, runningNumber));
    // Looked up for every shift: the scripts find the challenge tables made
    // for each shift afterwards.
    const bool event = HasEventChallenge(state, episode, index);
    if (shift->levels.empty()) {
        // Its flags live on a first level it does not have: every question
        // about it answers 0 or false.
        KX_LOG_WARNING("episodeLevels: episode %d, shift %d has no levels", episode, index);
        return shift;
    }
    shift->levels.front()->hasEventChallenge = event;
    return shift;
}

std::shared_ptr<EpisodeInfo> ReadEpisode(KX::LuaState* state, const KX::LuaVar& entry, int index, int& runningNumber) {
    auto episode = std::make_shared<EpisodeInfo>();
    episode->index = index;
    // The empty episode is still returned and appended, so the episodes after it keep their
    // indexes.
    if (!entry.IsTable() || entry.CountEntries() == 0) return episode;
    const std::set<int> notifications = NumberSet(entry.Get("notifications"));
    const std::set<int> crossPromotion = NumberSet(entry.Get("crossPromotion"));
    int shiftIndex = 0;
    for (const KX::LuaVar& shiftEntry : EntriesOf(entry.Get("shifts"))) {
        std::shared_ptr<ShiftInfo> shift = ReadShift(state, index, shiftEntry, ++shiftIndex, runningNumber);
        if (!shift->levels.empty()) {
            // Both lists hold 1-based shift indexes: notifications = { 2 } marks the first level
            // of the episode's second shift.
            shift->levels.front()->hasNotification = notifications.count(shiftIndex) != 0;
            shift->levels.front()->hasCrossPromotion = crossPromotion.count(shiftIndex) != 0;
        }
        // A shift without levels is kept as well; dropping it would move later shifts away from
        // the indexes in the lists above. The pointer is moved from here, so the marks have to be
        // set before.
        episode->shifts.push_back(std::move(shift));
    }
    return episode;
}

}  // namespace

EpisodesConfig::EpisodesConfig() { BindLuaClass(KX::utf8string("EpisodesConfig")); }

EpisodesConfig::~EpisodesConfig() = default;

// Numbering starts at 1 on every call while episodes are appended to m_Episodes, so an episode's
// index matches its position only if the object was empty before.
void EpisodesConfig::Setup(const KX::LuaVar& description) {
    if (!description.IsTable()) return;
    const KX::LuaVar episodes = description.Get("episodeLevels");
    KX::LuaState* state = description.GetState();
    int runningNumber = 1;
    int index = 0;
    for (const KX::LuaVar& entry : EntriesOf(episodes))
        m_Episodes.push_back(ReadEpisode(state, entry, ++index, runningNumber));
    // The map tags days by shift index while counting only the shifts that
    // are no daily shifts: both agree only while daily shifts come last.
    for (const auto& episode : m_Episodes) {
        bool dailySeen = false;
        for (const auto& shift : episode->shifts) {
            // The check only logs: the shifts stay as they were read. It stops at the first
            // misplaced shift, which gives at most one message per episode.
            if (dailySeen && !shift->IsDaily()) {
                KX_LOG_ERROR("episodeLevels: episode %d has a daily shift before shift %d; daily shifts must come last",
                             episode->index, shift->index);
                break;
            }
            dailySeen = dailySeen || shift->IsDaily();
        }
    }
}

void EpisodesConfig::VisitEpisodes(const std::function<void(const std::shared_ptr<EpisodeInfo>&)>& visit) const {
    for (const auto& episode : m_Episodes) visit(episode);
}

int EpisodesConfig::CountShifts(const std::function<bool(const ShiftInfo&)>& test) const {
    int count = 0;
    for (const auto& episode : m_Episodes)
        for (const auto& shift : episode->shifts)
            if (test(*shift)) ++count;
    return count;
}

int EpisodesConfig::CountChallengeShifts(int episode) const {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    if (!info) return 0;
    int count = 0;
    for (const auto& shift : info->shifts)
        if (shift->IsChallenge() && !shift->IsDaily()) ++count;
    return count;
}

int EpisodesConfig::CountAllChallengeShifts() const {
    return CountShifts([](const ShiftInfo& shift) { return shift.IsChallenge() && !shift.IsDaily(); });
}

int EpisodesConfig::CountAllRegularShifts() const {
    return CountShifts([](const ShiftInfo& shift) { return shift.IsRegular(); });
}

int EpisodesConfig::CountShiftsTotal() const {
    return CountShifts([](const ShiftInfo&) { return true; });
}

int EpisodesConfig::GetLastStoryLevel(int episode, int shift) const {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    if (!info) return 0;
    // Each story level overwrites the one before, so the last one wins: story flags true, false,
    // true give 3. Starting at -1 keeps "no story level" apart from the 0 for a missing shift.
    int last = -1;
    for (const auto& level : info->levels)
        if (level->story) last = level->index;
    return last;
}

// Steps on by one, then moves over challenge shifts, crossing into the next episode where needed.
// If episode 1 has three shifts and the third is a challenge, (1, 2) goes to 3, is pushed to 4,
// passes the count of 3 and becomes (2, 1).
bool EpisodesConfig::AdvanceToNextShift(int& episode, int& shift) const {
    // Writes the last existing position back through both references, so the caller keeps a valid
    // place; with no episodes at all both become 0.
    const auto pastTheEnd = [&]() {
        episode = GetEpisodeCount();
        const std::shared_ptr<EpisodeInfo> last = GetEpisode(episode);
        shift = last ? last->GetShiftCount() : 0;
        return true;
    };
    const auto shiftCount = [&](int e) {
        const std::shared_ptr<EpisodeInfo> info = GetEpisode(e);
        return info ? info->GetShiftCount() : 0;
    };
    ++shift;
    // A shift that does not exist is no challenge shift, so the loop also ends once the position
    // runs off the episode.
    while (IsChallengeShift(episode, shift)) {
        ++shift;
        if (shift <= shiftCount(episode)) continue;
        ++episode;
        shift = 1;
        if (!GetEpisode(episode)) return pastTheEnd();
    }
    // Reached with an index past the count when the starting shift was the last of its episode,
    // since the loop above is not entered then.
    if (shift > shiftCount(episode)) {
        ++episode;
        shift = 1;
        if (!GetEpisode(episode)) return pastTheEnd();
    }
    return false;
}

std::shared_ptr<EpisodeInfo> EpisodesConfig::GetEpisode(int episode) const {
    // The range is checked before 1 is subtracted, so an episode of 0 or below never reaches the
    // vector.
    if (episode < 1 || episode > GetEpisodeCount()) return nullptr;
    return m_Episodes[episode - 1];
}

std::shared_ptr<ShiftInfo> EpisodesConfig::GetShift(int episode, int shift) const {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    return info ? info->GetShift(shift) : nullptr;
}

int EpisodesConfig::FindLevelInShift(int episode, int shift, int level) const {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    if (!info) return 0;
    const std::shared_ptr<LevelInfo> entry = info->GetLevel(level);
    // A missing level and an activation of 0 or less both give -1, so 0 is left to mean a missing
    // shift. GetRoom relies on both being not above 0.
    return entry && entry->activationShift > 0 ? entry->activationShift : -1;
}

bool EpisodesConfig::IsChallengeShift(int episode, int shift) const {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    return info && info->IsChallenge();
}

bool EpisodesConfig::IsDailyShift(int episode, int shift) const {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    return info && info->IsDaily();
}

bool EpisodesConfig::IsEventShift(int episode, int shift) const {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    const std::shared_ptr<LevelInfo> first = info ? info->GetLevel(1) : nullptr;
    return first && first->hasEventChallenge;
}

// Unlike CountChallengeShifts, this also counts a challenge shift that is a daily shift. A shift
// index beyond the episode's last simply counts the whole episode.
int EpisodesConfig::CountChallengeShiftsUpTo(int episode, int shift) const {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    if (!info) return 0;
    int count = 0;
    for (const auto& entry : info->shifts)
        if (entry->index <= shift && entry->IsChallenge()) ++count;
    return count;
}

int EpisodesConfig::ChallengeNumberOf(int episode, int shift) const {
    constexpr int kChallengesPerEpisode = 5;
    // The second challenge of episode 3 gets 2 + 5 * 2 = 12.
    return CountChallengeShiftsUpTo(episode, shift) + kChallengesPerEpisode * (episode - 1);
}

int EpisodesConfig::LookupShift(int episode, int shift) const {
    const std::shared_ptr<ShiftInfo> first = GetShift(episode, 1);
    const std::shared_ptr<LevelInfo> firstLevel = first ? first->GetLevel(1) : nullptr;
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    const std::shared_ptr<LevelInfo> level = info ? info->GetLevel(1) : nullptr;
    if (!firstLevel || !level) return 0;
    // The running number goes on across episodes, so the number of the episode's first shift is
    // taken off: if that is 11 and this shift has 14, the result is 4. A challenge shift gives the
    // same result as the regular shift after it, because they share a number.
    return level->number - firstLevel->number + 1;
}

int EpisodesConfig::CountEpisodeShiftsMatching(int episode) const {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    if (!info) return 0;
    int count = 0;
    for (const auto& entry : info->shifts)
        if (!entry->IsDaily()) ++count;
    return count;
}

int EpisodesConfig::GetRoom(int episode, int shift, int level, const KX::utf8string& roomName) const {
    // Covers both the 0 of a missing shift and the -1 of a level without an activation shift.
    if (FindLevelInShift(episode, shift, level) <= 0) return -1;
    std::string name = roomName.c_str();
    // The folders go first, with either kind of separator, or a "room" in a folder name would be
    // found before the one in the file name. "data/rooms/room3_big.lua" becomes "room3_big.lua",
    // then "room3_big", and gives 3.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    // A name without "room", or ending in it, has no character after it: that
    // reads as a non-digit.
    const size_t room = name.find("room");
    // The length test keeps the index inside the string. Only one character is read, so "room12"
    // gives 1.
    const char digit = room != std::string::npos && room + 4 < name.size() ? name[room + 4] : '\0';
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

int EpisodesConfig::GetShiftCount(int episode) {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    return info ? info->GetShiftCount() : 0;
}

int EpisodesConfig::CountShiftsOfFirstKind() {
    return CountShifts([](const ShiftInfo& shift) { return shift.HasNotification(); });
}

int EpisodesConfig::CountShiftsOfSecondKind() {
    return CountShifts([](const ShiftInfo& shift) { return shift.HasCrossPromotion(); });
}

int EpisodesConfig::GetLevelNumber(int episode, int shift) {
    const std::shared_ptr<ShiftInfo> info = GetShift(episode, shift);
    const std::shared_ptr<LevelInfo> first = info ? info->GetLevel(1) : nullptr;
    // Running numbers start at 1, so 0 can't be mistaken for a real level number.
    return first ? first->number : 0;
}

int EpisodesConfig::GetRegularShiftCount(int episode) {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    if (!info) return 0;
    int count = 0;
    for (const auto& shift : info->shifts)
        if (shift->IsRegular()) ++count;
    return count;
}

int EpisodesConfig::FindNthRegularShift(int episode, int number) {
    const std::shared_ptr<EpisodeInfo> info = GetEpisode(episode);
    if (!info || number < 1) return 0;
    int seen = 0;
    // The count rises only for shifts that are no challenge, because && skips the increment
    // otherwise. With regular, challenge, regular, number 2 returns index 3. A daily shift that is
    // no challenge is counted too; when there are too few shifts the result is 0.
    for (const auto& shift : info->shifts)
        if (!shift->IsChallenge() && ++seen == number) return shift->index;
    return 0;
}

int EpisodesConfig::TestShift(int episode, int shift) { return IsChallengeShift(episode, shift) ? 1 : 0; }

EpisodesConfig* EpisodesConfig::Current() {
    // The game lets go of its application before the engine saves the
    // profiles a last time as it goes: the engine's still holds the episodes
    // then, and a profile saved without them would lose its per-episode maps.
    KX::Application* application = GetApp() ? GetApp() : KX::Application::GetMain();
    // The cast gives null when the application holds no configuration or one of another class. The
    // raw pointer carries no ownership.
    return application ? dynamic_cast<EpisodesConfig*>(application->GetEpisodesConfig().get()) : nullptr;
}

void EpisodesConfig::RegisterLuaClass(KX::LuaState* state) {
    // The name is the one the constructor passes to BindLuaClass, so a change to either has to be
    // made in both.
    KX::DefineLuaClass<KX::AbstractEpisodesConfig>(state, "EpisodesConfig", "AbstractEpisodesConfig");
}
