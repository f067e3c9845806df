#pragma once
// EpisodesConfig: the game's progression, read once from the script table
// `episodeLevels`: episodes made of shifts (the days on the map), each shift
// made of the level files played one after the other. The application owns
// one, made empty with the resource manager and filled just before the player
// profiles load, since a profile sizes its per-episode records by it.
//
// episodeLevels = {
//     { notifications = { 2 }, crossPromotion = { 3 }, room = "...",
//       shifts = { { { "level_a.lua", story = true }, { "level_b.lua" } }, ... } },
//     ...
// }
// A level whose name contains "challenge"/"Challenge" makes its shift a
// challenge shift, "daily"/"Daily" a daily shift. Malformed entries give
// fewer or emptier records and no message.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/SharedFactory.h"
#include "engine/io/AbstractEpisodesConfig.h"
#include "source/game/profile/EpisodeInfo.h"

class EpisodesConfig : public KX::AbstractEpisodesConfig {
public:
    EpisodesConfig();
    ~EpisodesConfig() override;

    // Appends one episode per entry of the table's `episodeLevels`. Also
    // reads the global `challenges` (an event shift is one whose challenge
    // entry names a class), creating the tables it looks through.
    void Setup(const KX::LuaVar& description) override;

    int GetEpisodeCount() const { return static_cast<int>(m_Episodes.size()); }
    // Empty outside 1 to the episode count.
    std::shared_ptr<EpisodeInfo> GetEpisode(int episode) const;
    // Empty when the episode or the shift does not exist.
    std::shared_ptr<ShiftInfo> GetShift(int episode, int shift) const;
    bool IsChallengeShift(int episode, int shift) const;
    bool IsDailyShift(int episode, int shift) const;
    // The shift's challenge entry names a challenge class.
    bool IsEventShift(int episode, int shift) const;
    void VisitEpisodes(const std::function<void(const std::shared_ptr<EpisodeInfo>&)>& visit) const;
    // The challenge shifts of the episode up to and including that shift.
    int CountChallengeShiftsUpTo(int episode, int shift) const;
    // The challenge's running number shown to the player: each earlier
    // episode counts five challenges, whatever it holds.
    int ChallengeNumberOf(int episode, int shift) const;
    // The episode's challenge shifts that are no daily shifts.
    int CountChallengeShifts(int episode) const;
    // Over all episodes: challenge shifts that are no daily shifts, regular
    // shifts, and all shifts.
    int CountAllChallengeShifts() const;
    int CountAllRegularShifts() const;
    int CountShiftsTotal() const;
    // The index of the shift's last story level; -1 when none is one, 0 when
    // the shift does not exist.
    int GetLastStoryLevel(int episode, int shift) const;
    // Moves (episode, shift) on to the next shift to play, past challenge
    // shifts; true, with the last shift of the last episode kept, when play
    // has run past it.
    bool AdvanceToNextShift(int& episode, int& shift) const;
    // The shift's level number counted from its episode's first shift (1);
    // 0 when the episode, its first shift or the shift's first level is missing.
    int LookupShift(int episode, int shift) const;
    // The episode's shifts that are no daily shifts.
    int CountEpisodeShiftsMatching(int episode) const;
    // The "activationShift" of the shift's level of that index when it is
    // above 0, else -1; 0 when the shift does not exist.
    int FindLevelInShift(int episode, int shift, int level) const;
    // The digit right after the first "room" in the room name's base name
    // (a non-digit, or no character there, reads 0); -1 when the shift does
    // not exist or the level is not activated by a shift.
    int GetRoom(int episode, int shift, int level, const KX::utf8string& roomName) const;

    // The engine's questions.
    int GetShiftCount(int episode) override;
    // Shifts whose first level is marked for a notification.
    int CountShiftsOfFirstKind() override;
    // Shifts whose first level is marked for cross-promotion.
    int CountShiftsOfSecondKind() override;
    int GetLevelNumber(int episode, int shift) override;
    int GetRegularShiftCount(int episode) override;
    // The index of the episode's number-th shift that is not a challenge shift.
    int FindNthRegularShift(int episode, int number) override;
    // 1 for a challenge shift, else 0.
    int TestShift(int episode, int shift) override;

    class EpisodesConfigFactory;
    // "EpisodesConfig" with base "AbstractEpisodesConfig".
    static void RegisterLuaClass(KX::LuaState* state);
    // The running application's configuration; null without one.
    static EpisodesConfig* Current();

private:
    // The shifts over all episodes that pass the test.
    int CountShifts(const std::function<bool(const ShiftInfo&)>& test) const;

    std::vector<std::shared_ptr<EpisodeInfo>> m_Episodes;
};

class EpisodesConfig::EpisodesConfigFactory : public KX::SharedFactoryFor<EpisodesConfig> {};
