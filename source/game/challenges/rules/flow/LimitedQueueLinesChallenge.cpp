/*
 * Clears the queue lines listed in the description once, while the challenge is set up. Each
 * string key of "disable" names a station, which is looked up in the game layer, and each valid
 * number in its list is passed on to the station's queue. Bad entries are logged and skipped, so
 * one mistake does not stop the rest. The level and its stations must exist before Setup runs, or
 * there is nothing to clear.
 */
#include "source/game/challenges/rules/flow/LimitedQueueLinesChallenge.h"

#include "engine/core/Log.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/Station.h"

namespace {

// Only the game layer's own children count: a station inside another
// node is not one the level lays out as a queue.
Station* DirectStation(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    // The first child with the name decides: if it is no Station, the cast gives null and later
    // children of that name are not tried.
    for (KX::GameNode* child = layer ? layer->GetFirstChild() : nullptr; child; child = child->GetNextSibling())
        if (child->GetName() == name) return dynamic_cast<Station*>(child);
    return nullptr;
}

void ClearLines(const KX::utf8string& stationName, const KX::LuaVar& lines) {
    Station* station = DirectStation(stationName);
    Queue* queue = station ? station->GetQueue() : nullptr;
    if (!queue) {
        KX_LOG_WARNING("LimitedQueueLinesChallenge: \"%s\" is no queue station of the level: nothing removed",
                       stationName.c_str());
        return;
    }
    if (!lines.IsTable()) {
        KX_LOG_ERROR("LimitedQueueLinesChallenge: the lines of \"%s\" are no list: nothing removed",
                     stationName.c_str());
        return;
    }
    for (int i = 1; i <= lines.GetLength(); ++i) {
        const KX::LuaVar number = lines.Get(i);
        // Anything but a number becomes 0, which the range check rejects; a fraction such as 2.7
        // is cut to 2.
        const int line = number.IsNumber() ? static_cast<int>(number.ToNumber()) : 0;
        // A line the queue does not have would be cleared outside its lines.
        if (line < 1 || line > queue->GetLineCount()) {
            KX_LOG_ERROR("LimitedQueueLinesChallenge: \"%s\" has lines 1 to %d, so entry %d (%s) is skipped",
                         stationName.c_str(), queue->GetLineCount(), i, number.ToDebugString().c_str());
            continue;
        }
        // The description counts lines from 1 and the queue from 0, so entry 3 clears index 2.
        queue->ClearLine(line - 1);
    }
}

}  // namespace

LimitedQueueLinesChallenge::LimitedQueueLinesChallenge() { BindLuaClass("LimitedQueueLinesChallenge"); }

void LimitedQueueLinesChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    const KX::LuaVar disable = description.IsTable() ? description.Get("disable") : KX::LuaVar();
    if (!disable.IsTable()) return;
    // A key that is not a string cannot name a station and is passed over.
    for (KX::LuaTableIterator it(disable), end; it != end; it.Next())
        if (it.Key().IsString()) ClearLines(it.Key().ToString(), it.Value());
}

void LimitedQueueLinesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "LimitedQueueLinesChallenge", "Challenge");
}
