#pragma once
// KX::AbstractEpisodesConfig: how a game's content is divided into episodes
// and shifts, as the engine sees it. The application only holds one; the
// game's configuration derives from it, reads its own script tables in its
// setup and answers the questions below. The base ignores descriptions.

#include "engine/core/BaseObject.h"
#include "engine/script/LuaObject.h"

namespace KX {

class LuaState;

class AbstractEpisodesConfig : public BaseObject, public LuaObject {
public:
    // The object's table stays unset until a derived class binds its class.
    AbstractEpisodesConfig();
    ~AbstractEpisodesConfig() override;

    // Shifts of the episode; 0 for an episode that does not exist.
    virtual int GetShiftCount(int episode) = 0;
    // Shifts over all episodes whose first level carries the game's first or
    // second kind of flag.
    virtual int CountShiftsOfFirstKind() = 0;
    virtual int CountShiftsOfSecondKind() = 0;
    // The running number stored in the shift's first level.
    virtual int GetLevelNumber(int episode, int shift) = 0;
    // Shifts of the episode that are neither challenge nor daily shifts.
    virtual int GetRegularShiftCount(int episode) = 0;
    // A value of the shift at which the count of the episode's non-challenge
    // shifts reaches number; 0 when the episode does not exist or it never does.
    virtual int FindNthRegularShift(int episode, int number) = 0;
    // The game's test of the shift; 0 when the shift does not exist.
    virtual int TestShift(int episode, int shift) = 0;

    // Ignores the description; derived classes read what they need.
    void Setup(const LuaVar& description) override;

    // "AbstractEpisodesConfig" with base "LuaObject".
    static void RegisterLuaClass(LuaState* state);
};

}  // namespace KX
