#pragma once
// CustomerGroup: a group of patients moving through its states.

#include "engine/framework/GameNode.h"

class CustomerGroup : public KX::GameNode {
public:
    CustomerGroup() = default;
    ~CustomerGroup() override = default;
};
