#pragma once
// Focus9Slice: the spotlight that darkens the level around one spot; it
// draws nothing itself and holds its parts as children.

#include "engine/widgets/Sprite.h"

class Focus9Slice : public KX::Sprite {
public:
    Focus9Slice() = default;
    ~Focus9Slice() override = default;
};
