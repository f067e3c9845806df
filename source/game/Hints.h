#pragma once
// Hints: the level's hint engine.

#include "engine/framework/GameNode.h"

class Hints : public KX::GameNode {
public:
    Hints() = default;
    ~Hints() override = default;
};
