#pragma once

#include "engine/framework/GameNode.h"

namespace KX {

class LuaState;

// The root of the node tree: every node that is ticked and drawn hangs under
// it. One per application, made by the "GameTree" command and held by the
// application through a SmartPtr. Its Lua class is "GameNode"; with a state,
// the Lua global `gameTree` is its table.
class GameTree : public GameNode {
public:
    explicit GameTree(LuaState* state = nullptr);
    ~GameTree() override;
};

}  // namespace KX
