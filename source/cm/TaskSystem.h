#pragma once
// TaskSystem: the level's one task scheduler, a node named "TASKSYSTEM" that
// the level ticks itself (it is never a child in the tree).

#include "engine/framework/GameNode.h"

class TaskSystem : public KX::GameNode {
public:
    TaskSystem();
    ~TaskSystem() override;
};
