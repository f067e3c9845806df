#pragma once
// ChallengeBar: the HUD bar that shows the shift's challenge and its progress.

#include "engine/widgets/Sprite.h"

class ChallengeBar : public KX::Sprite {
public:
    ChallengeBar() = default;
    ~ChallengeBar() override = default;
};
