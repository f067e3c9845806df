#pragma once
// MinigameDialog: the frame in which one minigame is played inside a shift.
// Only its outer contract stands so far: which ids are minigames, the
// opening for a group (no minigame can be played yet, so none opens) and
// the score the frame hands back when it closes.

#include <functional>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Scene;
}

class CustomerGroup;

class MinigameDialog : public MazDialog {
public:
    MinigameDialog();
    ~MinigameDialog() override = default;

    // True exactly for the twelve minigame ids (without "#").
    static bool IsMinigameId(const KX::utf8string& id);
    // The frame of a minigame opened by a station rather than a group, of
    // the kind "minigame"; empty when none was made.
    static KX::SmartPtr<MinigameDialog> CreateForMinigame(const KX::utf8string& minigameId,
                                                          const KX::utf8string& variant,
                                                          const KX::utf8string& orderText, KX::Scene* scene);

    // Called with the score when the frame closes after a game.
    void SetOnScore(std::function<void(int)> onScore) { m_OnScore = std::move(onScore); }
    // Closes the frame and hands the score on.
    void DoneCloseMinigame(int score);

private:
    std::function<void(int)> m_OnScore;
};

// The frame for the group's minigame step, or empty when none was made.
KX::SmartPtr<MinigameDialog> OpenMinigameForGroup(const KX::utf8string& dialogName, CustomerGroup* group,
                                                  const KX::utf8string& minigame, KX::Scene* scene,
                                                  const KX::utf8string& difficulty,
                                                  const KX::utf8string& toolVariation);
