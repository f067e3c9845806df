#pragma once
// View: the level's camera, which moves and scales the level's moving layers.

#include "engine/framework/GameNode.h"

class View : public KX::GameNode {
public:
    View() = default;
    ~View() override = default;
};
