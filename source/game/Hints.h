#pragma once
// Hints: the level's hint engine.

#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"

class Hints : public KX::GameNode {
public:
    Hints() = default;
    ~Hints() override = default;

    // The current player will not be shown the hint again.
    static void SetNeverShowHint(const KX::utf8string& hintId);
};
